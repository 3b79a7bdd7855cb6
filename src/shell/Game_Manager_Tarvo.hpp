#pragma once
// The level play manager on every level scene: the panels that frame a level
// (pre-play, HUD, pause, settings, complete, gift, key reward, failed,
// rate-us, continue offer, loading cover) and the level economy around them.
// Balances and counters live in the preferences store; this component keeps
// only the reward of the current completion and two one-shot latches.
//
// The level scene calls Level_Complete on a win and Level_Faile on a loss; key
// pickups call CollectKeyByPlayer through `instance`.
#include <string>
#include <vector>

#include "platform/component.hpp"
#include "platform/game_object.hpp"
#include "platform/routine.hpp"
#include "shell/shell_ledger.hpp"

namespace kb {

class AudioSource;
class CollectCoinsAnimation;
class GameObject;
class Image;
class Runtime;
class Text;

class Game_Manager_Tarvo : public Component {
 public:
  // The manager of the loaded level scene (kept in the runtime's session);
  // null when none is loaded.
  static Game_Manager_Tarvo* instance(Runtime& rt);

  // Seconds of the scene routines and delayed calls (scaled time).
  static constexpr float kReloadWait = 2.7f;
  static constexpr float kMenuWait = 1.7f;
  static constexpr float kNextWait = 1.7f;
  static constexpr float kFailWait = 1.7f;
  static constexpr float kCompletePanelWait = 3.0f;
  static constexpr float kCollectButtonWait = 3.0f;
  static constexpr float kGiftPanelWait = 1.7f;
  static constexpr float kGiftTextStep = 0.03f;
  static constexpr float kGiftDialogueWait = 1.0f;
  static constexpr float kClaimWait = 3.0f;
  static constexpr float kTripleRewardWait = 1.7f;
  static constexpr float kContinueWait = 1.0f;
  static constexpr int kGiftCoins = 1000;
  static constexpr int kLastLevelBonus = 50;
  // The last level's scene and the scene its next press leads to.
  static constexpr const char* kLastLevelScene = "29";
  static constexpr const char* kAfterLastLevelScene = "MenuManger";
  static constexpr const char* kShellMenuScene = "MenuManger";

  // --- panels (set in the scene) ---
  // Pointers into its own scene, set at build or on start: the scene frees
  // those objects only when it unloads, with this one (scene.hpp).
  GameObject* Level_Complete_dilogue_Tarvo = nullptr;
  GameObject* LC_Gift_dilogue_Tarvo = nullptr;
  GameObject* LC_KeyReward_dialogue_Tarvo = nullptr;
  GameObject* Level_Fail_dilogue_Tarvo = nullptr;
  GameObject* Level_Pause_dilogue_Tarvo = nullptr;
  GameObject* Rate_Us_dilogue_Tarvo = nullptr;
  GameObject* GamePlay_dilogue_Tarvo = nullptr;
  GameObject* GamePlay_Menu_dilogue_Tarvo = nullptr;
  GameObject* Loading_GamePlay_dilogue_Tarvo = nullptr;
  GameObject* WatchVideoToContinewPanel = nullptr;
  GameObject* giftboxpanel = nullptr;
  GameObject* Spinner_Panel = nullptr;
  GameObject* Setting_pan_Tarvo = nullptr;
  // --- texts ---
  Text* RandomCash_text_Tarvo = nullptr;
  Text* Total_Cash_Txt_Complete_Tarvo = nullptr;
  Text* TotalCash_GamePLay_Tarvo = nullptr;
  Text* current_Levl_Text_Tarvo = nullptr;
  Text* totalCash_giftPanel_Tarvo = nullptr;
  Text* fillGiftText = nullptr;
  Text* LC_3XCoinText = nullptr;
  Text* LC_SimpleCoinText = nullptr;
  Image* giftImage = nullptr;  // its parent object shakes
  GameObject* LC_simpleCoinButton = nullptr;
  GameObject* key_Bar_Gameplay_Tarvo = nullptr;  // with an Animation holding "ShowKeys"
  std::vector<GameObject*> allActiveKeys;
  int Cash_Tarvo = 0;  // reward shown for this completion, base of the tripled one
  AudioSource* Click_sounds_Tarvo = nullptr;
  AudioSource* Bg_Sounds_Tarvo = nullptr;
  CollectCoinsAnimation* lc_simpleCoin_LC_Anim = nullptr;
  CollectCoinsAnimation* lc_3X_Coin_Anim = nullptr;
  CollectCoinsAnimation* lc_GiftCoin_Anim = nullptr;
  // The HUD's buttons that only make sense while the level is played (retry,
  // pause, settings): they leave the HUD the moment it is won or lost.
  std::vector<GameObject*> playOnlyButtons;
  bool isComplete = false;
  bool isFail = false;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void Tap_Play_btn();
  void Puase_dialogue_On();
  void Puase_dialogue_oFF();
  void Level_Complete();
  void Level_Faile();
  void AddSimple_LC_Coins();
  void showgiftboxpanel();
  void GetReward_Spinner();  // the spinner reward; no panel has a spinner button yet
  void SetGiftProgress();
  void LC_Gift();
  void ClaimGiftCoins(int result);
  void DeActivateGiftPanel();
  void videoRewardLC(int result);
  void videoRewardGiftBox(int result);
  void ShowContinuePanelWithVideo();
  void ShowContinuePanel();
  void ContinueReward();
  void Next_Level_btn();
  void Retry_btn();
  void Retry_gameplay_btn();
  void Back_MainMenu_Btn();
  void CollectKeyByPlayer();
  void RateusButton();
  void Later_Button();
  void Thanks_Button();
  void pp_Btn_btn();
  void RateUs_Button_Simple();
  void MOreGames_Button();
  // The settings panel opens over play or over the pause dialogue and holds
  // the level meanwhile (time scale 0); closing it puts back exactly what it
  // covered, at the time scale it had.
  void Setting_Btn();
  void settingtogameplaypanel();
  void Sound_On();
  void Sound_OFF();
  void Music_On();
  void Music_OFF();

  // The click rule: silent (and unmuted) while "SoundOn" is 1, else one click.
  void Click();

 private:
  Routine CompletionRoutine();
  Routine GiftProgressRoutine(int step);
  Routine FailureRoutine();
  Routine ReloadRoutine();
  Routine MenuRoutine();
  Routine NextRoutine();
  void ShowBalance(Text* text);
  void PlayClickIgnoringSetting();
  void AnswerRateUs(int counter, bool openStore);
  int Prefs(const char* key);
  void SetPrefs(const char* key, int value);
  void ShowPlayOnlyButtons(bool shown);
  // Every press that moves coins, counters or scenes acts once: the first
  // press of a panel closes it to further presses until its routine ends.
  GameObject* underSettings_ = nullptr;  // the HUD or the pause dialogue, while the settings are up
  float timeScaleUnderSettings_ = 1.0f;
  bool settingsOpen_ = false;
  bool leaving_ = false;        // a Next, Retry or Menu press is loading a scene
  bool completionPaid_ = false; // Collect or x3 taken for this completion
  bool giftBoosted_ = false;    // the gift panel's boost used
  bool giftClaimed_ = true;     // no gift open to claim
  shell::Completion completion_;
};

}  // namespace kb
