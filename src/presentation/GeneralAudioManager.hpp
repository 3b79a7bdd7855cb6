#pragma once
// Short dialog clips over one audio source. A request while the source is
// still playing is dropped, not queued. Ignores the "sound" setting.
//
// No scene creates it: no control of the game is bound to its three clips,
// so it would sit silent in any scene.
#include <memory>

#include "platform/assets.hpp"
#include "platform/component.hpp"

namespace kb {

class AudioSource;
class Runtime;

class GeneralAudioManager : public Component {
 public:
  // The run's first one created (kept in the runtime's session); null while
  // none.
  static GeneralAudioManager* Instance(Runtime& rt);

  // --- set in the scene ---
  // Pointers into its own scene, set at build or on start: the scene frees
  // those objects only when it unloads, with this one (scene.hpp).
  AudioSource* audioSource = nullptr;
  std::shared_ptr<AudioClip> dialogOpeningAudio;
  std::shared_ptr<AudioClip> dialogClosingAudio;
  std::shared_ptr<AudioClip> purchasedConfirmAudio;

  void Awake() override;
  void OnDestroy() override;

  void PlayDialogOpeningAudio();
  void PlayDialogClosingAudio();
  void PlayPurchaseConfrimAudio();

 private:
  void PlayOnce(const std::shared_ptr<AudioClip>& clip);
};

}  // namespace kb
