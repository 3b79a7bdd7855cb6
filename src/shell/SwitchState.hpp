#pragma once
// Shows which of an on/off pair of buttons is in effect: the one that matches
// what is heard is lit, the other plain. It reads the audio source's mute
// flag every frame, so the pair is right however the setting was made.
#include "platform/component.hpp"
#include "platform/math.hpp"

namespace kb {

class AudioSource;
class Image;

class SwitchState : public Component {
 public:
  // Pointers into its own scene, set at build or on start: the scene frees
  // those objects only when it unloads, with this one (scene.hpp).
  const AudioSource* source = nullptr;  // muted: "off" is in effect
  Image* onButton = nullptr;
  Image* offButton = nullptr;
  Vec4 chosen{1.0f};
  Vec4 plain{1.0f};

  void Update() override;
};

}  // namespace kb
