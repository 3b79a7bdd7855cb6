#pragma once
// Small calls every front-end screen makes: the click sound, the adverts and
// showing or hiding an optional overlay.
#include "platform/game_object.hpp"
#include "platform/runtime.hpp"
#include "presentation/GameSoundManager.hpp"

namespace kb::menu {

// The button click, skipped while no sound manager exists.
inline void PlayClick() {
  if (GameSoundManager::instance) GameSoundManager::instance->BtnClickSound();
}
inline void ShowBanner(Runtime& rt) { rt.ads().ShowBannerTopSmart(); }
inline void ShowInterstitial(Runtime& rt) { rt.ads().ShowInterstitial(); }
// An overlay left unset in the scene is simply not shown.
inline void SetShown(GameObject* object, bool shown) {
  if (object) object->SetActive(shown);
}

}  // namespace kb::menu
