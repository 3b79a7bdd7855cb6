// The progression shell's components on small hand-built scenes: the level
// play manager's economy and routing, key pickups, the shop, the key boxes,
// the shell menu, the level selection, the splash, rate-us stars, sharing and
// the coin burst.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "frontend/links.hpp"
#include "game_base/pref_keys.hpp"
#include "platform/animation.hpp"
#include "platform/audio.hpp"
#include "platform/driver.hpp"
#include "platform/ui.hpp"
#include "shell/Andriod_Sharing_Tarvo.hpp"
#include "shell/Character_Selection.hpp"
#include "shell/CollectCoinsAnimation.hpp"
#include "shell/Game_Manager_Tarvo.hpp"
#include "shell/KeyTriggerWithPlayer.hpp"
#include "shell/LevelManager_Tarvo.hpp"
#include "shell/MenuManager_Tarvo.hpp"
#include "shell/Rateus_Code_Tarvo.hpp"
#include "shell/RewardWIthKeys.hpp"
#include "shell/shell_ledger.hpp"
#include "shell/Splash_Tarvo.hpp"
#include "shell/shell_services.hpp"

namespace kb {
namespace {

namespace pk = prefkeys;

// A binary frame time keeps every wait a whole number of frames.
constexpr float kFrame = 1.0f / 64.0f;
// Must stay the exact inverse of kFrame. StepSeconds and SecondsUntil convert between seconds and
// frames with it, so changing one constant without the other would shift the timing checks in this
// suite.
constexpr int kFps = 64;

// Makes a zero-filled clip with one sample per millisecond, so 0.1 s becomes 100 samples.
// Fractions of a millisecond are cut off by the cast.
std::shared_ptr<AudioClip> ClipOf(float seconds) {
  auto clip = std::make_shared<AudioClip>();
  clip->sampleRate = 1000;
  clip->samples.assign(static_cast<std::size_t>(seconds * 1000.0f), 0);
  return clip;
}

// Every panel, text and source of a level manager, as plain objects.
struct LevelRig {
  // The pointers in the rig borrow objects that belong to the scene built last. Opening another
  // level refills the rig, so a pointer copied out of it beforehand still refers to the earlier
  // scene.
  Game_Manager_Tarvo* gm = nullptr;
  std::map<std::string, GameObject*> panels;
  std::map<std::string, Text*> texts;
  Image* gift = nullptr;
  GameObject* giftParent = nullptr;
  GameObject* collect = nullptr;
  Animation* keyBar = nullptr;
  std::vector<GameObject*> keyIcons;
  AudioSource* click = nullptr;
  AudioSource* music = nullptr;
  // Uses at() so that a misspelled panel name throws and fails the test. operator[] would quietly
  // insert a null pointer, and it would not compile in a const method.
  bool shown(const std::string& panel) const { return panels.at(panel)->activeSelf(); }
  std::string text(const std::string& name) const { return texts.at(name)->text; }
};

// Runs as the build callback of a level scene. It creates one manager and hands each object both
// to the manager's field and to the rig, so a test presses buttons on the manager and reads the
// outcome by name from the rig.
void BuildLevelRig(Scene& scene, LevelRig& rig) {
  auto& gm = scene.CreateObject("GameManager").AddComponent<Game_Manager_Tarvo>();
  // Clears what the previous level left behind. Without the reset, the maps and pointers could
  // still lead to objects of an earlier scene if an entry were not filled again.
  rig = LevelRig{};
  rig.gm = &gm;
  // Panels start hidden, so a later shown() that returns true means the manager switched the panel
  // on, and not that the scene began that way.
  auto panel = [&](const char* name, GameObject*& field) {
    GameObject& o = scene.CreateObject(name);
    o.SetActive(false);
    field = &o;
    rig.panels[name] = &o;
  };
  panel("complete", gm.Level_Complete_dilogue_Tarvo);
  panel("giftOpened", gm.LC_Gift_dilogue_Tarvo);
  panel("keyReward", gm.LC_KeyReward_dialogue_Tarvo);
  panel("fail", gm.Level_Fail_dilogue_Tarvo);
  panel("pause", gm.Level_Pause_dilogue_Tarvo);
  panel("rateUs", gm.Rate_Us_dilogue_Tarvo);
  panel("hud", gm.GamePlay_dilogue_Tarvo);
  panel("prePlay", gm.GamePlay_Menu_dilogue_Tarvo);
  panel("loading", gm.Loading_GamePlay_dilogue_Tarvo);
  panel("continue", gm.WatchVideoToContinewPanel);
  panel("giftBox", gm.giftboxpanel);
  panel("spinner", gm.Spinner_Panel);
  panel("settings", gm.Setting_pan_Tarvo);
  panel("collect", gm.LC_simpleCoinButton);
  auto text = [&](const char* name, Text*& field) {
    field = &scene.CreateObject(name).AddComponent<Text>();
    rig.texts[name] = field;
  };
  text("reward", gm.RandomCash_text_Tarvo);
  text("completeBalance", gm.Total_Cash_Txt_Complete_Tarvo);
  text("hudBalance", gm.TotalCash_GamePLay_Tarvo);
  text("caption", gm.current_Levl_Text_Tarvo);
  text("giftBalance", gm.totalCash_giftPanel_Tarvo);
  text("giftFill", gm.fillGiftText);
  text("triple", gm.LC_3XCoinText);
  text("simple", gm.LC_SimpleCoinText);
  rig.giftParent = &scene.CreateObject("giftFrame");
  // The gift image hangs under its own frame object and starts empty, so the fill measured later
  // comes from the manager's steps alone: one step gives 0.2, five give 1.0.
  gm.giftImage = &scene.CreateObject("gift", "Untagged", &rig.giftParent->transform()).AddComponent<Image>();
  gm.giftImage->fillAmount = 0.0f;
  rig.gift = gm.giftImage;
  GameObject& bar = scene.CreateObject("keyBar");
  rig.keyBar = &bar.AddComponent<Animation>();
  // The name is part of the contract with the manager: the key test asks whether the clip
  // "ShowKeys" is playing after a pickup.
  rig.keyBar->AddClip("ShowKeys", 0.5f);
  gm.key_Bar_Gameplay_Tarvo = &bar;
  for (int i = 0; i < 3; ++i) {
    GameObject& icon = scene.CreateObject("key" + std::to_string(i), "Untagged", &bar.transform());
    icon.SetActive(false);
    gm.allActiveKeys.push_back(&icon);
  }
  rig.keyIcons = gm.allActiveKeys;
  rig.click = &scene.CreateObject("click").AddComponent<AudioSource>();
  rig.click->clip = ClipOf(0.1f);
  rig.click->volume = 0.6f;  // the scene's own volume
  rig.music = &scene.CreateObject("music").AddComponent<AudioSource>();
  gm.Click_sounds_Tarvo = rig.click;
  gm.Bg_Sounds_Tarvo = rig.music;
}

// GoogleTest constructs a new fixture for each test, so the rig and the build counter start
// afresh. Within one test the preferences carry over from one OpenLevel to the next, which many
// cases use to set up a stored state and then open a level on it. Tests that loop over cases
// therefore have to set the keys they depend on again.
class Shell : public ::testing::Test {
 protected:
  Shell() : driver_(1, kFrame), rt(driver_.runtime()) {
    rt.SetAdvertising(&ads);
    rt.SetBrowser(&browser);
    app.linkSettings.privacyPolicyPage = "file:///usr/share/kickabout/privacy.html";
    rt.SetApplication(&app);
    Splash_Tarvo::isSplashLoaded(rt) = true;  // tests that want the splash clear it
    // Level scenes "2".."29" at their build indices, each with a manager rig.
    for (int i = 2; i <= 29; ++i)
      rt.registry().Add(std::to_string(i), i, [this](Scene& s) {
        BuildLevelRig(s, rig);
        // Counts scene builds so that a reload can be noticed. When a level is retried the active
        // scene keeps its name, and only this counter tells the new build from the old one.
        ++levelBuilds;
      });
    // An empty scene is enough, since these tests only wait for it to become active. The spelling
    // has to match the name the level manager loads. The working menu is registered separately as
    // "ShellMenu" by the derived fixture.
    rt.registry().Add("MenuManger", 1, [](Scene&) {});
  }

  std::string Active() const { return rt.activeScene() ? rt.activeScene()->name() : ""; }
  void Step(int frames = 1) { driver_.Step(frames); }
  // Rounds to the nearest whole frame: 3.1 s is 198.4 frames and becomes 198, and 0.1 s is 6.4 and
  // becomes 6. Tests therefore check a little before and a little after a wait ends, leaving a few
  // frames of room on both sides.
  void StepSeconds(double s) { Step(static_cast<int>(std::lround(s * kFps))); }
  // Seconds until `scene` is the active scene, or -1 within `limit`.
  double SecondsUntil(const std::string& scene, double limit = 10.0) {
    // Steps before it looks, so the smallest result is 1/64 s, even if the scene was active
    // already. The default limit of 10 s allows 640 frames. The -1 on a timeout makes the callers'
    // greater-than-zero checks fail.
    for (int f = 1; f <= limit * kFps; ++f) {
      Step();
      if (Active() == scene) return f / static_cast<double>(kFps);
    }
    return -1.0;
  }
  // Opens level scene `name` and runs its first frame.
  void OpenLevel(const std::string& name = "5") {
    // A failed load leaves this helper before the frame is stepped. The Step afterwards runs the
    // level's first frame, in which its start-up work takes place, so tests can read captions and
    // panels straight after the call.
    ASSERT_TRUE(rt.LoadSceneNow(name));
    Step();
  }
  int Get(const char* key) { return rt.prefs().GetInt(key); }
  void Set(const char* key, int v) { rt.prefs().SetInt(key, v); }
  // Looks for an exact line in the whole log gathered since the fixture was built. A hit shows
  // that the line was written at some point in the test, not at which step.
  bool Logged(const std::string& line) {
    for (const auto& l : driver_.log().lines)
      if (l == line) return true;
    return false;
  }

