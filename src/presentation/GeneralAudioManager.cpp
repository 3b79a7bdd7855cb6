#include "presentation/GeneralAudioManager.hpp"

#include "platform/audio.hpp"

namespace kb {

GeneralAudioManager* GeneralAudioManager::Instance = nullptr;

void GeneralAudioManager::Awake() {
  if (!Instance) Instance = this;
}

void GeneralAudioManager::OnDestroy() {
  // Its scene is gone: do not leave callers a dangling reference.
  if (Instance == this) Instance = nullptr;
}

void GeneralAudioManager::PlayOnce(const std::shared_ptr<AudioClip>& clip) {
  if (!audioSource || audioSource->isPlaying()) return;
  audioSource->clip = clip;
  audioSource->loop = false;
  audioSource->Play();
}

void GeneralAudioManager::PlayDialogOpeningAudio() { PlayOnce(dialogOpeningAudio); }
void GeneralAudioManager::PlayDialogClosingAudio() { PlayOnce(dialogClosingAudio); }
void GeneralAudioManager::PlayPurchaseConfrimAudio() { PlayOnce(purchasedConfirmAudio); }

}  // namespace kb
