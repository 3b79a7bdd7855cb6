/*
 * Takes a level from its pre-play panel, through pause, win or loss, to the scene that follows. A
 * win is settled in the store at once, and routines and delayed calls then bring up the panels.
 * One-shot flags keep repeated presses from paying or loading twice. The waits run on scaled time,
 * so a time scale of 0 holds them too, and the retry and menu handlers set it back to 1 before
 * they start theirs.
 */
#include "shell/Game_Manager_Tarvo.hpp"

#include <string>

#include "game_base/pref_keys.hpp"
#include "platform/animation.hpp"
#include "platform/audio.hpp"
#include "platform/runtime.hpp"
#include "platform/ui.hpp"
#include "shell/CollectCoinsAnimation.hpp"
#include "shell/shell_ledger.hpp"
#include "shell/shell_services.hpp"

namespace kb {

namespace pk = prefkeys;
namespace pv = prefvalues;

namespace {
// The level manager's part of the session.
struct LevelSession {
  Game_Manager_Tarvo* instance = nullptr;
};
}  // namespace

// The manager is looked up in the given runtime's session, not in a static, so separate runtimes
// do not share one.
Game_Manager_Tarvo* Game_Manager_Tarvo::instance(Runtime& rt) { return rt.session().Get<LevelSession>().instance; }

namespace {

void SetText(Text* text, const std::string& value) {
  if (text) text->text = value;
}

void Play(CollectCoinsAnimation* burst) {
  if (burst) burst->PlayCoinAnimation();
}

}  // namespace

int Game_Manager_Tarvo::Prefs(const char* key) { return shell::ReadShellInt(runtime().prefs(), runtime().log(), key); }
void Game_Manager_Tarvo::SetPrefs(const char* key, int value) { runtime().prefs().SetInt(key, value); }

void Game_Manager_Tarvo::Awake() {
  runtime().session().Get<LevelSession>().instance = this;
  runtime().log().Write("awake");
}

void Game_Manager_Tarvo::OnDestroy() {
  // The reference must not outlive the scene: key pickups and boxes check it.
  Game_Manager_Tarvo*& current = runtime().session().Get<LevelSession>().instance;
  // Cleared only if it is still this manager: if the next scene's manager has already registered
  // in Awake, its reference must survive this one's destruction.
  if (current == this) current = nullptr;
}

void Game_Manager_Tarvo::Start() {
  Runtime& rt = runtime();
  // The time scale belongs to the runtime, not to the scene, so a value of 0 left by a pause or a
  // panel would otherwise hold this level as well.
  rt.SetTimeScale(1.0f);
  const int rateUs = Prefs(pk::kRateUs);
  // Next_Level_btn adds 1 to this counter, so from 0 the question comes up on the level opened by
  // the second Next press. Only exactly 2 asks, and it asks again at each level start until an
  // answer changes the counter.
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

  // The stored number counts from 0: a stored 4 is shown as "Level - 5".
  SetText(current_Levl_Text_Tarvo, "Level - " + std::to_string(Prefs(pk::kLevelNumber) + 1));
  ShowBalance(TotalCash_GamePLay_Tarvo);
  rt.log().Write("Start Game Manager Tarvo");
}

// Reads the store at the moment of the call, so it has to come after the credit it is meant to
// show.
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
  if (isComplete || isFail || leaving_) return;  // nothing left to pause
  Runtime& rt = runtime();
  rt.log().Write("Pause On Dialogue");
  Click();
  rt.SetTimeScale(0.0f);
  SetShown(Level_Pause_dilogue_Tarvo, true);
  // The counter runs in threes: from 0, the first two pauses store 1 and 2 and log
  // "rewardedInter", the third logs "rewarded" and stores 0 again.
  const int pauses = Prefs(pk::kPauseAds) + 1;
  rt.log().Write(pauses == 3 ? "rewarded" : "rewardedInter");
  SetPrefs(pk::kPauseAds, pauses == 3 ? 0 : pauses);
  SetShown(GamePlay_dilogue_Tarvo, false);
  rt.audio().SetPaused(true);
}

// Undoes what the pause set: the time scale, the two panels and the runtime's audio pause. Leaving
// one out would keep that part of the game stopped.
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

void Game_Manager_Tarvo::ShowPlayOnlyButtons(bool shown) {
  for (GameObject* b : playOnlyButtons) SetShown(b, shown);
}

