#include "shell/Game_Manager_Tarvo.hpp"

#include <string>

#include "frontend/pref_keys.hpp"
#include "platform/animation.hpp"
#include "platform/audio.hpp"
#include "platform/runtime.hpp"
#include "platform/ui.hpp"
#include "shell/CollectCoinsAnimation.hpp"
#include "shell/shell_services.hpp"

namespace kb {

namespace pk = prefkeys;
namespace pv = prefvalues;

Game_Manager_Tarvo* Game_Manager_Tarvo::instance = nullptr;

namespace {

void SetText(Text* text, const std::string& value) {
  if (text) text->text = value;
}

void Play(CollectCoinsAnimation* burst) {
  if (burst) burst->PlayCoinAnimation();
}

// One row of the completion reward cycle: what is credited and what is shown.
struct CompletionReward {
  int credited;
  int shown;
};
constexpr CompletionReward kRewardCycle[] = {{50, 40}, {70, 50}, {90, 70}, {110, 100}};
constexpr int kRewardCycleLength = 4;

}  // namespace

int Game_Manager_Tarvo::Prefs(const char* key) { return runtime().prefs().GetInt(key); }
void Game_Manager_Tarvo::SetPrefs(const char* key, int value) { runtime().prefs().SetInt(key, value); }

void Game_Manager_Tarvo::Awake() {
  instance = this;
  runtime().log().Write("awake");
}

void Game_Manager_Tarvo::OnDestroy() {
  // The reference must not outlive the scene: key pickups and boxes check it.
  if (instance == this) instance = nullptr;
}

void Game_Manager_Tarvo::Start() {
  Runtime& rt = runtime();
  rt.SetTimeScale(1.0f);
  const int rateUs = Prefs(pk::kRateUs);
  if (rateUs == 2) {
    SetShown(Rate_Us_dilogue_Tarvo, true);
  } else {
    SetShown(GamePlay_Menu_dilogue_Tarvo, true);
    rt.log().Write(std::to_string(rateUs));
    rt.SetTimeScale(1.0f);
  }

  // One chain, first match wins: the click volume is set only while the
  // music was never chosen.
  const int music = Prefs(pk::kMusicOn);
  const int sound = Prefs(pk::kSoundOn);
  if (music == pv::kShellOff) {
    if (Bg_Sounds_Tarvo) Bg_Sounds_Tarvo->mute = true;
  } else if (music == pv::kShellOn) {
    if (Bg_Sounds_Tarvo) Bg_Sounds_Tarvo->mute = false;
  } else if (sound == pv::kShellOn) {
    if (Click_sounds_Tarvo) Click_sounds_Tarvo->volume = 1.0f;
  } else if (sound == pv::kShellOff) {
    if (Click_sounds_Tarvo) Click_sounds_Tarvo->volume = 0.0f;
  }

  SetText(current_Levl_Text_Tarvo, "Level - " + std::to_string(Prefs(pk::kLevelNumber) + 1));
  ShowBalance(TotalCash_GamePLay_Tarvo);
  rt.log().Write("Start Game Manager Tarvo");
}

void Game_Manager_Tarvo::ShowBalance(Text* text) { SetText(text, std::to_string(Prefs(pk::kTotalCash))); }

void Game_Manager_Tarvo::Click() {
  if (!Click_sounds_Tarvo) return;
  if (Prefs(pk::kSoundOn) == pv::kShellOff) {
    Click_sounds_Tarvo->mute = false;
    return;
  }
  Click_sounds_Tarvo->Play();
}

void Game_Manager_Tarvo::PlayClickIgnoringSetting() {
  if (Click_sounds_Tarvo) Click_sounds_Tarvo->Play();
}

// ------------------------------------------------------------ play and pause

void Game_Manager_Tarvo::Tap_Play_btn() {
  if (Click_sounds_Tarvo) {
    // This one click follows the music setting instead of the sound setting.
    if (Prefs(pk::kMusicOn) == pv::kShellOff)
      Click_sounds_Tarvo->mute = false;
    else
      Click_sounds_Tarvo->Play();
  }
  SetShown(GamePlay_Menu_dilogue_Tarvo, false);
  SetShown(GamePlay_dilogue_Tarvo, true);
}

void Game_Manager_Tarvo::Puase_dialogue_On() {
  Runtime& rt = runtime();
  rt.log().Write("Pause On Dialogue");
  Click();
  rt.SetTimeScale(0.0f);
  SetShown(Level_Pause_dilogue_Tarvo, true);
  const int pauses = Prefs(pk::kPauseAds) + 1;
  SetPrefs(pk::kPauseAds, pauses);
  if (pauses == 1 || pauses == 2) {
    rt.log().Write("rewardedInter");
  } else if (pauses == 3) {
    rt.log().Write("rewarded");
    SetPrefs(pk::kPauseAds, 0);
  }
  SetShown(GamePlay_dilogue_Tarvo, false);
  rt.audio().SetPaused(true);
}

void Game_Manager_Tarvo::Puase_dialogue_oFF() {
  Runtime& rt = runtime();
  rt.log().Write("Pass Off Dialogue");
  Click();
  rt.SetTimeScale(1.0f);
  SetShown(Level_Pause_dilogue_Tarvo, false);
  SetShown(GamePlay_dilogue_Tarvo, true);
  rt.audio().SetPaused(false);
}

// ------------------------------------------------------------ level endings

void Game_Manager_Tarvo::Level_Complete() {
  runtime().log().Write("Level Complete");
  if (isComplete) return;
  isComplete = true;
  StartRoutine(CompletionRoutine());
  // The balance from before this completion's credit.
  ShowBalance(Total_Cash_Txt_Complete_Tarvo);
  const int step = Prefs(pk::kTotalCashCount) + 1;
  SetPrefs(pk::kTotalCashCount, step);
  if (step < 1 || step > kRewardCycleLength) return;  // outside the cycle: nothing
  const CompletionReward& reward = kRewardCycle[step - 1];
  SetPrefs(pk::kTotalCash, Prefs(pk::kTotalCash) + reward.credited);
  Cash_Tarvo = reward.shown;
  SetText(RandomCash_text_Tarvo, std::to_string(Cash_Tarvo));
  if (step == kRewardCycleLength) SetPrefs(pk::kTotalCashCount, 0);
}

Routine Game_Manager_Tarvo::CompletionRoutine() {
  co_await WaitForSeconds{kCompletePanelWait};
  if (Prefs(pk::kTotalKeys) >= 3) SetShown(LC_KeyReward_dialogue_Tarvo, true);
  SetShown(Level_Complete_dilogue_Tarvo, true);
  SetShown(GamePlay_dilogue_Tarvo, false);

  const int level = Prefs(pk::kLevelNumber) + 1;
  SetPrefs(pk::kLevelNumber, level);
  // Only finishing the highest unlocked level opens the next one.
  if (Prefs(pk::kLevelCompleted) - level == 1) {
    const int unlocked = Prefs(pk::kLevelCompleted) + 1;
    SetPrefs(pk::kLevelCompleted, unlocked);
    runtime().log().Write("Level Completed == " + std::to_string(unlocked));
  }
  const int completions = Prefs(pk::kLevelCompleteAds) + 1;
  SetPrefs(pk::kLevelCompleteAds, completions == 4 ? 0 : completions);

  SetText(LC_3XCoinText, std::to_string(3 * Cash_Tarvo));
  SetText(LC_SimpleCoinText, "        " + std::to_string(Cash_Tarvo));
  co_await WaitForSeconds{kCollectButtonWait};
  SetShown(LC_simpleCoinButton, true);
  StartRoutine(GiftProgressRoutine());
}

void Game_Manager_Tarvo::Level_Faile() {
  if (isFail) return;
  isFail = true;
  StartRoutine(FailureRoutine());
}

Routine Game_Manager_Tarvo::FailureRoutine() {
  co_await WaitForSeconds{kFailWait};
  SetShown(GamePlay_dilogue_Tarvo, false);
  SetShown(Level_Fail_dilogue_Tarvo, true);
}

// ------------------------------------------------------------ rewards and the gift

void Game_Manager_Tarvo::AddSimple_LC_Coins() {
  Play(lc_simpleCoin_LC_Anim);
  ShowBalance(Total_Cash_Txt_Complete_Tarvo);
  Invoke([this] { showgiftboxpanel(); }, kGiftPanelWait);
}

void Game_Manager_Tarvo::showgiftboxpanel() {
  SetShown(Level_Complete_dilogue_Tarvo, false);
  SetShown(giftboxpanel, true);
}

void Game_Manager_Tarvo::GetReward_Spinner() {
  SetShown(Level_Complete_dilogue_Tarvo, false);
  SetShown(Spinner_Panel, true);
}

void Game_Manager_Tarvo::SetGiftProgress() { StartRoutine(GiftProgressRoutine()); }

Routine Game_Manager_Tarvo::GiftProgressRoutine() {
  co_await WaitForSeconds{0.0f};
  const int step = Prefs(pk::kGiftFill) + 1;
  SetPrefs(pk::kGiftFill, step);
  Tweens& tweens = runtime().tweens();
  if (giftImage)
    if (Transform* shaking = giftImage->transform().parent()) tweens.ShakeRotation(*shaking, 1.0f, Vec3(90.0f), 10);
  if (step < 1 || step > 5) co_return;

  // Row n fills to n × 20 % and counts the text up from the previous fifth.
  static constexpr const char* kTexts[5][4] = {
      {"00%", "06%", "13%", "20%"}, {"20%", "26%", "33%", "40%"}, {"40%", "46%", "53%", "60%"},
      {"60%", "66%", "73%", "80%"}, {"80%", "86%", "93%", "100%"},
  };
  if (step == 5) SetPrefs(pk::kGiftFill, 0);
  if (giftImage) tweens.Fill(*giftImage, 0.2f * static_cast<float>(step), 2.0f);
  const auto& texts = kTexts[step - 1];
  SetText(fillGiftText, texts[0]);
  for (int i = 1; i < 4; ++i) {
    co_await WaitForSeconds{kGiftTextStep};
    SetText(fillGiftText, texts[i]);
  }
  if (step == 5) Invoke([this] { LC_Gift(); }, kGiftDialogueWait);
}

void Game_Manager_Tarvo::LC_Gift() {
  ShowBalance(totalCash_giftPanel_Tarvo);
  SetShown(LC_Gift_dilogue_Tarvo, true);
}

void Game_Manager_Tarvo::ClaimGiftCoins(int) {
  SetPrefs(pk::kTotalCash, Prefs(pk::kTotalCash) + kGiftCoins);
  ShowBalance(totalCash_giftPanel_Tarvo);
  Play(lc_GiftCoin_Anim);
  Invoke([this] { DeActivateGiftPanel(); }, kClaimWait);
}

void Game_Manager_Tarvo::DeActivateGiftPanel() {
  SetShown(giftboxpanel, false);
  SetShown(LC_Gift_dilogue_Tarvo, false);
  Next_Level_btn();
}

void Game_Manager_Tarvo::videoRewardLC(int) {
  SetPrefs(pk::kTotalCash, Prefs(pk::kTotalCash) + 2 * Cash_Tarvo);
  ShowBalance(Total_Cash_Txt_Complete_Tarvo);
  Play(lc_3X_Coin_Anim);
  Invoke([this] { Next_Level_btn(); }, kTripleRewardWait);
}

void Game_Manager_Tarvo::videoRewardGiftBox(int) { StartRoutine(GiftProgressRoutine()); }

void Game_Manager_Tarvo::ShowContinuePanelWithVideo() {
  Invoke([this] { ShowContinuePanel(); }, kContinueWait);
}

void Game_Manager_Tarvo::ShowContinuePanel() {
  SetShown(WatchVideoToContinewPanel, true);
  SetShown(GamePlay_dilogue_Tarvo, false);
  runtime().SetTimeScale(0.0f);
}

void Game_Manager_Tarvo::ContinueReward() {
  runtime().SetTimeScale(1.0f);
  SetShown(WatchVideoToContinewPanel, false);
  SetShown(GamePlay_dilogue_Tarvo, true);
}

// ------------------------------------------------------------ leaving the level

void Game_Manager_Tarvo::Next_Level_btn() {
  Runtime& rt = runtime();
  rt.log().Write("Next Level Button");
  SetShown(giftboxpanel, false);
  SetShown(LC_Gift_dilogue_Tarvo, false);
  SetShown(Spinner_Panel, false);
  Click();

  const Scene* active = rt.activeScene();
  if (active && active->name() == kLastLevelScene) {
    SetPrefs(pk::kTotalCash, Prefs(pk::kTotalCash) + kLastLevelBonus);
    SetShown(Loading_GamePlay_dilogue_Tarvo, true);
    Invoke([this] { runtime().LoadScene(kAfterLastLevelScene); }, kNextWait);
    return;
  }
  SetPrefs(pk::kRateUs, Prefs(pk::kRateUs) + 1);
  const int presses = Prefs(pk::kLevelsCheckingMenu) + 1;
  SetPrefs(pk::kLevelsCheckingMenu, presses);
  if (presses > 3) {
    StartRoutine(MenuRoutine());
    SetShown(Loading_GamePlay_dilogue_Tarvo, true);
    SetPrefs(pk::kLevelsCheckingMenu, 0);
    return;
  }
  SetShown(Loading_GamePlay_dilogue_Tarvo, true);
  StartRoutine(NextRoutine());
  rt.log().Write(std::to_string(presses));
}

void Game_Manager_Tarvo::Retry_btn() {
  runtime().log().Write("Retry Button");
  Click();
  runtime().SetTimeScale(1.0f);
  SetShown(Loading_GamePlay_dilogue_Tarvo, true);
  StartRoutine(ReloadRoutine());
}

void Game_Manager_Tarvo::Retry_gameplay_btn() {
  runtime().log().Write("Retry Game Play Button");
  Click();
  runtime().SetTimeScale(1.0f);
  SetShown(GamePlay_dilogue_Tarvo, false);
  SetShown(Loading_GamePlay_dilogue_Tarvo, true);
  StartRoutine(ReloadRoutine());
}

void Game_Manager_Tarvo::Back_MainMenu_Btn() {
  Runtime& rt = runtime();
  rt.log().Write("Back Main Menu Button");
  Click();
  rt.SetTimeScale(1.0f);
  SetShown(Loading_GamePlay_dilogue_Tarvo, true);
  rt.audio().SetPaused(false);
  StartRoutine(MenuRoutine());
}

Routine Game_Manager_Tarvo::ReloadRoutine() {
  co_await WaitForSeconds{kReloadWait};
  if (const Scene* active = runtime().activeScene()) runtime().LoadScene(active->buildIndex());
}

Routine Game_Manager_Tarvo::MenuRoutine() {
  co_await WaitForSeconds{kMenuWait};
  runtime().LoadSceneAsync(kShellMenuScene);
}

Routine Game_Manager_Tarvo::NextRoutine() {
  co_await WaitForSeconds{kNextWait};
  if (const Scene* active = runtime().activeScene()) runtime().LoadScene(active->buildIndex() + 1);
}

// ------------------------------------------------------------ keys

void Game_Manager_Tarvo::CollectKeyByPlayer() {
  int keys = Prefs(pk::kTotalKeys);
  if (keys < 0) keys = 0;
  if (keys <= 2) ++keys;
  SetPrefs(pk::kTotalKeys, keys);
  if (key_Bar_Gameplay_Tarvo)
    if (auto* anim = key_Bar_Gameplay_Tarvo->GetComponent<Animation>()) anim->Play("ShowKeys");
  for (std::size_t i = 0; i < allActiveKeys.size(); ++i) SetShown(allActiveKeys[i], static_cast<int>(i) < keys);
}

// ------------------------------------------------------------ rate-us, links, settings

void Game_Manager_Tarvo::AnswerRateUs(int counter, bool openStore) {
  runtime().SetTimeScale(1.0f);
  Click();
  if (openStore) shell::OpenStorePage(runtime());
  SetShown(Rate_Us_dilogue_Tarvo, false);
  SetPrefs(pk::kRateUs, counter);
  SetShown(GamePlay_Menu_dilogue_Tarvo, true);
}

void Game_Manager_Tarvo::RateusButton() { AnswerRateUs(pv::kRateUsAnswered, true); }
void Game_Manager_Tarvo::Later_Button() { AnswerRateUs(0, false); }
void Game_Manager_Tarvo::Thanks_Button() { AnswerRateUs(pv::kRateUsAnswered, false); }

void Game_Manager_Tarvo::pp_Btn_btn() {
  Click();
  shell::OpenPrivacyPolicy(runtime());
}
void Game_Manager_Tarvo::RateUs_Button_Simple() {
  Click();
  shell::OpenStorePage(runtime());
}
void Game_Manager_Tarvo::MOreGames_Button() {
  Click();
  shell::OpenDeveloperPage(runtime());
}

void Game_Manager_Tarvo::Setting_Btn() {
  PlayClickIgnoringSetting();
  SetShown(GamePlay_dilogue_Tarvo, false);
  SetShown(Setting_pan_Tarvo, true);
}

void Game_Manager_Tarvo::settingtogameplaypanel() {
  PlayClickIgnoringSetting();
  SetShown(Setting_pan_Tarvo, false);
  SetShown(GamePlay_dilogue_Tarvo, true);
}

void Game_Manager_Tarvo::Sound_On() {
  SetPrefs(pk::kSoundOn, pv::kShellOn);
  if (Click_sounds_Tarvo) Click_sounds_Tarvo->mute = false;
}
void Game_Manager_Tarvo::Sound_OFF() {
  SetPrefs(pk::kSoundOn, pv::kShellOff);
  if (Click_sounds_Tarvo) Click_sounds_Tarvo->mute = true;
}
void Game_Manager_Tarvo::Music_On() {
  SetPrefs(pk::kMusicOn, pv::kShellOn);
  if (Bg_Sounds_Tarvo) Bg_Sounds_Tarvo->mute = false;
}
void Game_Manager_Tarvo::Music_OFF() {
  SetPrefs(pk::kMusicOn, pv::kShellOff);
  if (Bg_Sounds_Tarvo) Bg_Sounds_Tarvo->mute = true;
}

}  // namespace kb
