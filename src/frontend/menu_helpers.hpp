#pragma once
// Calls every front-end screen makes: the adverts. (The click sound and
// showing an optional overlay are WithSoundManager and SetShown.)
#include "platform/game_object.hpp"
#include "platform/runtime.hpp"
#include "presentation/GameSoundManager.hpp"

namespace kb::menu {

inline void ShowBanner(Runtime& rt) { rt.ads().ShowBannerTopSmart(); }
inline void ShowInterstitial(Runtime& rt) { rt.ads().ShowInterstitial(); }

}  // namespace kb::menu
