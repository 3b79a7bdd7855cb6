/*
 * Runs the main menu for both variants, with the Variant table deciding on adverts and animations.
 * A button name reaches MenuBtnController, which plays the click and then opens a link, loads
 * "Quit" or starts a Wait_ routine. Most routines play the out clips, wait, call LoadingStep, wait
 * again and load their scene. The quick-match flag is stored before the routine starts, so it is
 * in place when the next scene loads.
 */
#include "frontend/MainMenuManager.hpp"

#include <array>

#include "frontend/links.hpp"
#include "frontend/menu_helpers.hpp"
#include "game_base/pref_keys.hpp"
#include "platform/animation.hpp"
#include "platform/runtime.hpp"
#include "presentation/GameSoundManager.hpp"
#include "presentation/LinkMessage.hpp"

namespace kb {

namespace {
// Button object and its out clip, in play order. "Setting" and "Exit" have none.
constexpr std::array<std::pair<const char*, const char*>, 5> kOutClips{{
    {"QuickPlay", "out_quickplay"},
    {"Tournament", "out_tournament"},
    {"Help", "out_help"},
    {"Privacy", "out_privacy"},
    {"Rate", "out_rate"},
}};

// The Animation on the first shown object with this name, or null.
Animation* FindAnimationOn(Runtime& rt, const char* objectName) {
  // The walk covers the components one by one; once a match is set, the later ones are skipped, so
  // the first match wins.
  Animation* found = nullptr;
  rt.ForEachComponent([&](Component& c) {
    if (found || c.destroyed() || !c.gameObject().activeInHierarchy()) return;
    if (c.gameObject().name != objectName) return;
    if (auto* a = dynamic_cast<Animation*>(&c)) found = a;
  });
  return found;
}
}  // namespace

void MainMenuCommon::Start() {
  runtime().SetTimeScale(1.0f);
  WriteFirstRunDefaults(runtime().prefs(), variant_.firstRunSound);
  WithSoundManager(runtime(), [](GameSoundManager& sound) {
    sound.GameAudianceSoundStop();
    sound.MenuBGSoundPlay();
  });
  if (variant_.bannerOnStart) menu::ShowBanner(runtime());
}

void MainMenuCommon::Update() {
  // Where the application cannot quit, Escape does nothing here.
  if (runtime().input().GetKeyDown(Key::Escape) && runtime().application().canQuit()) {
    menu::ShowInterstitial(runtime());
    runtime().LoadScene("Quit");
  }
}

void MainMenuCommon::MenuBtnController(const std::string& buttonName) {
  static constexpr std::array<const char*, 8> kKnown{"QuickPlay", "Tournament", "Setting", "Help",
                                                      "Rate",      "Exit",       "Privacy", "Challenges"};
  // Names are checked before the click sound, so an unknown one makes no sound and changes no
  // preference.
  bool known = false;
  for (const char* k : kKnown) known = known || buttonName == k;
  if (!known) return;

  WithSoundManager(runtime(), &GameSoundManager::BtnClickSound);
  PreferencesStore& prefs = runtime().prefs();
  if (buttonName == "QuickPlay") {
    prefs.SetInt(prefkeys::kIsQuickmatch, prefvalues::kQuickMatch);
    StartRoutine(Wait_Quick_Match());
  } else if (buttonName == "Tournament") {
    prefs.SetInt(prefkeys::kIsQuickmatch, 0);
    StartRoutine(Wait_Tournament());
  } else if (buttonName == "Setting") {
    StartRoutine(Wait_Setting());
  } else if (buttonName == "Help") {
    StartRoutine(Wait_Help());
  } else if (buttonName == "Rate") {
    Application& app = runtime().application();
    OpenLink(runtime(), links::StorePageUrl(app.links(), app.identifier()));
  } else if (buttonName == "Exit") {
    runtime().LoadScene("Quit");
  } else if (buttonName == "Challenges") {
    StartRoutine(Wait_Challenges());
  } else if (buttonName == "Privacy") {
    OpenLink(runtime(), runtime().application().links().privacyPolicyPage);
  }
}

void MainMenuCommon::btn_animtions() {
  if (!variant_.outAnimations) return;
  for (const auto& [object, clip] : kOutClips)
    if (Animation* a = FindAnimationOn(runtime(), object)) a->Play(clip);
}

// The order differs by variant: an interstitial is requested before the overlay appears, a banner
// after it. The argument has no effect when bannerWithLoading is set.
void MainMenuCommon::LoadingStep(bool interstitialInAnimatedVariant) {
  if (!variant_.bannerWithLoading && interstitialInAnimatedVariant) menu::ShowInterstitial(runtime());
  SetShown(loading, true);
  if (variant_.bannerWithLoading) menu::ShowBanner(runtime());
}

// The scene loads 3 s after the press: 2 s for the out clips, then 1 s behind the overlay.
Routine MainMenuCommon::Wait_Quick_Match() {
  btn_animtions();
  co_await WaitForSeconds{2.0f};
  LoadingStep(true);
  co_await WaitForSeconds{1.0f};
  runtime().LoadScene("Quickplay");
}

// With a team already set the status screen opens after 1.5 + 1 = 2.5 s; otherwise the team choice
// opens after 3 s. LoadingStep gets false because the interstitial comes later here, in both
// variants.
Routine MainMenuCommon::Wait_Tournament() {
  btn_animtions();
  co_await WaitForSeconds{1.5f};
  LoadingStep(false);
  co_await WaitForSeconds{1.0f};
  const int teamSet = runtime().prefs().GetInt(prefkeys::kIsTournamentTeamSet);
  menu::ShowInterstitial(runtime());
  if (teamSet != 0) {
    runtime().LoadScene("tounament_2");
    co_return;
  }
  co_await WaitForSeconds{0.5f};
  runtime().LoadScene("tounament_1");
}

// Takes 1.5 + 2 + 1 = 4.5 s in all, with the interstitial 1 s before the load.
Routine MainMenuCommon::Wait_Setting() {
  btn_animtions();
  co_await WaitForSeconds{1.5f};
  LoadingStep(false);
  co_await WaitForSeconds{2.0f};
  menu::ShowInterstitial(runtime());
  co_await WaitForSeconds{1.0f};
  runtime().LoadScene("setting");
}

// The challenge ladder is a scene of its own, outside the football screens.
Routine MainMenuCommon::Wait_Challenges() {
  SetShown(loading, true);
  co_await WaitForSeconds{1.0f};
  runtime().LoadScene(kChallengesScene);
}

Routine MainMenuCommon::Wait_Help() {
  btn_animtions();
  co_await WaitForSeconds{1.0f};
  LoadingStep(true);
  co_await WaitForSeconds{0.5f};
  runtime().LoadScene("Help");
}

}  // namespace kb