void Game_Manager_Tarvo::Level_Complete() {
  runtime().log().Write("Level Complete");
  // A retry or menu press already leaving the level is not overtaken by a
  // goal in its last moments.
  if (isComplete || isFail || leaving_) return;
  isComplete = true;
  ShowPlayOnlyButtons(false);
  // Started before completion_ and Cash_Tarvo are filled below. That works because the routine
  // reads them only after its first wait; reading them earlier would show stale values.
  StartRoutine(CompletionRoutine());
  // The whole reward, the level index, the unlock and the gift's step are
  // stored together now; the panels show them over the next seconds.
  Runtime& rt = runtime();
  completion_ = shell::CompleteLevel(rt.prefs(), rt.log());
  // The balance from before this completion's credit.
  SetText(Total_Cash_Txt_Complete_Tarvo, std::to_string(completion_.balanceBefore));
  // Kept as a member because the routine's button texts and the extra credit in videoRewardLC are
  // worked out from it later.
  Cash_Tarvo = completion_.shown;
  SetText(RandomCash_text_Tarvo, std::to_string(Cash_Tarvo));
}

Routine Game_Manager_Tarvo::CompletionRoutine() {
  co_await WaitForSeconds{kCompletePanelWait};
  if (Prefs(pk::kTotalKeys) >= shell::kKeysForBoxes) SetShown(LC_KeyReward_dialogue_Tarvo, true);
  SetShown(Level_Complete_dilogue_Tarvo, true);
  SetShown(GamePlay_dilogue_Tarvo, false);

  if (completion_.unlocked)
    runtime().log().Write("Level Completed == " + std::to_string(completion_.levelCompleted));

  SetText(LC_3XCoinText, std::to_string(3 * Cash_Tarvo));
  SetText(LC_SimpleCoinText, "        " + std::to_string(Cash_Tarvo));
  co_await WaitForSeconds{kCollectButtonWait};
  SetShown(LC_simpleCoinButton, true);
  // The step was already advanced when the level was completed, so the routine is started
  // directly; going through SetGiftProgress would advance the gift a second time.
  StartRoutine(GiftProgressRoutine(completion_.giftStep));
}

void Game_Manager_Tarvo::Level_Faile() {
  // Whichever ending comes first stands: a loss after a win is ignored, and Level_Complete
  // likewise ignores a win after a loss.
  if (isFail || isComplete) return;
  isFail = true;
  ShowPlayOnlyButtons(false);
  StartRoutine(FailureRoutine());
}

Routine Game_Manager_Tarvo::FailureRoutine() {
  co_await WaitForSeconds{kFailWait};
  SetShown(GamePlay_dilogue_Tarvo, false);
  SetShown(Level_Fail_dilogue_Tarvo, true);
}

// ------------------------------------------------------------ rewards and the gift

