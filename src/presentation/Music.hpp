#pragma once
// Switches the audio source on its own object when its scene starts: plays
// while "sound" is 1 and stops otherwise (the opposite reading of the key to
// GameSoundManager's).
//
// No scene carries it: it plays while sound is switched off, the opposite of
// GameSoundManager, which plays every screen's music; a scene with both would
// play music when the player turned the sound off.
#include "platform/component.hpp"

namespace kb {

class Music : public Component {
 public:
  void Start() override;
  void musiconoff();
};

}  // namespace kb
