/*
 * Stops the shared sound manager's menu track once, and does nothing when the manager or track is
 * absent or silent.
 */
#include "shell/QuietFootballMusic.hpp"

#include "platform/audio.hpp"
#include "presentation/GameSoundManager.hpp"

namespace kb {

void QuietFootballMusic::Start() {
  GameSoundManager* sounds = GameSoundManager::instance(runtime());
  if (sounds && sounds->menuBackgroundMusic && sounds->menuBackgroundMusic->isPlaying())
    sounds->menuBackgroundMusic->Stop();
}

}  // namespace kb