void Game_Manager_Tarvo::AddSimple_LC_Coins() {
  // Shares its latch with videoRewardLC, so a completion is collected either plainly or tripled.
  // Nothing is credited here, because the plain reward was stored at the win; this only plays the
  // burst, shows the balance and moves on to the gift panel.
  if (completionPaid_) return;
  completionPaid_ = true;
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

// Advances the stored gift by one step and then animates the step that the ledger returns.
void Game_Manager_Tarvo::SetGiftProgress() {
  StartRoutine(GiftProgressRoutine(shell::AdvanceGift(runtime().prefs(), runtime().log())));
}

// Shows a gift step already stored: the full gift stays stored as full until
// its claim, so closing the game on the gift loses nothing.
Routine Game_Manager_Tarvo::GiftProgressRoutine(int step) {
  co_await WaitForSeconds{0.0f};
  Tweens& tweens = runtime().tweens();
  if (giftImage)
    if (Transform* shaking = giftImage->transform().parent()) tweens.ShakeRotation(*shaking, 1.0f, Vec3(90.0f), 10);
  // Keeps the row lookup below within its five rows; another step only shakes the gift.
  if (step < 1 || step > 5) co_return;

  // Row n fills to n × 20 % and counts the text up from the previous fifth.
  static constexpr const char* kTexts[5][4] = {
      {"00%", "06%", "13%", "20%"}, {"20%", "26%", "33%", "40%"}, {"40%", "46%", "53%", "60%"},
      {"60%", "66%", "73%", "80%"}, {"80%", "86%", "93%", "100%"},
  };
  // Step 3, for example, fills the image to 0.6 and uses the third row, so the text runs 40%, 46%,
  // 53%, 60%.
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
  // Opens the gift for one claim. The latch starts out true, so ClaimGiftCoins does nothing until
  // this dialogue has been shown.
  giftClaimed_ = false;
  ShowBalance(totalCash_giftPanel_Tarvo);
  SetShown(LC_Gift_dilogue_Tarvo, true);
}

void Game_Manager_Tarvo::ClaimGiftCoins(int) {
  if (giftClaimed_ || leaving_) return;
  giftClaimed_ = true;
  // A negative result ends the claim here, with no balance update, no burst and no move to the
  // next level. The latch is set before the call, so a second press cannot claim again.
  if (shell::ClaimGift(runtime().prefs(), runtime().log(), kGiftCoins) < 0) return;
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
  if (completionPaid_ || leaving_) return;
  completionPaid_ = true;
  // Only two shares are added, since the first was credited at the win: for a reward of 100, the
  // button reads 300, 100 is already stored and 200 is paid here.
  shell::Credit(runtime().prefs(), runtime().log(), 2 * Cash_Tarvo);
  ShowBalance(Total_Cash_Txt_Complete_Tarvo);
  Play(lc_3X_Coin_Anim);
  Invoke([this] { Next_Level_btn(); }, kTripleRewardWait);
}

void Game_Manager_Tarvo::videoRewardGiftBox(int) {
  // This latch is not cleared again, so the boost works once per loaded level.
  if (giftBoosted_ || leaving_) return;
  giftBoosted_ = true;
  SetGiftProgress();
}

void Game_Manager_Tarvo::ShowContinuePanelWithVideo() {
  ShowPlayOnlyButtons(false);
  Invoke([this] { ShowContinuePanel(); }, kContinueWait);
}

void Game_Manager_Tarvo::ShowContinuePanel() {
  SetShown(WatchVideoToContinewPanel, true);
  SetShown(GamePlay_dilogue_Tarvo, false);
  // The clock stops only now, not when the offer was requested: the delayed call that leads here
  // runs on scaled time and would not arrive at a time scale of 0.
  runtime().SetTimeScale(0.0f);
}

// Resumes play by reversing both steps of the offer: the clock and HUD stopped in
// ShowContinuePanel, and the buttons hidden in ShowContinuePanelWithVideo.
void Game_Manager_Tarvo::ContinueReward() {
  runtime().SetTimeScale(1.0f);
  ShowPlayOnlyButtons(true);
  SetShown(WatchVideoToContinewPanel, false);
  SetShown(GamePlay_dilogue_Tarvo, true);
}

// ------------------------------------------------------------ leaving the level

void Game_Manager_Tarvo::Next_Level_btn() {
  Runtime& rt = runtime();
  // Also reached from the delayed calls after a claim or a tripled reward, so a press made in the
  // meantime and the late call together still load one scene.
  if (leaving_) return;
  leaving_ = true;
  rt.log().Write("Next Level Button");
  SetShown(giftboxpanel, false);
  SetShown(LC_Gift_dilogue_Tarvo, false);
  SetShown(Spinner_Panel, false);
  Click();

  const Scene* active = rt.activeScene();
  if (active && active->name() == kLastLevelScene) {
    // The end of the ladder: the bonus, then the level selection with every
    // level open (the shell menu says the ladder is complete).
    shell::Credit(rt.prefs(), rt.log(), kLastLevelBonus);
    SetShown(Loading_GamePlay_dilogue_Tarvo, true);
    Invoke([this] { runtime().LoadSceneAsync(kAfterLastLevelScene); }, kNextWait);
    return;
  }
  // From 0, three presses store 1, 2 and 3 and go on to the next level; the fourth makes 4, stores
  // 0 and leads to the shell menu instead.
  const int presses = Prefs(pk::kLevelsCheckingMenu) + 1;
  // Both counters go into one commit, so the store does not end up with one advanced and the other
  // not.
  shell::Writes()
      .Set(pk::kRateUs, Prefs(pk::kRateUs) + 1)
      .Set(pk::kLevelsCheckingMenu, presses > 3 ? 0 : presses)
      .Commit(rt.prefs());
  if (presses > 3) {
    StartRoutine(MenuRoutine());
    SetShown(Loading_GamePlay_dilogue_Tarvo, true);
    return;
  }
  SetShown(Loading_GamePlay_dilogue_Tarvo, true);
  StartRoutine(NextRoutine());
  rt.log().Write(std::to_string(presses));
}

void Game_Manager_Tarvo::Retry_btn() {
  // Unlike Retry_gameplay_btn, this one still works after a win or a loss; the other is refused
  // once the level has ended.
  if (leaving_) return;
  leaving_ = true;
  runtime().log().Write("Retry Button");
  Click();
  runtime().SetTimeScale(1.0f);
  SetShown(Loading_GamePlay_dilogue_Tarvo, true);
  StartRoutine(ReloadRoutine());
}

void Game_Manager_Tarvo::Retry_gameplay_btn() {
  if (leaving_ || isComplete || isFail) return;
  leaving_ = true;
  runtime().log().Write("Retry Game Play Button");
  Click();
  // Must be 1 before the routine starts, because the reload wait is in scaled time and would never
  // run out at 0.
  runtime().SetTimeScale(1.0f);
  SetShown(GamePlay_dilogue_Tarvo, false);
  SetShown(Loading_GamePlay_dilogue_Tarvo, true);
  StartRoutine(ReloadRoutine());
}

void Game_Manager_Tarvo::Back_MainMenu_Btn() {
  if (leaving_) return;
  leaving_ = true;
  Runtime& rt = runtime();
  rt.log().Write("Back Main Menu Button");
  Click();
  rt.SetTimeScale(1.0f);
  SetShown(Loading_GamePlay_dilogue_Tarvo, true);
  // Leaving from the pause dialogue skips Puase_dialogue_oFF, and the audio pause is set on the
  // runtime, so it is lifted here before the menu loads.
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
  // Relies on the level scenes following one another in build order. The last level does not get
  // here; Next_Level_btn sends it elsewhere by its scene name.
  if (const Scene* active = runtime().activeScene()) runtime().LoadScene(active->buildIndex() + 1);
}

// ------------------------------------------------------------ keys

void Game_Manager_Tarvo::CollectKeyByPlayer() {
  int keys = Prefs(pk::kTotalKeys);
  // The stored count is brought into 0 to 3: a negative value counts as none, 2 becomes 3, and a
  // further key leaves it at 3.
  if (keys < 0) keys = 0;
  if (keys <= 2) ++keys;
  SetPrefs(pk::kTotalKeys, keys);
  if (key_Bar_Gameplay_Tarvo)
    if (auto* anim = key_Bar_Gameplay_Tarvo->GetComponent<Animation>()) anim->Play("ShowKeys");
  // Icons below the count are shown and the rest hidden: with two keys, icons 0 and 1 are on.
  for (std::size_t i = 0; i < allActiveKeys.size(); ++i) SetShown(allActiveKeys[i], static_cast<int>(i) < keys);
}

// ------------------------------------------------------------ rate-us, links, settings

void Game_Manager_Tarvo::AnswerRateUs(int counter, bool openStore) {
  runtime().SetTimeScale(1.0f);
  Click();
  if (openStore) shell::OpenStorePage(runtime());
  SetShown(Rate_Us_dilogue_Tarvo, false);
  // Moves the counter off 2, so the question is not repeated at the next start. Later_Button
  // passes 0, which brings it back after two more Next presses.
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
  // A second press must not record the state again: the time scale is already 0 by then, and
  // closing the panel would restore that 0 and leave the level frozen.
  if (settingsOpen_) return;
  const auto shown = [](const GameObject* o) { return o && o->activeSelf(); };
  // Remembers which panel to bring back. Over the pause dialogue the saved time scale is 0, so
  // closing the settings returns to a level that is still paused.
  underSettings_ = shown(Level_Pause_dilogue_Tarvo) ? Level_Pause_dilogue_Tarvo : GamePlay_dilogue_Tarvo;
  timeScaleUnderSettings_ = runtime().timeScale();
  settingsOpen_ = true;
  SetShown(underSettings_, false);
  SetShown(Setting_pan_Tarvo, true);
  // The clock and play wait while the player reads the settings.
  runtime().SetTimeScale(0.0f);
}

void Game_Manager_Tarvo::settingtogameplaypanel() {
  PlayClickIgnoringSetting();
  SetShown(Setting_pan_Tarvo, false);
  // Closed without having been opened through Setting_Btn: there is no saved state to restore, so
  // only the HUD is shown.
  if (!settingsOpen_) {
    SetShown(GamePlay_dilogue_Tarvo, true);
    return;
  }
  settingsOpen_ = false;
  // Restored before the ending check below, so the scaled waits of an ended level can go on even
  // when the covered panel stays hidden.
  runtime().SetTimeScale(timeScaleUnderSettings_);
  // A level that ended meanwhile keeps its ending panel on top.
  const auto shown = [](const GameObject* o) { return o && o->activeSelf(); };
  if (shown(Level_Fail_dilogue_Tarvo) || shown(Level_Complete_dilogue_Tarvo)) return;
  SetShown(underSettings_, true);
}

// The setting is stored for Click and later levels, while the mute acts on the source at once; the
// two have to change together.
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
