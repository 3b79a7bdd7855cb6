/*
 * Plays one of three dialog clips through a single shared source. The public play methods pass
 * their clip to PlayOnce, which loads it only when the source is idle. The first component to wake
 * holds the session entry that Instance returns, until its own OnDestroy clears it.
 */
#include "presentation/GeneralAudioManager.hpp"

#include "platform/audio.hpp"
#include "platform/runtime.hpp"

namespace kb {

namespace {
// The dialog sounds' part of the session.
struct DialogAudioSession {
  GeneralAudioManager* instance = nullptr;
};
}  // namespace

GeneralAudioManager* GeneralAudioManager::Instance(Runtime& rt) {
  return rt.session().Get<DialogAudioSession>().instance;
}

void GeneralAudioManager::Awake() {
  GeneralAudioManager*& current = runtime().session().Get<DialogAudioSession>().instance;
  if (!current) current = this;
}

void GeneralAudioManager::OnDestroy() {
  // Its scene is gone: do not leave callers a dangling reference.
  GeneralAudioManager*& current = runtime().session().Get<DialogAudioSession>().instance;
  if (current == this) current = nullptr;
}

void GeneralAudioManager::PlayOnce(const std::shared_ptr<AudioClip>& clip) {
  // Tested before the clip is assigned, because the clips share this source and assigning would
  // replace the one still playing.
  if (!audioSource || audioSource->isPlaying()) return;
  audioSource->clip = clip;
  audioSource->loop = false;
  audioSource->Play();
}

void GeneralAudioManager::PlayDialogOpeningAudio() { PlayOnce(dialogOpeningAudio); }
void GeneralAudioManager::PlayDialogClosingAudio() { PlayOnce(dialogClosingAudio); }
void GeneralAudioManager::PlayPurchaseConfrimAudio() { PlayOnce(purchasedConfirmAudio); }

}  // namespace kb
