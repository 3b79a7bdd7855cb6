/*
 * Moves the player between the menu's panels by hiding one and showing another, either at once or
 * through a coroutine that keeps the loading panel up for a while. Start leads to the main menu
 * directly or, on first use, by way of Accept_Privacy; both end in MenuWait. From there Play_Btn,
 * Play_Btn_car and modelevels each lead one panel further, to level selection. The handlers share
 * the panel pointers and one sound source, which Click plays and the sound switch mutes.
 */
#include "shell/MenuManager_Tarvo.hpp"

#include "game_base/pref_keys.hpp"
#include "platform/audio.hpp"
#include "platform/runtime.hpp"
#include "shell/Game_Manager_Tarvo.hpp"
#include "shell/Splash_Tarvo.hpp"
#include "shell/shell_services.hpp"

namespace kb {

namespace pk = prefkeys;
namespace pv = prefvalues;

void MenuManager_Tarvo::Awake() {
  // Loaded additively so this menu's scene stays in place, and only if the splash is not there
  // yet.
  if (!Splash_Tarvo::isSplashLoaded(runtime())) runtime().LoadSceneAsync(kSplashScene, LoadMode::Additive);
}

void MenuManager_Tarvo::Start() {
  // Zero means not accepted yet. Returning here keeps the menu from appearing behind the privacy
  // panel; Accept_Privacy starts the same wait later.
  if (runtime().prefs().GetInt(pk::kPrivacyPolicy) == 0) {
    SetShown(Privacy_Pan_Tarvo, true);
    return;
  }
  SetShown(Loading_pnl_Tarvo, true);
  StartRoutine(MenuWait());
}

void MenuManager_Tarvo::Click() {
  if (sound_A_Source_Tarvo) sound_A_Source_Tarvo->Play();
}

Routine MenuManager_Tarvo::MenuWait() {
  // By id: the panels may be gone by the time the wait ends.
  Runtime& rt = runtime();
  // An id of 0 stands for a panel that was not set, and skips the lookup after the wait.
  const std::uint64_t loading = Loading_pnl_Tarvo ? Loading_pnl_Tarvo->id() : 0;
  const std::uint64_t menu = MainMenu_Pannel_Tarvo ? MainMenu_Pannel_Tarvo->id() : 0;
  co_await WaitForSecondsRealtime{kMenuWait};
  if (GameObject* o = loading ? rt.FindObjectById(loading) : nullptr) o->SetActive(false);
  if (GameObject* o = menu ? rt.FindObjectById(menu) : nullptr) o->SetActive(true);
}

// Unlike MenuWait this keeps the pointer itself across the wait, so next has to stay alive until
// the routine ends.
Routine MenuManager_Tarvo::LoadingThen(float seconds, GameObject* next) {
  SetShown(Loading_pnl_Tarvo, true);
  co_await WaitForSecondsRealtime{seconds};
  SetShown(Loading_pnl_Tarvo, false);
  SetShown(next, true);
}

void MenuManager_Tarvo::Accept_Privacy() {
  SetShown(Privacy_Pan_Tarvo, false);
  SetShown(Loading_pnl_Tarvo, true);
  StartRoutine(MenuWait());
  // Stored so that the next Start goes straight to the loading panel.
  runtime().prefs().SetInt(pk::kPrivacyPolicy, pv::kPrivacyAccepted);
}

void MenuManager_Tarvo::Play_Btn() {
  runtime().log().Write("Play Button Main Menu");
  // Hidden before the wait starts, so the button cannot be pressed again while the loading panel
  // is up.
  SetShown(MainMenu_Pannel_Tarvo, false);
  Click();
  StartRoutine(LoadingThen(kCharacterPanelWait, Car_Selec_Pannel_Tarvo));
}

void MenuManager_Tarvo::Play_Btn_car() {
  Click();
  SetShown(Car_Selec_Pannel_Tarvo, false);
  StartRoutine(LoadingThen(kModePanelWait, Mode_Pan_Tarvo));
}

void MenuManager_Tarvo::modelevels() {
  Click();
  SetShown(Mode_Pan_Tarvo, false);
  StartRoutine(LoadingThen(kLevelPanelWait, Lvl_Select_Pannel_Tarvo));
}

// Reaches the same panel as modelevels, but at once, without the loading wait.
void MenuManager_Tarvo::Mode_Levels() {
  SetShown(Mode_Pan_Tarvo, false);
  SetShown(Lvl_Select_Pannel_Tarvo, true);
  Click();
}

void MenuManager_Tarvo::Shop_Btn() {
  SetShown(MainMenu_Pannel_Tarvo, false);
  Click();
  SetShown(Shop_Pan_Tarvo, true);
}

void MenuManager_Tarvo::Setting_Btn() {
  Click();
  SetShown(MainMenu_Pannel_Tarvo, false);
  SetShown(Sett_panel_Tarvo, true);
}

void MenuManager_Tarvo::ExitButton() {
  Click();
  SetShown(Exit_Pan_Tarvo, true);
  SetShown(MainMenu_Pannel_Tarvo, false);
}

void MenuManager_Tarvo::ExitYes_Btn() { Click(); }

void MenuManager_Tarvo::ExitNO_Btn() {
  SetShown(MainMenu_Pannel_Tarvo, true);
  SetShown(Exit_Pan_Tarvo, false);
}

void MenuManager_Tarvo::BackLevel_Mode() {
  SetShown(Lvl_Select_Pannel_Tarvo, false);
  SetShown(Mode_Pan_Tarvo, true);
}

void MenuManager_Tarvo::BackMode_Menu() {
  SetShown(Mode_Pan_Tarvo, false);
  SetShown(MainMenu_Pannel_Tarvo, true);
}

void MenuManager_Tarvo::BackShop_Menu() {
  SetShown(Shop_Pan_Tarvo, false);
  SetShown(MainMenu_Pannel_Tarvo, true);
}

// Only shows the given panel; hiding the one being left is up to the caller, for instance through
// False_Back.
void MenuManager_Tarvo::True_Back(GameObject* For_back) {
  SetShown(For_back, true);
  Click();
}
void MenuManager_Tarvo::True_Back_Ads(GameObject* For_back) { True_Back(For_back); }
void MenuManager_Tarvo::False_Back(GameObject* For_back) {
  SetShown(For_back, false);
  Click();
}

// The preference keeps the choice, while the mute flag applies it to the source at once.
void MenuManager_Tarvo::Sound_On() {
  runtime().prefs().SetInt(pk::kSoundOn, pv::kShellOn);
  if (sound_A_Source_Tarvo) sound_A_Source_Tarvo->mute = false;
}
void MenuManager_Tarvo::Sound_OFF() {
  runtime().prefs().SetInt(pk::kSoundOn, pv::kShellOff);
  // Click plays through this same source, so the menu's clicks fall silent too.
  if (sound_A_Source_Tarvo) sound_A_Source_Tarvo->mute = true;
}
// The music switch is not remembered: the next menu starts as the scene sets it.
void MenuManager_Tarvo::Music_On() {
  if (Music_A_Source_Tarvo) Music_A_Source_Tarvo->mute = false;
}
void MenuManager_Tarvo::Music_OFF() {
  if (Music_A_Source_Tarvo) Music_A_Source_Tarvo->mute = true;
}

void MenuManager_Tarvo::pp_Btn() {
  shell::OpenPrivacyPolicy(runtime());
  Click();
}
void MenuManager_Tarvo::RateUs_Btn() {
  shell::OpenStorePage(runtime());
  Click();
}
void MenuManager_Tarvo::MOreGames_Btn() {
  shell::OpenDeveloperPage(runtime());
  Click();
}

}  // namespace kb