  // The driver must be declared before the runtime reference, because members are initialised in
  // declaration order and the reference is bound to the driver's runtime.
  HeadlessDriver driver_;
  Runtime& rt;
  RecordingAdvertising ads;
  RecordingBrowser browser;
  DefaultApplication app;
  LevelRig rig;
  int levelBuilds = 0;
};

// ------------------------------------------------------------ level completion

TEST_F(Shell, CompletionCreditsOneAmountShowsAnotherAndCyclesTheCounter) {
  struct Case {
    int counterBefore;
    int credited;
    int shown;  // -1: nothing shown
    int counterAfter;
  };
  // The stored credit and the displayed reward are separate series chosen by the same counter.
  // With counter 3 the balance goes from 300 to 410, the reward text says 100, the tripled text
  // says 300 and the counter wraps to 0.
  const Case cases[] = {
      {0, 50, 40, 1}, {1, 70, 50, 2}, {2, 90, 70, 3}, {3, 110, 100, 0},
      // Outside the cycle (a store killed mid-write by older builds): the
      // cycle starts again instead of switching the reward off for good.
      {4, 50, 40, 1}, {-3, 50, 40, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.counterBefore);
    Set(pk::kTotalCash, 300);
    Set(pk::kTotalCashCount, c.counterBefore);
    OpenLevel();
    rig.gm->Level_Complete();
    EXPECT_EQ(Get(pk::kTotalCash), 300 + c.credited);
    EXPECT_EQ(Get(pk::kTotalCashCount), c.counterAfter);
    EXPECT_EQ(rig.text("completeBalance"), "300") << "the balance from before the credit";
    EXPECT_EQ(rig.text("reward"), c.shown < 0 ? "" : std::to_string(c.shown));
    // The complete panel and the collect button come at different times: at 3.1 s the panel is up
    // and the button still hidden, and the button is only expected after 3 s more.
    StepSeconds(3.1);
    EXPECT_TRUE(rig.shown("complete"));
    EXPECT_FALSE(rig.shown("hud"));
    const int shown = c.shown < 0 ? 0 : c.shown;
    EXPECT_EQ(rig.text("triple"), std::to_string(3 * shown));
    // The eight leading spaces belong to the label and are compared exactly, so a change of
    // padding in the manager fails here.
    EXPECT_EQ(rig.text("simple"), "        " + std::to_string(shown));
    EXPECT_FALSE(rig.shown("collect"));
    StepSeconds(3.0);
    EXPECT_TRUE(rig.shown("collect"));
  }
}

TEST_F(Shell, CompletionTwiceOnlyLogsAndFailureIsOnceAfterItsWait) {
  OpenLevel();
  rig.gm->Level_Complete();
  const int cash = Get(pk::kTotalCash);
  rig.gm->Level_Complete();
  EXPECT_EQ(Get(pk::kTotalCash), cash);
  // A second completion that went through would have moved the counter to 2 and credited another
  // 70, so both checks together show that the first call alone took effect.
  EXPECT_EQ(Get(pk::kTotalCashCount), 1);

  // Opening the level again builds a new manager, which has not completed anything yet. Without it
  // the failure below would be tried on a level that is already won.
  OpenLevel();
  rig.gm->Tap_Play_btn();
  rig.gm->Level_Faile();
  rig.gm->Level_Faile();
  // The two checks enclose the wait: 1.6 s is 102 frames and the further 0.2 s is 13, so the fail
  // panel has to appear between about 1.59 s and 1.80 s after the first call.
  StepSeconds(1.6);
  EXPECT_FALSE(rig.shown("fail"));
  EXPECT_TRUE(rig.shown("hud"));
  StepSeconds(0.2);
  EXPECT_TRUE(rig.shown("fail"));
  EXPECT_FALSE(rig.shown("hud"));
  EXPECT_EQ(Get(pk::kTotalCash), cash) << "a failure changes no coins";
}

TEST_F(Shell, OnlyFinishingTheHighestOpenLevelUnlocksTheNext) {
  struct Case {
    int number, completed, numberAfter, completedAfter;
  };
  // The level number counts from 0 and the completed value runs two ahead of it, so the highest
  // open level is the one where number + 2 equals completed. Number 3 with 5 matches and unlocks
  // 6. Number 0 with 5 is a replay, and number 6 with 5 lies beyond the open levels, so both leave
  // 5 alone. The number itself goes up by one in all four cases.
  for (const Case& c : {Case{0, 2, 1, 3}, Case{0, 5, 1, 5}, Case{3, 5, 4, 6}, Case{6, 5, 7, 5}}) {
    SCOPED_TRACE(c.number * 100 + c.completed);
    Set(pk::kLevelNumber, c.number);
    Set(pk::kLevelCompleted, c.completed);
    OpenLevel();
    EXPECT_EQ(rig.text("caption"), "Level - " + std::to_string(c.number + 1));
    rig.gm->Level_Complete();
    StepSeconds(3.1);
    EXPECT_EQ(Get(pk::kLevelNumber), c.numberAfter);
    EXPECT_EQ(Get(pk::kLevelCompleted), c.completedAfter);
  }
  // Among the cases above only the third brings the completed value to 6, so this line can be
  // traced to that one unlock.
  EXPECT_TRUE(Logged("Level Completed == 6"));
}

TEST_F(Shell, TheKeyRewardPanelComesWithTheCompletePanelOnceThreeKeysAreHeld) {
  for (int keys : {2, 3}) {
    Set(pk::kTotalKeys, keys);
    OpenLevel();
    rig.gm->Level_Complete();
    StepSeconds(3.1);
    EXPECT_EQ(rig.shown("keyReward"), keys == 3);
  }
}

// ------------------------------------------------------------ the gift

TEST_F(Shell, EachGiftStepFillsAFifthAndTheFifthOpensTheGiftDialogue) {
  const char* finalTexts[] = {"20%", "40%", "60%", "80%", "100%"};
  OpenLevel();
  // Each pass checks three things at different moments: the stored step count one frame after the
  // call, the percentage text about 0.1 s later, and the image fill after a further 2 s. Step 2,
  // for example, stores 3, shows 60% and ends at a fill of 0.6.
  for (int step = 0; step < 5; ++step) {
    SCOPED_TRACE(step);
    rig.gm->SetGiftProgress();
    Step();  // the routine resumes on the next frame
    EXPECT_EQ(Get(pk::kGiftFill), step + 1) << "a full gift stays full until it is claimed";
    StepSeconds(0.1);
    EXPECT_EQ(rig.text("giftFill"), finalTexts[step]);
    StepSeconds(2.0);
    EXPECT_NEAR(rig.gift->fillAmount, 0.2f * static_cast<float>(step + 1), 1e-4f);
  }
  EXPECT_TRUE(rig.shown("giftOpened")) << "the fifth step opened the gift";
  EXPECT_EQ(rig.text("giftBalance"), std::to_string(Get(pk::kTotalCash)));
}

TEST_F(Shell, GiftDialogueOpensOneSecondAfterOneHundredPercentAndTheClaimPaysAndMovesOn) {
  // Starts one step short of full, so a single SetGiftProgress call reaches 100% and sets off the
  // opening.
  Set(pk::kGiftFill, 4);
  Set(pk::kTotalCash, 10);
  OpenLevel("5");
  rig.gm->SetGiftProgress();
  Step();
  StepSeconds(0.1);
  ASSERT_EQ(rig.text("giftFill"), "100%");
  // By now 65 frames have passed since the call, about 1.02 s, and the dialogue must still be
  // closed. Six frames later, at about 1.11 s, it must be open.
  StepSeconds(0.9);
  EXPECT_FALSE(rig.shown("giftOpened"));
  StepSeconds(0.1);
  EXPECT_TRUE(rig.shown("giftOpened"));
  EXPECT_EQ(Get(pk::kGiftFill), 5);
  // The argument is not the amount. The claim pays 1000 coins, which takes the balance from 10 to
  // 1010, and the store is updated at once while the move to the next level waits.
  rig.gm->ClaimGiftCoins(1);
  EXPECT_EQ(Get(pk::kTotalCash), 1010);
  EXPECT_EQ(Get(pk::kGiftFill), 0) << "emptied with the payment";
  EXPECT_EQ(rig.text("giftBalance"), "1010");
  StepSeconds(2.9);
  EXPECT_TRUE(rig.shown("giftOpened"));
  StepSeconds(0.2);
  EXPECT_FALSE(rig.shown("giftOpened")) << "3 s later the next press";
  EXPECT_TRUE(rig.shown("loading"));
  EXPECT_GT(SecondsUntil("6"), 0.0);
}

TEST_F(Shell, CollectShowsTheGiftBoxPanelAndCreditsNothing) {
  OpenLevel();
  rig.gm->Level_Complete();
  StepSeconds(6.1);
  const int cash = Get(pk::kTotalCash);
  // The coins were already credited inside Level_Complete, so this button only leads on to the
  // gift box panel. Crediting here as well would pay the level twice.
  rig.gm->AddSimple_LC_Coins();
  EXPECT_EQ(Get(pk::kTotalCash), cash);
  EXPECT_EQ(rig.text("completeBalance"), std::to_string(cash));
  StepSeconds(1.6);
  EXPECT_FALSE(rig.shown("giftBox"));
  StepSeconds(0.2);
  EXPECT_TRUE(rig.shown("giftBox"));
  EXPECT_FALSE(rig.shown("complete"));
}

TEST_F(Shell, TheTripledRewardAddsTwiceTheShownAmountThenMovesOn) {
  Set(pk::kTotalCash, 0);
  OpenLevel();
  rig.gm->Level_Complete();  // 50 credited, 40 shown
  rig.gm->videoRewardLC(1);
  // The extra payment is based on the amount shown, not on the amount credited. 50 coins came with
  // the completion and 2 x 40 are added, which makes 130. Working from the credited 50 would give
  // 150.
  EXPECT_EQ(Get(pk::kTotalCash), 50 + 80);
  EXPECT_GT(SecondsUntil("6"), 1.6);
}

// ------------------------------------------------------------ keys

TEST_F(Shell, KeyCountRepairsNegativesAndNeverPassesThree) {
  struct Case {
    int stored, after;
  };
  // The stored count is first brought into 0 to 3 and then raised by one without passing 3. So -5
  // counts as 0 and becomes 1, while 7 counts as 3 and stays there. Icon i is lit when i is below
  // the new count.
  for (const Case& c : {Case{-5, 1}, Case{0, 1}, Case{2, 3}, Case{3, 3}, Case{7, 3}}) {
    SCOPED_TRACE(c.stored);
    Set(pk::kTotalKeys, c.stored);
    OpenLevel();
    rig.gm->CollectKeyByPlayer();
    EXPECT_EQ(Get(pk::kTotalKeys), c.after);
    EXPECT_TRUE(rig.keyBar->IsPlaying("ShowKeys"));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(rig.keyIcons[static_cast<std::size_t>(i)]->activeSelf(), i < c.after);
  }
}

TEST_F(Shell, AKeyPickupReactsToTheFootballerOnly) {
  OpenLevel();
  Scene& s = *rt.activeScene();
  GameObject& key = s.CreateObject("Key");
  key.AddComponent<BoxCollider>().isTrigger = true;
  key.AddComponent<KeyTriggerWithPlayer>();
  // The second argument is the tag, and the tag is what tells the ball from the footballer here.
  // Both bodies start 5 units away from the key at the origin, so neither touches it before the
  // test moves it there.
  GameObject& ball = s.CreateObject("Ball", "Ball");
  ball.transform().SetPosition({0.0f, 0.0f, 5.0f});
  ball.AddComponent<SphereCollider>().radius = 0.2f;
  GameObject& player = s.CreateObject("Body", "Player");
  player.transform().SetPosition({0.0f, 0.0f, -5.0f});
  player.AddComponent<SphereCollider>().radius = 0.3f;
  Step(2);
  ball.transform().SetPosition(Vec3(0.0f));
  // The ball has to go first. Once the player has collected the key it is inactive, and a ball
  // touching it afterwards would prove nothing.
  Step(3);
  EXPECT_TRUE(key.activeSelf()) << "the ball does not collect keys";
  EXPECT_EQ(Get(pk::kTotalKeys), 0);
  player.transform().SetPosition(Vec3(0.0f));
  Step(3);
  EXPECT_FALSE(key.activeSelf());
  EXPECT_EQ(Get(pk::kTotalKeys), 1);
}

// ------------------------------------------------------------ stored values out of range

// Every shell key read back sound: the nearest sound value, written back, one
// log line naming the key. Each of these stored values used to switch a
// reward off for good or overflow.
TEST_F(Shell, StoredValuesOutOfRangeAreRepairedOnReadWithOneLogLine) {
  struct Case {
    const char* key;
    int stored, repaired;
  };
  // Two kinds of repair appear in the table. Bounded values are clamped to the nearer end, as with
  // a completed value of 99 that becomes 30 or -4 that becomes 2. Counters that run in a cycle,
  // and the gift fill, go back to 0 when they are out of range, so a cash counter of 4 becomes 0
  // and not 3.
  const Case cases[] = {
      {pk::kLevelCompleted, 1, 2},    {pk::kLevelCompleted, -4, 2},  {pk::kLevelCompleted, 99, 30},
      {pk::kTotalCashCount, 9, 0},    {pk::kTotalCashCount, 4, 0},   {pk::kGiftFill, 9, 0},
      {pk::kGiftFill, -3, 0},         {pk::kTotalCash, -20, 0},      {pk::kTotalCash, 2147483600, shell::kCoinCeiling},
      {pk::kTotalKeys, 7, 3},         {pk::kLevelsCheckingMenu, 9, 0}, {pk::kLevelNumber, 40, 27},
      {pk::kLevelCompleteAds, 4, 0},  {pk::kPauseAds, 3, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.stored));
    Set(c.key, c.stored);
    // Taken before the first read. The second read finds the repaired value already stored and
    // must stay quiet, so the two reads together add exactly one line.
    const std::size_t lines = driver_.log().lines.size();
    EXPECT_EQ(shell::ReadShellInt(rt.prefs(), rt.log(), c.key), c.repaired);
    EXPECT_EQ(Get(c.key), c.repaired) << "written back";
    EXPECT_EQ(shell::ReadShellInt(rt.prefs(), rt.log(), c.key), c.repaired);
    ASSERT_EQ(driver_.log().lines.size(), lines + 1) << "one line";
    EXPECT_NE(driver_.log().lines.back().find(c.key), std::string::npos) << driver_.log().lines.back();
  }
  // Coins near the ceiling saturate instead of overflowing.
  EXPECT_EQ(shell::AddCoins(shell::kCoinCeiling - 10, 1000), shell::kCoinCeiling);
  // Spending more than the balance stops at 0 instead of giving -1400, so a sum from AddCoins
  // cannot be relied on to reveal an overdraft.
  EXPECT_EQ(shell::AddCoins(100, -1500), 0);

