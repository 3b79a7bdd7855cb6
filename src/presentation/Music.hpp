#pragma once
// Switches the audio source on its own object when its scene starts: plays
// while "sound" is 1 and stops otherwise (the opposite reading of the key to
// GameSoundManager's).
#include "platform/component.hpp"

namespace kb {

class Music : public Component {
 public:
  void Start() override;
  void musiconoff();
};

}  // namespace kb
