/*
 * Start applies the preference once; a later change takes effect only when musiconoff is called
 * again.
 */
#include "presentation/Music.hpp"

#include "game_base/pref_keys.hpp"
#include "platform/audio.hpp"
#include "platform/runtime.hpp"

namespace kb {

void Music::Start() { musiconoff(); }

void Music::musiconoff() {
  AudioSource* source = GetComponent<AudioSource>();
  if (!source) return;
  if (runtime().prefs().GetInt(prefkeys::kSound) == 1) source->Play();
  else source->Stop();
}

}  // namespace kb