  // A selected character that is locked (or missing) is not worn: the first
  // unlocked one is.
  for (int i = 0; i < 4; ++i) Set(pk::DisableCharacterKey(i).c_str(), 0);
  Set(pk::kSelectedCharacter, 3);
  EXPECT_EQ(shell::ReadSelectedCharacter(rt.prefs(), rt.log(), 4), 0);
  EXPECT_EQ(Get(pk::kSelectedCharacter), 0);
  Set(pk::DisableCharacterKey(2).c_str(), 1);
  Set(pk::kSelectedCharacter, 2);
  EXPECT_EQ(shell::ReadSelectedCharacter(rt.prefs(), rt.log(), 4), 2);
  // Index 17 lies past the four characters passed in. The expected fallback is character 0, even
  // though character 2 has been unlocked by this point.
  Set(pk::kSelectedCharacter, 17);
  EXPECT_EQ(shell::ReadSelectedCharacter(rt.prefs(), rt.log(), 4), 0);
}

// With a stored cycle counter of 4 or a gift fill of 5 or 9 (both reachable
// by a kill between two writes of older builds) levels pay again and the gift
// opens again.
TEST_F(Shell, ACompletionAfterADamagedCounterPaysAndTheGiftStillOpens) {
  Set(pk::kTotalCash, 0);
  Set(pk::kTotalCashCount, 4);
  Set(pk::kGiftFill, 9);
  OpenLevel();
  rig.gm->Level_Complete();
  EXPECT_EQ(Get(pk::kTotalCash), 50);
  EXPECT_EQ(Get(pk::kTotalCashCount), 1);
  // Completing a level also advances the gift. The damaged fill of 9 is read as 0 and the
  // completion adds one step, which leaves 1.
  EXPECT_EQ(Get(pk::kGiftFill), 1);
  // A full gift never claimed (the game closed on it) opens again.
  Set(pk::kGiftFill, 5);
  OpenLevel();
  rig.gm->Level_Complete();
  // The first wait lets the completion run through its panel and the collect button, and the
  // second covers the pause of about one second between a full gift and its dialogue.
  StepSeconds(6.1);
  StepSeconds(1.2);
  EXPECT_TRUE(rig.shown("giftOpened"));
  rig.gm->ClaimGiftCoins(1);
  // The second claim finds the gift already emptied and pays nothing. The total is 50 from the
  // first completion, 70 from the second and 1000 once from the gift, so 1120. A double payment
  // would show as 2120.
  rig.gm->ClaimGiftCoins(1);
  EXPECT_EQ(Get(pk::kTotalCash), 50 + 70 + 1000);
  EXPECT_EQ(Get(pk::kGiftFill), 0);
}

// After the last level: the scene played, the level named and the counters
// agree and stop at the ladder's end.
TEST_F(Shell, TheLadderEndsAtTheLastLevel) {
  // Number 27 is the 28th and last level, and 27 + 2 = 29 makes it the highest open one. Finishing
  // it raises the completed value to the ladder's end, while the number stays at 27 because there
  // is no level to move on to.
  Set(pk::kLevelNumber, 27);
  Set(pk::kLevelCompleted, 29);
  OpenLevel("29");
  EXPECT_EQ(rig.text("caption"), "Level - 28");
  rig.gm->Level_Complete();
  EXPECT_EQ(Get(pk::kLevelNumber), 27);
  EXPECT_EQ(Get(pk::kLevelCompleted), shell::kLadderComplete);
  // Again: nothing passes the ladder.
  OpenLevel("29");
  EXPECT_EQ(rig.text("caption"), "Level - 28");
  rig.gm->Level_Complete();
  EXPECT_EQ(Get(pk::kLevelNumber), 27);
  EXPECT_EQ(Get(pk::kLevelCompleted), shell::kLadderComplete);
}

// Each reward is one transaction: every write it makes falls inside one
// batch, so a kill leaves the store before or after the whole reward (the
// cycle counter used to wrap in two writes, the gift emptied before it paid,
// the first key box spent the keys before any box paid).
TEST_F(Shell, EachRewardWritesAllItsKeysInOneBatch) {
  // Wraps a real store and passes each call through, sorting the integer writes by whether a batch
  // was open at the time. String writes are forwarded without being recorded. The wrapped store is
  // held by reference and has to outlive the wrapper.
  class CountingStore final : public PreferencesStore {
   public:
    explicit CountingStore(PreferencesStore& inner) : inner_(inner) {}
    int GetInt(std::string_view key) const override { return inner_.GetInt(key); }
    // Writes are recorded, not distinct keys, so a key written twice in one reward appears twice
    // and makes the size check fail.
    void SetInt(std::string_view key, int value) override {
      (depth_ > 0 ? inBatch : outside).push_back(std::string(key));
      inner_.SetInt(key, value);
    }
    std::string GetString(std::string_view key) const override { return inner_.GetString(key); }
    void SetString(std::string_view key, std::string_view value) override { inner_.SetString(key, value); }
    bool HasKey(std::string_view key) const override { return inner_.HasKey(key); }
    void BeginBatch() override {
      // Only the outermost batch counts. A reward that calls a helper with a batch of its own
      // still shows up as one, because the nested begin finds the depth above 0.
      if (depth_++ == 0) ++batches;
      inner_.BeginBatch();
    }
    bool EndBatch(bool keep) override {
      --depth_;
      return inner_.EndBatch(keep);
    }
    std::vector<std::string> inBatch, outside;
    int batches = 0;

   private:
    PreferencesStore& inner_;
    int depth_ = 0;
  };
  // One store is shared by the four cases, so their order matters. The completion lifts the gift
  // fill from 4 to 5, which makes the gift claimable in the next case, and the purchase draws on
  // the balance the others leave.
  auto memory = MakeMemoryPreferences();
  memory->SetInt(pk::kTotalCashCount, 3);
  memory->SetInt(pk::kLevelCompleted, 2);
  memory->SetInt(pk::kGiftFill, 4);
  memory->SetInt(pk::kTotalCash, 2000);
  struct Case {
    const char* what;
    std::function<void(PreferencesStore&)> run;
    std::size_t keys;
  };
  const Case cases[] = {
      {"completion", [&](PreferencesStore& p) { shell::CompleteLevel(p, rt.log()); }, 6},
      {"gift", [&](PreferencesStore& p) { EXPECT_GE(shell::ClaimGift(p, rt.log(), 1000), 0); }, 2},
      {"key box", [&](PreferencesStore& p) { shell::OpenKeyBox(p, rt.log(), 50); }, 2},
      {"purchase", [&](PreferencesStore& p) { EXPECT_TRUE(shell::BuyCharacter(p, rt.log(), 2, 1500)); }, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new wrapper for each case restarts the recorded writes and the batch count, while the
    // values in the store underneath carry on to the next case.
    CountingStore counting(*memory);
    c.run(counting);
    EXPECT_EQ(counting.batches, 1);
    EXPECT_EQ(counting.inBatch.size(), c.keys);
    // The streamed message is evaluated only when the check fails, that is, when outside has at
    // least one entry, so front() is not reached on an empty vector.
    EXPECT_TRUE(counting.outside.empty()) << counting.outside.front();
  }
  EXPECT_EQ(memory->GetInt(pk::kTotalCashCount), 0) << "the fourth step wrapped in the same batch";
  // Starting from 2000, the completion at counter 3 adds 110, the gift 1000 and the key box 50,
  // and the purchase takes 1500, which leaves 1660.
  EXPECT_EQ(memory->GetInt(pk::kTotalCash), 2000 + 110 + 1000 + 50 - 1500);
}

// ------------------------------------------------------------ next, retry, menu

TEST_F(Shell, EveryFourthNextPressGoesToTheShellMenu) {
  struct Case {
    int pressesBefore;
    std::string scene;
    int pressesAfter;
  };
  // A stored 9 is outside the count and reads as 0.
  for (const Case& c : {Case{0, "6", 1}, Case{2, "6", 3}, Case{3, "MenuManger", 0}, Case{9, "6", 1}}) {
    SCOPED_TRACE(c.pressesBefore);
    Set(pk::kLevelsCheckingMenu, c.pressesBefore);
    // The rate-us prompt opens at exactly 2, so a value of 5 keeps it out of the way and still
    // shows the press being counted as 6.
    Set(pk::kRateUs, 5);
    OpenLevel("5");
    rig.gm->Next_Level_btn();
    EXPECT_EQ(Get(pk::kLevelsCheckingMenu), c.pressesAfter);
    EXPECT_EQ(Get(pk::kRateUs), 6);
    EXPECT_TRUE(rig.shown("loading"));
    StepSeconds(1.6);
    EXPECT_EQ(Active(), "5");
    EXPECT_EQ(SecondsUntil(c.scene, 1.0) >= 0.0, true);
  }
}

TEST_F(Shell, NextFromTheLastLevelPaysFiftyAndLeadsToTheShellMenu) {
  Set(pk::kTotalCash, 100);
  Set(pk::kRateUs, 1);
  // With 3 stored, an ordinary next press would wrap this counter to 0. Finding 3 afterwards shows
  // that leaving the last level takes its own route, which counts neither menu presses nor rate-us
  // presses.
  Set(pk::kLevelsCheckingMenu, 3);
  OpenLevel("29");
  rig.gm->Next_Level_btn();
  EXPECT_EQ(Get(pk::kTotalCash), 150);
  EXPECT_EQ(Get(pk::kRateUs), 1);
  EXPECT_EQ(Get(pk::kLevelsCheckingMenu), 3);
  EXPECT_NEAR(SecondsUntil("MenuManger"), 1.7, 0.05) << "the ladder ends: no level 3 after level 28";
}

TEST_F(Shell, RetryReloadsTheLevelAndMenuLeadsToTheShellMenu) {
  OpenLevel("7");
  rig.gm->Puase_dialogue_On();
  rig.gm->Retry_btn();
  // Pausing had set the time scale to 0. Retry restores it immediately, before the reload is due,
  // so the level is not left frozen during the loading wait.
  EXPECT_EQ(rt.timeScale(), 1.0f);
  const int builds = levelBuilds;
  // The reload is enclosed between 2.6 s and 2.8 s. The build counter is read after the press, so
  // only a build caused by the retry can raise it.
  StepSeconds(2.6);
  EXPECT_EQ(levelBuilds, builds);
  StepSeconds(0.2);
  EXPECT_EQ(levelBuilds, builds + 1) << "the scene was built again";
  EXPECT_EQ(Active(), "7");

  Step();
  rig.gm->Puase_dialogue_On();
  EXPECT_TRUE(rt.audio().paused());
  rig.gm->Back_MainMenu_Btn();
  EXPECT_FALSE(rt.audio().paused());
  EXPECT_EQ(rt.timeScale(), 1.0f);
  EXPECT_NEAR(SecondsUntil("MenuManger"), 1.7, 0.1);
}

TEST_F(Shell, PauseFreezesCountsToThreeAndResumeRestores) {
  OpenLevel();
  rig.gm->Tap_Play_btn();
  // The pause counter runs through 1, 2, 0 and starts again, so the third pause wraps it and the
  // fourth is back at 1.
  const int expected[] = {1, 2, 0, 1};
  for (int e : expected) {
    rig.gm->Puase_dialogue_On();
    EXPECT_EQ(rt.timeScale(), 0.0f);
    EXPECT_TRUE(rig.shown("pause"));
    EXPECT_FALSE(rig.shown("hud"));
    EXPECT_EQ(Get(pk::kPauseAds), e);
    rig.gm->Puase_dialogue_oFF();
    EXPECT_EQ(rt.timeScale(), 1.0f);
    EXPECT_TRUE(rig.shown("hud"));
    EXPECT_FALSE(rt.audio().paused());
  }
  EXPECT_TRUE(Logged("rewarded"));
  EXPECT_TRUE(Logged("rewardedInter"));
}

TEST_F(Shell, TheContinueOfferFreezesPlayUntilItsReward) {
  OpenLevel();
  rig.gm->Tap_Play_btn();
  rig.gm->ShowContinuePanelWithVideo();
  StepSeconds(0.9);
  EXPECT_FALSE(rig.shown("continue"));
  StepSeconds(0.2);
  EXPECT_TRUE(rig.shown("continue"));
  EXPECT_EQ(rt.timeScale(), 0.0f);
  EXPECT_FALSE(rig.shown("hud"));
  // Granting the reward has to undo what the offer did: time runs again, the HUD returns and the
  // panel closes. If the time scale stayed at 0, play would remain stopped behind a visible HUD.
  rig.gm->ContinueReward();
  EXPECT_EQ(rt.timeScale(), 1.0f);
  EXPECT_TRUE(rig.shown("hud"));
  EXPECT_FALSE(rig.shown("continue"));
}

// ------------------------------------------------------------ rate-us

TEST_F(Shell, RateUsPromptOpensAtExactlyTwoAndItsButtonsSetTheCounter) {
  // The counter has to be stored before the level opens, since the prompt is decided as the level
  // starts. While it is up, the pre-play menu stays hidden until one of the buttons is pressed.
  Set(pk::kRateUs, 2);
  OpenLevel();
  EXPECT_TRUE(rig.shown("rateUs"));
  EXPECT_FALSE(rig.shown("prePlay"));
  rig.gm->Later_Button();
  EXPECT_EQ(Get(pk::kRateUs), 0);
  EXPECT_TRUE(rig.shown("prePlay"));
  EXPECT_FALSE(rig.shown("rateUs"));
  EXPECT_TRUE(browser.urls.empty());

  // Two plain next presses later it is back.
  Set(pk::kLevelsCheckingMenu, 0);
  for (int i = 0; i < 2; ++i) {
    rig.gm->Next_Level_btn();
    ASSERT_GT(SecondsUntil(std::to_string(6 + i)), 0.0);
  }
  // SecondsUntil returns as soon as the new scene is active. One more frame lets the new manager
  // start, and only then can the prompt be visible.
  Step();
  EXPECT_TRUE(rig.shown("rateUs"));
  rig.gm->RateusButton();
  EXPECT_EQ(Get(pk::kRateUs), 40);
  ASSERT_EQ(browser.urls.size(), 1u);
  EXPECT_EQ(browser.urls[0], shell::StorePage(rt));

  // Answered: the counter grows from 40 and the prompt never returns.
  for (int i = 0; i < 3; ++i) {
    // Resets the menu count before each press. Otherwise the fourth press in a row would lead to
    // the shell menu and the expected scenes 8, 9 and 10 would not all come up.
    Set(pk::kLevelsCheckingMenu, 0);
    rig.gm->Next_Level_btn();
    ASSERT_GT(SecondsUntil(std::to_string(8 + i)), 0.0);
    Step();
    EXPECT_FALSE(rig.shown("rateUs"));
  }
  EXPECT_EQ(Get(pk::kRateUs), 43);

  Set(pk::kRateUs, 2);
  OpenLevel();
  rig.gm->Thanks_Button();
  EXPECT_EQ(Get(pk::kRateUs), 40);
  // The thanks button stores 40 just as the rate button does, but opens no page, so the single
  // address recorded earlier is still the only one.
  EXPECT_EQ(browser.urls.size(), 1u);
}

TEST(RateUsStars, EachStarSetsAllEightObjects) {
  HeadlessDriver d;
  Scene& s = d.runtime().CreateScene("S");
  auto& stars = s.CreateObject("Stars").AddComponent<Rateus_Code_Tarvo>();
  // The order of this array is the order of the digits in the expected strings below. Moving an
  // entry here means rewriting each string to match.
  GameObject** fields[] = {&stars.Star1, &stars.Star2,   &stars.Star3, &stars.Star4,
                           &stars.Star5, &stars.Thanks, &stars.Rate_Us, &stars.Later};
  for (GameObject** f : fields) *f = &s.CreateObject("o");
  using Op = void (Rateus_Code_Tarvo::*)();
  // Four and five stars bring up the Rate_Us and Later objects, while one to three bring up Thanks
  // alone. The cases share one component and jump between high and low ratings, so each call must
  // switch objects off as well as on: Star_Three after Star_Five has to clear two stars and both
  // buttons.
  const struct {
    Op op;
    const char* shown;  // Star1..Star5, Thanks, Rate_Us, Later
  } cases[] = {
      {&Rateus_Code_Tarvo::Star_Five, "11111011"},  {&Rateus_Code_Tarvo::Star_Three, "11100100"},
      {&Rateus_Code_Tarvo::Star_one, "10000100"},   {&Rateus_Code_Tarvo::Star_Four, "11110011"},
      {&Rateus_Code_Tarvo::Star_Two, "11000100"},
  };
  for (const auto& c : cases) {
    (stars.*c.op)();
    std::string got;
    for (GameObject** f : fields) got += (*f)->activeSelf() ? '1' : '0';
    EXPECT_EQ(got, c.shown);
  }
}

// ------------------------------------------------------------ sound rules

TEST_F(Shell, ClickAndMusicSettingsDecideWhichButtonsAreHeard) {
  struct Case {
    int soundOn, musicOn;
    float clickVolume;  // after level start (the scene's is 0.6)
    bool musicMuted;
    bool ordinaryHeard, settingsHeard, tapHeard;
  };
  // Read by column, ordinary buttons are silent when the sound setting is 1, the play tap is
  // silent when the music setting is 1, and the settings buttons play in all rows. The click
  // volume depends on both settings: sound 1 with music 0 gives 0, sound 2 with music 0 gives 1,
  // and the other rows keep the scene's 0.6.
  const Case cases[] = {
      {1, 0, 0.0f, false, false, true, true},  // volume 0: nothing is heard
      {1, 1, 0.6f, true, false, true, false},  {1, 2, 0.6f, false, false, true, true},
      {2, 1, 0.6f, true, true, true, false},   {2, 0, 1.0f, false, true, true, true},
      {0, 0, 0.6f, false, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.soundOn * 10 + c.musicOn);
    Set(pk::kSoundOn, c.soundOn);
    Set(pk::kMusicOn, c.musicOn);
    OpenLevel();
    EXPECT_FLOAT_EQ(rig.click->volume, c.clickVolume);
    EXPECT_EQ(rig.music->mute, c.musicMuted);
    // A rise in the play count alone does not mean the click is audible, because the source may
    // have been started muted or at volume 0. All three conditions must hold after the press.
    auto heard = [&](auto press) {
      const int before = rig.click->playCount();
      press();
      return rig.click->playCount() > before && rig.click->volume > 0.0f && !rig.click->mute;
    };
    EXPECT_EQ(heard([&] { rig.gm->Tap_Play_btn(); }), c.tapHeard && c.clickVolume > 0.0f);
    EXPECT_EQ(heard([&] { rig.gm->pp_Btn_btn(); }), c.ordinaryHeard && c.clickVolume > 0.0f);
    EXPECT_EQ(heard([&] { rig.gm->Setting_Btn(); }), c.settingsHeard && c.clickVolume > 0.0f);
    EXPECT_EQ(heard([&] { rig.gm->settingtogameplaypanel(); }), c.settingsHeard && c.clickVolume > 0.0f);
  }
}

TEST_F(Shell, SoundAndMusicSwitchesStoreTheirSettings) {
  OpenLevel();
  // In both settings 1 stands for off and 2 for on, and the switch also mutes or unmutes the
  // source immediately instead of waiting for the next level.
  rig.gm->Sound_OFF();
  EXPECT_EQ(Get(pk::kSoundOn), 1);
  EXPECT_TRUE(rig.click->mute);
  rig.gm->pp_Btn_btn();  // the click rule unmutes and stays silent
  EXPECT_FALSE(rig.click->mute);
  rig.gm->Sound_On();
  EXPECT_EQ(Get(pk::kSoundOn), 2);
  rig.gm->Music_OFF();
  EXPECT_EQ(Get(pk::kMusicOn), 1);
  EXPECT_TRUE(rig.music->mute);
  rig.gm->Music_On();
  EXPECT_EQ(Get(pk::kMusicOn), 2);
  EXPECT_FALSE(rig.music->mute);
}

// ------------------------------------------------------------ the shop

struct ShopRig {
  Character_Selection* shop = nullptr;
  std::vector<GameObject*> looks, locks, markers;
  GameObject* noMoney = nullptr;
};

// Looks, locks and markers are parallel lists indexed by character. The shop is fully wired on
// return but has not run yet, so the caller sets the preferences beforehand and steps a frame
// before checking anything.
ShopRig BuildShop(Scene& s, int characters) {
  ShopRig r;
  GameObject& o = s.CreateObject("Shop");
  r.shop = &o.AddComponent<Character_Selection>();
  for (int i = 0; i < characters; ++i) {
    r.looks.push_back(&s.CreateObject("Ch" + std::to_string(i)));
    r.locks.push_back(&s.CreateObject("Lock" + std::to_string(i)));
    r.markers.push_back(&s.CreateObject("Mark" + std::to_string(i)));
    r.markers.back()->SetActive(false);
  }
  r.shop->Ch = r.looks;
  r.shop->Disable_Character = r.locks;
  r.shop->Selected_Character = r.markers;
  r.noMoney = &s.CreateObject("NoMoney");
  r.noMoney->SetActive(false);
  r.shop->NO_Money = r.noMoney;
  r.shop->T_Cash_Text_CH = &s.CreateObject("CashCh").AddComponent<Text>();
  r.shop->T_Cash_Text_Menu = &s.CreateObject("CashMenu").AddComponent<Text>();
  return r;
}

TEST_F(Shell, ShopStartUnlocksTheFirstCharacterAndShowsTheSelection) {
  Set(pk::DisableCharacterKey(3).c_str(), 1);
  Set(pk::kSelectedCharacter, 3);
  Set(pk::kTotalCash, 77);
  Scene& s = rt.CreateScene("Menu");
  ShopRig r = BuildShop(s, 6);
  Step();
  EXPECT_EQ(Get(pk::DisableCharacterKey(0).c_str()), 1);
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(r.looks[static_cast<std::size_t>(i)]->activeSelf(), i == 3);
    EXPECT_EQ(r.markers[static_cast<std::size_t>(i)]->activeSelf(), i == 3);
    // Locks are hidden for character 3, which was stored as unlocked, and for character 0, which
    // the shop opens itself on start.
    EXPECT_EQ(r.locks[static_cast<std::size_t>(i)]->activeSelf(), i != 0 && i != 3);
  }
  EXPECT_EQ(r.shop->T_Cash_Text_Menu->text, "77");
  Set(pk::kTotalCash, 1200);
  Step();
  EXPECT_EQ(r.shop->T_Cash_Text_CH->text, "1200") << "coins earned elsewhere show at once";
  r.shop->Select_Char(5);
  EXPECT_EQ(Get(pk::kSelectedCharacter), 5);
  EXPECT_TRUE(r.looks[5]->activeSelf());
  EXPECT_FALSE(r.looks[3]->activeSelf());
  EXPECT_TRUE(r.markers[5]->activeSelf());
  EXPECT_FALSE(r.markers[3]->activeSelf());
}

TEST_F(Shell, PurchasesNeedTheFullPrice) {
  struct Case {
    int balance;
    bool random;
    bool bought;
  };
  // 1500 is exactly the price and 1499 is one coin short, so the cases pin the limit for both ways
  // of buying. The balance ends at 0 or untouched, with nothing in between.
  for (const Case& c : {Case{1500, false, true}, Case{1500, true, true}, Case{1499, false, false},
                        Case{1499, true, false}}) {
    SCOPED_TRACE(c.balance + (c.random ? 10000 : 0));
    // Preferences outlive the case, so the characters bought in the previous one have to be locked
    // again for the unlocked count below to be right.
    for (int i = 1; i < 4; ++i) Set(pk::DisableCharacterKey(i).c_str(), 0);
    Set(pk::kTotalCash, c.balance);
    Scene& s = rt.CreateScene("Menu");
    ShopRig r = BuildShop(s, 4);
    Step();
    if (c.random)
      r.shop->BuyRandomCh();
    else
      r.shop->Buy(2);
    EXPECT_EQ(Get(pk::kTotalCash), c.bought ? 0 : c.balance);
    EXPECT_EQ(r.noMoney->activeSelf(), !c.bought);
    int unlocked = 0;
    for (int i = 1; i < 4; ++i) unlocked += Get(pk::DisableCharacterKey(i).c_str());
    EXPECT_EQ(unlocked, c.bought ? 1 : 0);
    if (c.bought && !c.random) {
      EXPECT_FALSE(r.locks[2]->activeSelf());
    }
    EXPECT_EQ(Get(pk::kSelectedCharacter), 0) << "buying does not select";
    // Takes this case's shop away before the next one is built, so that two shops do not run on
    // the same stored coins and locks.
    rt.Destroy(r.shop->gameObject());
    Step();
  }
}

TEST_F(Shell, RandomPurchasesNeverDrawAnUnlockedCharacterAndStopWhenAllAreOpen) {
  for (std::uint64_t seed : {1u, 2u, 3u, 4u}) {
    rt.random().Seed(seed);
    for (int i = 0; i < 6; ++i) Set(pk::DisableCharacterKey(i).c_str(), 0);
    Set(pk::kTotalCash, 100000);
    Scene& s = rt.CreateScene("Menu");
    ShopRig r = BuildShop(s, 6);
    Step();
    r.shop->Buy(2);
    std::set<int> drawn;
    // Of six characters, 0 is open from the start and 2 was just bought, which leaves 1, 3, 4 and
    // 5. Four draws must therefore give four different numbers and empty the pool. With the direct
    // purchase that makes five payments, so 7500 coins leave 92500.
    for (int i = 0; i < 4; ++i) {
      r.shop->BuyRandomCh();
      EXPECT_NE(r.shop->randomChNo, 2) << "bought directly before";
      EXPECT_TRUE(drawn.insert(r.shop->randomChNo).second) << "drawn twice";
    }
    EXPECT_EQ(Get(pk::kTotalCash), 100000 - 5 * 1500);
    r.shop->BuyRandomCh();  // everything is open now
    EXPECT_EQ(Get(pk::kTotalCash), 100000 - 5 * 1500);
    EXPECT_TRUE(r.shop->lockedCharacters.empty());
    rt.Destroy(r.shop->gameObject());
    Step();
  }
}

TEST_F(Shell, ASecondBuyPressOfTheSameCharacterChargesNothing) {
  Set(pk::kTotalCash, 4000);
  Set(pk::DisableCharacterKey(2).c_str(), 0);
  Scene& s = rt.CreateScene("Menu");
  ShopRig r = BuildShop(s, 4);
  Step();
  // The balance is large enough for two purchases, so lack of coins cannot be what stops the
  // second press. One charge leaves 2500, two would leave 1000.
  for (int i = 0; i < 3; ++i) r.shop->Buy(2);
  EXPECT_EQ(Get(pk::kTotalCash), 2500);
  EXPECT_EQ(Get(pk::DisableCharacterKey(2).c_str()), 1);
}

TEST_F(Shell, TheShopCoinRewardPaysAThousandAndClosesTheNoMoneyPanel) {
  Set(pk::kTotalCash, 20);
  Scene& s = rt.CreateScene("Menu");
  ShopRig r = BuildShop(s, 3);
  Step();
  r.shop->Buy(1);
  EXPECT_TRUE(r.noMoney->activeSelf());
  r.shop->VideoReward();
  EXPECT_EQ(Get(pk::kTotalCash), 1020);
  // The shop keeps its own copy of the balance. It has to follow the stored one after a reward, or
  // the next purchase could be judged on the old amount.
  EXPECT_EQ(r.shop->Total_Cash, 1020);
  EXPECT_FALSE(r.noMoney->activeSelf());
}

// ------------------------------------------------------------ key boxes

TEST_F(Shell, ThreeKeysOpenThreeBoxesThenTheRefillAndContinueComeUp) {
  Set(pk::kTotalCash, 0);
  Set(pk::kTotalKeys, 3);
  Scene& s = rt.CreateScene("Level");
  auto& panel = s.CreateObject("KeyReward").AddComponent<RewardWIthKeys>();
  std::vector<Text*> boxTexts;
  std::vector<GameObject*> lids;
  for (int i = 0; i < 3; ++i) {
    panel.keys.push_back(&s.CreateObject("key"));
    GameObject& box = s.CreateObject("box");
    // The panel is given only the box itself, so it has to find the text and the lid among the
    // box's children. Keep the child names and their order when changing this set-up.
    s.CreateObject("frame", "Untagged", &box.transform());
    boxTexts.push_back(&s.CreateObject("Text", "Untagged", &box.transform()).AddComponent<Text>());
    lids.push_back(&s.CreateObject("lid", "Untagged", &box.transform()));
    panel.allBoxes.push_back(&box);
    panel.allCoinAnimations.push_back(&box.AddComponent<CollectCoinsAnimation>());
  }
  panel.rewardVideoBtn = &s.CreateObject("refill");
  panel.continueBtn = &s.CreateObject("continue");
  panel.totalCashText = &s.CreateObject("cash").AddComponent<Text>();
  Step();
  EXPECT_FALSE(panel.rewardVideoBtn->activeSelf());
  EXPECT_FALSE(panel.continueBtn->activeSelf());

  int paid = 0;
  for (int b = 0; b < 3; ++b) {
    SCOPED_TRACE(b);
    panel.OpenBoxToGetReward(b);
    Step();
    // The stored count falls from 3 to 0 with the first box, though two more can still be opened.
    // From there on the panel keeps track of the remaining keys itself.
    EXPECT_EQ(Get(pk::kTotalKeys), 0);
    EXPECT_FALSE(panel.keys[static_cast<std::size_t>(2 - b)]->activeSelf()) << "keys are spent from the last";
    EXPECT_FALSE(lids[static_cast<std::size_t>(b)]->activeSelf());
    const int reward = std::stoi(boxTexts[static_cast<std::size_t>(b)]->text);
    EXPECT_TRUE(reward == 40 || reward == 50 || reward == 60) << reward;
    paid += reward;
    EXPECT_EQ(Get(pk::kTotalCash), paid) << "the key spent and the coins paid together";
    // The coins are stored on the press, but the displayed total lags behind. At 81 frames, about
    // 1.27 s, it still shows the old sum, and at 87 frames, about 1.36 s, the new one.
    StepSeconds(1.25);
    EXPECT_EQ(panel.totalCashText->text, std::to_string(paid - reward)) << "shown 1.3 s after the press";
    StepSeconds(0.1);
    EXPECT_EQ(panel.totalCashText->text, std::to_string(paid));
  }
  EXPECT_FALSE(panel.rewardVideoBtn->activeSelf());
  StepSeconds(1.0);
  EXPECT_TRUE(panel.rewardVideoBtn->activeSelf());
  EXPECT_FALSE(panel.continueBtn->activeSelf());
  StepSeconds(1.0);
  EXPECT_TRUE(panel.continueBtn->activeSelf());

  // No key left: nothing paid, the two buttons come again.
  panel.VideoReward();
  // This is the index of the last usable key and not a count: 2 stands for three keys, matching
  // the three icons that are lit again.
  EXPECT_EQ(panel.totalkeys, 2);
  for (GameObject* k : panel.keys) EXPECT_TRUE(k->activeSelf());
  EXPECT_FALSE(panel.continueBtn->activeSelf());
  for (int b = 0; b < 3; ++b) {
    EXPECT_TRUE(lids[static_cast<std::size_t>(b)]->activeSelf()) << "the boxes closed again";
    panel.OpenBoxToGetReward(b);
    StepSeconds(1.5);
  }
  // Three boxes pay at least 3 x 40 = 120 coins, so a gain above 119 is the tightest bound that
  // holds for any draw.
  EXPECT_GT(Get(pk::kTotalCash), paid + 119) << "three more boxes after the refill";
  paid = Get(pk::kTotalCash);
  StepSeconds(2.0);
  EXPECT_TRUE(panel.continueBtn->activeSelf());
  panel.OpenBoxToGetReward(0);
  StepSeconds(3.0);
  EXPECT_EQ(Get(pk::kTotalCash), paid) << "an open box pays nothing more";
}

// ------------------------------------------------------------ shell menu, levels, splash

struct MenuRig {
  MenuManager_Tarvo* menu = nullptr;
  LevelManager_Tarvo* levels = nullptr;
  std::vector<GameObject*> locks;
};

class ShellMenu : public Shell {
 protected:
  // Adds the two scenes that the level fixture lacks. The splash is told to load "ShellMenu", so
  // the two names have to agree. The builders refill menuRig and splashText on each load, which
  // makes earlier copies of those pointers outdated.
  ShellMenu() {
    rt.registry().Add("Splash", 0, [this](Scene& s) {
      auto& splash = s.CreateObject("Splash").AddComponent<Splash_Tarvo>();
      splash.sceneToLoad = "ShellMenu";
      splash.loadingValuText = &s.CreateObject("Percent").AddComponent<Text>();
      splashText = splash.loadingValuText;
    });
    rt.registry().Add("ShellMenu", 100, [this](Scene& s) {
      GameObject& o = s.CreateObject("Menu");
      o.SetActive(false);  // wired before its creation hooks run
      auto& m = o.AddComponent<MenuManager_Tarvo>();
      auto& l = o.AddComponent<LevelManager_Tarvo>();
      auto panel = [&](GameObject*& field, const char* name) {
        field = &s.CreateObject(name);
        field->SetActive(false);
      };
      panel(m.MainMenu_Pannel_Tarvo, "main");
      panel(m.Loading_pnl_Tarvo, "loading");
      panel(m.Privacy_Pan_Tarvo, "privacy");
      panel(m.Car_Selec_Pannel_Tarvo, "characters");
      panel(m.Mode_Pan_Tarvo, "mode");
      panel(m.Lvl_Select_Pannel_Tarvo, "levels");
      panel(m.Exit_Pan_Tarvo, "exit");
      m.sound_A_Source_Tarvo = &s.CreateObject("click").AddComponent<AudioSource>();
      m.sound_A_Source_Tarvo->clip = ClipOf(0.1f);
      m.Music_A_Source_Tarvo = &s.CreateObject("music").AddComponent<AudioSource>();
      for (int i = 0; i < 28; ++i) l.Unlock_Levels.push_back(&s.CreateObject("lock" + std::to_string(i)));
      panel(l.Loadings, "levelLoading");
      menuRig = MenuRig{&m, &l, l.Unlock_Levels};
      // Activating the object last lets both components run their start-up with all panels,
      // sources and locks already assigned.
      o.SetActive(true);
    });
  }
  MenuRig menuRig;
  Text* splashText = nullptr;
};

TEST_F(ShellMenu, PrivacyPanelOnFirstUseThenTheMainMenuAfterThreeSecondsOfRealTime) {
  ASSERT_TRUE(rt.LoadSceneNow("ShellMenu"));
  Step();
  MenuManager_Tarvo& m = *menuRig.menu;
  EXPECT_TRUE(m.Privacy_Pan_Tarvo->activeSelf());
  EXPECT_FALSE(m.MainMenu_Pannel_Tarvo->activeSelf());
  StepSeconds(5.0);
  EXPECT_FALSE(m.MainMenu_Pannel_Tarvo->activeSelf()) << "nothing moves until the policy is accepted";
  rt.SetTimeScale(0.0f);  // real time: a frozen game does not hold the menu
  m.Accept_Privacy();
  // Acceptance is remembered as the value 10. The second opening below finds it and goes straight
  // to the loading panel without showing the policy.
  EXPECT_EQ(Get(pk::kPrivacyPolicy), 10);
  EXPECT_FALSE(m.Privacy_Pan_Tarvo->activeSelf());
  EXPECT_TRUE(m.Loading_pnl_Tarvo->activeSelf());
  StepSeconds(2.9);
  EXPECT_FALSE(m.MainMenu_Pannel_Tarvo->activeSelf());
  StepSeconds(0.2);
  EXPECT_TRUE(m.MainMenu_Pannel_Tarvo->activeSelf());
  EXPECT_FALSE(m.Loading_pnl_Tarvo->activeSelf());
  rt.SetTimeScale(1.0f);

  ASSERT_TRUE(rt.LoadSceneNow("ShellMenu"));
  Step();
  EXPECT_FALSE(menuRig.menu->Privacy_Pan_Tarvo->activeSelf());
  EXPECT_TRUE(menuRig.menu->Loading_pnl_Tarvo->activeSelf());
  StepSeconds(3.1);
  EXPECT_TRUE(menuRig.menu->MainMenu_Pannel_Tarvo->activeSelf());
}

TEST_F(ShellMenu, PanelsStepThroughTheirLoadingWaits) {
  // Counts the policy as accepted, so the menu starts with its 3 s loading wait, and the 3.1 s
  // below are enough to reach the main panel.
  Set(pk::kPrivacyPolicy, 10);
  ASSERT_TRUE(rt.LoadSceneNow("ShellMenu"));
  StepSeconds(3.1);
  MenuManager_Tarvo& m = *menuRig.menu;
  // The trailing underscore keeps this type from hiding the fixture's Step method inside the test.
  struct Step_ {
    void (MenuManager_Tarvo::*op)();
    GameObject* next;
    double wait;
  };
  const int clicks = m.sound_A_Source_Tarvo->playCount();
  for (const Step_& s : {Step_{&MenuManager_Tarvo::Play_Btn, m.Car_Selec_Pannel_Tarvo, 2.7},
                         Step_{&MenuManager_Tarvo::Play_Btn_car, m.Mode_Pan_Tarvo, 3.0},
                         Step_{&MenuManager_Tarvo::modelevels, m.Lvl_Select_Pannel_Tarvo, 3.0}}) {
    (m.*s.op)();
    EXPECT_TRUE(m.Loading_pnl_Tarvo->activeSelf());
    // Checks 0.1 s before and 0.1 s after the nominal wait. Together with the active loading panel
    // this shows that the next panel is held back and not just slow to be noticed.
    StepSeconds(s.wait - 0.1);
    EXPECT_FALSE(s.next->activeSelf());
    StepSeconds(0.2);
    EXPECT_TRUE(s.next->activeSelf());
    EXPECT_FALSE(m.Loading_pnl_Tarvo->activeSelf());
  }
  EXPECT_EQ(m.sound_A_Source_Tarvo->playCount(), clicks + 3);
  m.BackLevel_Mode();
  EXPECT_TRUE(m.Mode_Pan_Tarvo->activeSelf());
  m.Mode_Levels();
  EXPECT_TRUE(m.Lvl_Select_Pannel_Tarvo->activeSelf());
  EXPECT_FALSE(m.Mode_Pan_Tarvo->activeSelf());
  // Going back to the mode panel and forward to the levels adds one click between them, not two.
  EXPECT_EQ(m.sound_A_Source_Tarvo->playCount(), clicks + 4);
  m.ExitButton();
  EXPECT_TRUE(m.Exit_Pan_Tarvo->activeSelf());
  m.ExitNO_Btn();
  EXPECT_TRUE(m.MainMenu_Pannel_Tarvo->activeSelf());
  EXPECT_FALSE(m.Exit_Pan_Tarvo->activeSelf());
  m.Sound_OFF();
  EXPECT_EQ(Get(pk::kSoundOn), 1);
  EXPECT_TRUE(m.sound_A_Source_Tarvo->mute);
  m.Music_OFF();
  EXPECT_TRUE(m.Music_A_Source_Tarvo->mute);
  EXPECT_EQ(Get(pk::kMusicOn), 0) << "the menu's music switch is not stored";
  m.pp_Btn();
  m.RateUs_Btn();
  m.MOreGames_Btn();
  EXPECT_EQ(browser.urls, (std::vector<std::string>{app.links().privacyPolicyPage,
                                                    shell::StorePage(rt),
                                                    app.links().developerPage}));
}

TEST_F(ShellMenu, LevelSelectionDefaultsLocksAndLoadsByBuildIndex) {
  ASSERT_TRUE(rt.LoadSceneNow("ShellMenu"));
  Step();
  EXPECT_EQ(Get(pk::kLevelNumber), 1);
  EXPECT_EQ(Get(pk::kLevelCompleted), 2);
  for (int i = 0; i < 28; ++i) EXPECT_EQ(menuRig.locks[static_cast<std::size_t>(i)]->activeSelf(), i != 0) << i;

  Set(pk::kLevelCompleted, 5);
  ASSERT_TRUE(rt.LoadSceneNow("ShellMenu"));
  Step();
  // With a completed value of 5 the first 5 - 1 = 4 levels are open, indices 0 to 3. The default
  // of 2 opened index 0 alone, by the same rule.
  for (int i = 0; i < 28; ++i) EXPECT_EQ(menuRig.locks[static_cast<std::size_t>(i)]->activeSelf(), i > 3) << i;
  EXPECT_TRUE(Logged("Level Completed == 5"));

  rt.SetTimeScale(0.0f);  // real-time waits
  menuRig.levels->SelectLevels(3);
  EXPECT_EQ(Get(pk::kLevelNumber), 3);
  EXPECT_TRUE(menuRig.levels->Loadings->activeSelf());
  // Level number 3 is loaded by build index 3 + 2 = 5, the same offset that separates the number
  // from the completed value. The time scale is 0 here, so the 3.5 s wait has to run on real time.
  EXPECT_NEAR(SecondsUntil("5"), 3.5, 0.05);
}

TEST_F(ShellMenu, TheSplashComesOverTheFirstMenuOfARunOnly) {
  Splash_Tarvo::isSplashLoaded(rt) = false;
  for (std::uint64_t seed = 1; seed <= 6; ++seed) {
    SCOPED_TRACE(seed);
    rt.random().Seed(seed);
    // The flag belongs to the whole run, so it is cleared for each seed. Otherwise the splash
    // would come up for the first seed only.
    Splash_Tarvo::isSplashLoaded(rt) = false;
    ASSERT_TRUE(rt.LoadSceneNow("ShellMenu"));
    Step(2);
    ASSERT_EQ(rt.loadedScenes().size(), 2u) << "the splash loads over the menu";
    EXPECT_TRUE(Splash_Tarvo::isSplashLoaded(rt));
    const struct {
      double at;
      // The percentage jumps are random, so each moment has a range and not a single value.
      // Running six seeds tries several draws against the same limits.
      int lo, hi;
    } checks[] = {{0.55, 10, 22}, {1.05, 50, 69}, {2.05, 85, 97}};
    double t = 0.0;
    for (const auto& c : checks) {
      StepSeconds(c.at - t);
      t = c.at;
      const std::string text = splashText->text;
      ASSERT_FALSE(text.empty());
      EXPECT_EQ(text.back(), '%');
      // std::stoi stops at the first character that is not a digit, so "57%" gives 57.
      const int v = std::stoi(text);
      EXPECT_GE(v, c.lo);
      EXPECT_LE(v, c.hi);
    }
    StepSeconds(2.7 - t);
    EXPECT_EQ(rt.loadedScenes().size(), 2u);
    StepSeconds(0.2);
    ASSERT_EQ(rt.loadedScenes().size(), 1u) << "2.8 s after its start the splash loads the menu alone";
    EXPECT_EQ(Active(), "ShellMenu");
    StepSeconds(3.0);
    EXPECT_EQ(rt.loadedScenes().size(), 1u) << "no splash on the second opening";
  }
}

// ------------------------------------------------------------ sharing

TEST(Sharing, AndroidSendsTheIntentTheDesktopCopiesTheInvitation) {
  struct AndroidApp final : Application {
    std::string identifier() const override { return "org.kickabout.game"; }
    std::string productName() const override { return "Kickabout"; }
    void Quit() override {}
    bool quitRequested() const override { return false; }
    bool isAndroid() const override { return android; }
    const LinkSettings& links() const override { return settings; }
    bool android = true;
    LinkSettings settings;
  } app;
  for (bool android : {true, false}) {
    HeadlessDriver d(1, kFrame);
    Runtime& rt = d.runtime();
    app.android = android;
    rt.SetApplication(&app);
    RecordingAndroidBridge bridge;
    rt.SetAndroidBridge(&bridge);
    Scene& s = rt.CreateScene("Level");
    auto& share = s.CreateObject("Share").AddComponent<Andriod_Sharing_Tarvo>();
    share.copiedMessage = &s.CreateObject("Copied");
    share.copiedMessage->SetActive(false);
    d.Step();
    EXPECT_EQ(share.subjectText(), "Hey,Please Install Kickabout and compete with me");
    EXPECT_EQ(share.bodyText(), LinkSettings{}.storePagePrefix + "org.kickabout.game");
    share.OnAndroid_TextSharing_Click();
    d.Step();
    if (android) {
      ASSERT_FALSE(bridge.calls.empty());
      EXPECT_NE(bridge.calls.front().find("android.content.Intent"), std::string::npos);
      bool chooser = false, started = false;
      // Apart from the first call, which must concern the intent, the calls are searched by
      // substring. Their order and exact wording are left open, and only the chooser with its
      // title and the start of the activity are required.
      for (const auto& c : bridge.calls) {
        chooser = chooser || (c.find("createChooser") != std::string::npos && c.find("Share Via") != std::string::npos);
        started = started || c.find("startActivity") != std::string::npos;
      }
      EXPECT_TRUE(chooser);
      EXPECT_TRUE(started);
      EXPECT_TRUE(rt.clipboard().text().empty());
    } else {
      EXPECT_TRUE(bridge.calls.empty());
      EXPECT_EQ(rt.clipboard().text(), share.subjectText() + "\n" + share.bodyText());
      EXPECT_TRUE(share.copiedMessage->activeSelf());
      d.Step(3 * kFps);
      EXPECT_FALSE(share.copiedMessage->activeSelf());
    }
  }
}

// ------------------------------------------------------------ coin burst

struct Burst {
  CollectCoinsAnimation* anim = nullptr;
  AudioSource* sound = nullptr;
  std::vector<GameObject*> coins;
};

// The coins are children of the burst object and rest at local position 0. The target at x 100 is
// far enough away for arrival and return to be told apart by position alone.
Burst MakeBurst(Scene& s, int count) {
  Burst b;
  GameObject& o = s.CreateObject("Burst");
  b.anim = &o.AddComponent<CollectCoinsAnimation>();
  b.sound = &o.AddComponent<AudioSource>();
  b.sound->clip = ClipOf(0.3f);
  b.anim->pointX = 100.0f;
  b.anim->pointY = 50.0f;
  for (int i = 0; i < count; ++i) {
    GameObject& coin = s.CreateObject("coin", "Untagged", &o.transform());
    coin.AddComponent<Image>();
    coin.SetActive(false);
    b.coins.push_back(&coin);
    b.anim->coins.push_back(&coin.transform());
  }
  return b;
}

TEST(CoinBurst, CoinsStartATenthApartAndResetOneSecondAfterTheLast) {
  HeadlessDriver d(1, kFrame);
  Scene& s = d.runtime().CreateScene("S");
  Burst b = MakeBurst(s, 10);
  d.Step();
  b.anim->PlayCoinAnimation();
  // The frame on which each coin shows, and on which they all go back to rest.
  std::vector<int> shownAt(10, -1);
  int resetAt = -1;
  for (int f = 1; f <= 3 * kFps && resetAt < 0; ++f) {
    d.Step();
    for (std::size_t i = 0; i < 10; ++i)
      if (shownAt[i] < 0 && b.coins[i]->activeSelf()) shownAt[i] = f;
    if (shownAt[9] > 0 && !b.coins[9]->activeSelf()) resetAt = f;
    // 32 frames after the last coin appears its movement is over, and the reset at about 64 frames
    // has not come yet. This is the window in which the end state can be measured: at the target,
    // half size and fully transparent.
    if (shownAt[9] > 0 && f == shownAt[9] + kFps / 2) {  // half a second on: the last coin's tweens are done
      const GameObject& last = *b.coins.back();
      EXPECT_NEAR(last.transform().localPosition().x, 100.0f, 1e-3f);
      EXPECT_NEAR(last.transform().localScale().x, 0.5f, 1e-3f);
      EXPECT_NEAR(last.GetComponent<Image>()->alpha(), 0.0f, 1e-3f);
    }
  }
  // Waits end on the first frame at or after their time: within one frame.
  const double tenth = 0.1 * kFps;
  // A tenth of a second is 6.4 frames, so a wait ends after 6 or 7 of them and the tolerance of
  // one frame covers both.
  EXPECT_NEAR(shownAt[0], 1 + tenth, 1.0);
  for (std::size_t i = 1; i < 10; ++i) EXPECT_NEAR(shownAt[i] - shownAt[i - 1], tenth, 1.0) << i;
  EXPECT_NEAR(resetAt - shownAt[9], kFps, 1.0);
  for (GameObject* c : b.coins) EXPECT_EQ(c->transform().localPosition(), Vec3(0.0f));
  // Positions are back at rest on the reset frame itself, but size and opacity are given 8 more
  // frames before they are checked.
  d.Step(8);
  EXPECT_NEAR(b.coins.back()->transform().localScale().x, 1.0f, 1e-3f);
  EXPECT_NEAR(b.coins.back()->GetComponent<Image>()->alpha(), 1.0f, 1e-3f);
  EXPECT_EQ(b.sound->playCount(), 9) << "every coin but the last plays the sound";
  EXPECT_FALSE(b.sound->isPlaying()) << "the last coin cuts it";
}

TEST(CoinBurst, OneCoinIsSilentAndAFrozenGameHoldsTheBurst) {
  HeadlessDriver d(1, kFrame);
  Runtime& rt = d.runtime();
  Scene& s = rt.CreateScene("S");
  Burst one = MakeBurst(s, 1);
  Burst three = MakeBurst(s, 3);
  d.Step();
  one.anim->PlayCoinAnimation();
  d.Step(2 * kFps);
  // A single coin is also the last coin, and the last one plays no sound, so the count stays at 0.
  EXPECT_EQ(one.sound->playCount(), 0);

  three.anim->PlayCoinAnimation();
  // 8 frames are 0.125 s, past the first tenth and before the second, so exactly one coin is up
  // when time is frozen.
  d.Step(8);  // the first coin is up
  ASSERT_TRUE(three.coins[0]->activeSelf());
  rt.SetTimeScale(0.0f);
  const Vec3 held = three.coins[0]->transform().localPosition();
  d.Step(kFps);
  EXPECT_EQ(three.coins[0]->transform().localPosition(), held);
  EXPECT_FALSE(three.coins[1]->activeSelf());
  rt.SetTimeScale(1.0f);
  // Integer division gives 12 frames, about 0.19 s. That is more than the rest of the second
  // coin's wait, which picks up where the freeze stopped it.
  d.Step(kFps / 5);
  EXPECT_TRUE(three.coins[1]->activeSelf());
}

}  // namespace
}  // namespace kb
