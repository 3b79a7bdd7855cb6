#pragma once
// Small helpers shared by the team-choice screens (quick match and
// tournament): turning carriers, dressing models, checked lookups into the
// scene's per-team lists and leaving for the next screen.
#include <memory>
#include <string>
#include <vector>

#include "platform/animation.hpp"
#include "platform/assets.hpp"
#include "platform/find_by_name.hpp"
#include "platform/game_object.hpp"
#include "platform/render.hpp"
#include "platform/routine.hpp"
#include "platform/runtime.hpp"
#include "platform/ui.hpp"
#include "presentation/GameSoundManager.hpp"

namespace kb::teamchoice {

template <class T>
std::shared_ptr<T> EntryAt(const std::vector<std::shared_ptr<T>>& list, int index) {
  if (index < 0 || index >= static_cast<int>(list.size())) return nullptr;
  return list[static_cast<std::size_t>(index)];
}

inline std::string NameAt(const std::vector<std::string>& names, int index) {
  if (index < 0 || index >= static_cast<int>(names.size())) return "";
  return names[static_cast<std::size_t>(index)];
}

// Sets the yaw of `object`, keeping its pitch and roll.
inline void SetYaw(GameObject* object, float yawDegrees) {
  if (!object) return;
  Vec3 e = object->transform().eulerAngles();
  e.y = yawDegrees;
  object->transform().SetEulerAngles(e);
}

inline void PlayClip(GameObject* object, const std::string& clip) {
  if (!object) return;
  if (auto* anim = object->GetComponent<Animation>()) anim->Play(clip);
}

inline bool ClipPlaying(GameObject* object, const std::string& clip) {
  if (!object) return false;
  auto* anim = object->GetComponent<Animation>();
  return anim && anim->IsPlaying(clip);
}

// Dresses a model in the kit of team `index`; an index without a kit leaves
// the model as it is.
inline void ApplyKit(FigureRenderer* renderer, const std::vector<std::shared_ptr<Texture>>& kits, int index) {
  if (!renderer) return;
  auto tex = EntryAt(kits, index);
  if (!tex) return;
  if (!renderer->kit) renderer->kit = std::make_shared<Material>();
  renderer->kit->mainTexture = std::move(tex);
}

inline void ShowFlag(Image* image, const std::vector<std::shared_ptr<Sprite>>& flags, int index) {
  if (image) image->sprite = EntryAt(flags, index);
}

inline void ShowName(Text* text, const std::vector<std::string>& names, int index) {
  if (text) text->text = NameAt(names, index);
}

enum class Adverts { InterstitialThenBanner, BannerThenInterstitial };

// Leaving a team-choice screen for `scene`: hides the model camera, shows the
// loading overlay and the adverts (in the screen's order), and loads the
// scene a second later.
inline Routine LeaveFor(Runtime& rt, GameObject* modelCamera, GameObject* loading, Adverts adverts,
                        std::string scene) {
  SetShown(modelCamera, false);
  SetShown(loading, true);
  if (adverts == Adverts::InterstitialThenBanner) {
    rt.ads().ShowInterstitial();
    rt.ads().ShowBannerTopSmart();
  } else {
    rt.ads().ShowBannerTopSmart();
    rt.ads().ShowInterstitial();
  }
  co_await WaitForSeconds{1.0f};
  rt.LoadScene(scene);
}

// Back to the main menu at once, with the button click.
inline void BackToMainMenu(Runtime& rt) {
  WithSoundManager(rt, &GameSoundManager::BtnClickSound);
  rt.LoadScene("MainMenu");
}

}  // namespace kb::teamchoice
