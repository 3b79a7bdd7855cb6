// The challenge levels on the match runtime: each is won by the autopilot and
// lost with the stick left alone; the HUD line, key pickups, the continue
// offer; a new player's walk from the football main menu through the ladder
// and back; and `simulate --level` walking the ladder through a file.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "content/levels.hpp"
#include "content/scenes.hpp"
#include "content/shell_scenes.hpp"
#include "game_base/pref_keys.hpp"
#include "match/Sphere.hpp"
#include "platform/driver.hpp"
#include "platform/find_by_name.hpp"
#include "platform/ui_navigation.hpp"
#include "platform/audio.hpp"
#include "platform/ui.hpp"
#include "platform/render.hpp"
#include "platform/text_metrics.hpp"
#include "presentation/GameSoundManager.hpp"
#include "shell/Game_Manager_Tarvo.hpp"
#include "shell/LevelChallenge.hpp"
#include "shell/Splash_Tarvo.hpp"
#include "sim/autopilot.hpp"
#include "sim/level_run.hpp"
#include "sim/simulate.hpp"

namespace kb {
namespace {

namespace pk = prefkeys;
namespace lui = content::levelui;

// ------------------------------------------------------------ every level

class EveryLevel : public ::testing::TestWithParam<int> {};

TEST_P(EveryLevel, TheAutopilotWinsItOnSomeSeedAndAnIdleStickLosesIt) {
  const int level = GetParam();
  bool won = false;
  std::ostringstream tried;
  for (std::uint64_t seed = 1; seed <= 8 && !won; ++seed) {
    auto prefs = MakeMemoryPreferences();
    const sim::LevelRunReport r = sim::PlayLevel(level, seed, *prefs);
    tried << " " << seed << ":" << r.why;
    if (!r.complete) continue;
    won = true;
    // The last level's index stays on it: the ladder has no level after it.
    EXPECT_EQ(r.levelNumber[1], std::min(level + 1, content::kLevelCount - 1));
    // The first completion credits 50; next from the last level 50 more.
    EXPECT_EQ(r.coins[1], level == content::kLevelCount - 1 ? 100 : 50);
    EXPECT_EQ(r.giftFill[1], 1);
    EXPECT_FALSE(r.nextScene.empty());
  }
  EXPECT_TRUE(won) << "level " << level + 1 << " was never won:" << tried.str();

  auto prefs = MakeMemoryPreferences();
  const sim::LevelRunReport idle = sim::PlayLevel(level, 1, *prefs, sim::LevelPilot::Idle, /*retries=*/0);
  EXPECT_FALSE(idle.complete) << "level " << level + 1 << " won with the stick left alone";
  EXPECT_EQ(idle.nextScene, content::kShellMenuScene) << "failed, then the menu";
  EXPECT_EQ(idle.coins[1], 0);
  // Back in the shell menu, a stored level index 0 reads as "never set" and
  // becomes 1, as on a first run.
  EXPECT_EQ(idle.levelNumber[1], level == 0 ? 1 : level);
}

INSTANTIATE_TEST_SUITE_P(Ladder, EveryLevel, ::testing::Range(0, content::kLevelCount));

TEST(Ladder, KindsRiseInDifficultyAndKeysComeEveryFewLevels) {
  const auto& levels = content::Levels();
  ASSERT_EQ(static_cast<int>(levels.size()), 28);
  std::set<ChallengeKind> kinds;
  int keys = 0, sinceKeyPanel = 0, longestWithoutPanel = 0;
  for (const content::LevelDesign& l : levels) {
    kinds.insert(l.rules.kind);
    keys += static_cast<int>(l.keys.size());
    ++sinceKeyPanel;
    if (keys >= 3) keys -= 3, longestWithoutPanel = std::max(longestWithoutPanel, sinceKeyPanel), sinceKeyPanel = 0;
  }
  EXPECT_GE(kinds.size(), 5u);
  EXPECT_LE(longestWithoutPanel, 7) << "three keys every few levels";
  // Within each kind, later levels give no more time.
  std::map<ChallengeKind, float> lastTime;
  for (const content::LevelDesign& l : levels) {
    if (l.rules.kind == ChallengeKind::Passing || l.rules.kind == ChallengeKind::Slalom) continue;  // longer tasks
    auto it = lastTime.find(l.rules.kind);
    if (it != lastTime.end()) {
      EXPECT_LE(l.rules.timeLimit, it->second + 0.01f) << l.rules.goalText;
    }
    lastTime[l.rules.kind] = l.rules.timeLimit;
  }
}

// No two levels play alike, every key lies where the task takes the
// footballer, and "win the ball" depends on the seed. (Levels 16 and 27 used
// to play exactly as 10 and 21: their extra defender never reached play; the
// keys of 21 and 27 were never picked up; win-the-ball ended on the same
// frame on every seed.)
TEST(Ladder, LevelsPlayApartKeysLieOnTheRouteAndWinTheBallVariesWithTheSeed) {
  constexpr int kSeeds = 4;
  std::map<std::vector<long long>, int> playedAs;
  for (int level = 0; level < content::kLevelCount; ++level) {
    SCOPED_TRACE(level + 1);
    std::vector<long long> play;
    std::set<long long> frames;
    int keys = 0;
    for (int seed = 1; seed <= kSeeds; ++seed) {
      auto prefs = MakeMemoryPreferences();
      prefs->SetInt(pk::kLevelCompleted, content::kLevelCount + 1);
      const sim::LevelRunReport r = sim::PlayLevel(level, static_cast<std::uint64_t>(seed), *prefs, sim::LevelPilot::Autopilot, 0);
      play.push_back(r.complete ? r.frames : -r.frames);
      frames.insert(r.frames);
      keys += r.keys[1];
    }
    const auto [it, fresh] = playedAs.emplace(play, level);
    EXPECT_TRUE(fresh) << "plays exactly as level " << it->second + 1;
    const content::LevelDesign& design = content::Levels()[static_cast<std::size_t>(level)];
    if (!design.keys.empty()) {
      EXPECT_GE(keys, kSeeds / 2) << "its key is off the route";
    }
    if (design.rules.kind == ChallengeKind::WinTheBall) {
      EXPECT_GT(frames.size(), 1u) << "the same on every seed";
    }
  }
}

// Free kicks give a few strikes (fewer up the ladder) from further out over
// bigger walls; a miss with strikes left sends the ball back to the spot.
TEST(Ladder, FreeKicksGiveSeveralStrikesAndGetHarder) {
  const content::LevelDesign* last = nullptr;
  for (const content::LevelDesign& l : content::Levels()) {
    if (l.rules.kind != ChallengeKind::FreeKick) continue;
    EXPECT_GE(l.rules.attempts, 1);
    if (last) {
      EXPECT_LE(l.rules.attempts, last->rules.attempts);
      EXPECT_GE(l.wall, last->wall);
      EXPECT_LE(l.start.z, last->start.z + 0.01f) << "no nearer the goal than the one before";
    }
    last = &l;
  }
  ASSERT_NE(last, nullptr);
  EXPECT_GE(content::Levels()[5].rules.attempts, 3) << "the first free kick gives three";
}

// ------------------------------------------------------------ one level up close

class LevelScene : public ::testing::Test {
 protected:
  LevelScene() : driver_(3), rt(driver_.runtime()) {
    rt.SetAdvertising(&ads);
    content::InstallGame(rt);
  }
  void Open(int level) {
    rt.prefs().SetInt(pk::kLevelNumber, level);
    ASSERT_TRUE(rt.LoadSceneNow(content::LevelSceneName(level)));
    driver_.Step();
    challenge = rt.FindObjectOfType<LevelChallenge>();
    ASSERT_NE(challenge, nullptr);
  }
  Button* Shown(const std::string& name) {
    GameObject* o = FindObjectByName(rt, name);
    return o ? o->GetComponent<Button>() : nullptr;
  }
  std::string TextOf(const std::string& name) {
    GameObject* o = FindObjectByName(rt, name);
    Text* t = o ? o->GetComponent<Text>() : nullptr;
    return t ? t->text : "<none>";
  }
  void Seconds(double s) { driver_.Step(static_cast<int>(s * 60.0)); }
  // Taps to play and waits until the footballer has the stick.
  void PlayUntilControlled() {
    Shown(lui::kTapToPlay)->Click();
    ASSERT_TRUE(driver_.StepUntil([&] { return challenge->ball->inputPlayer == challenge->footballer; }, 3 * 60));
    driver_.Step();
  }

  HeadlessDriver driver_;
  Runtime& rt;
  RecordingAdvertising ads;
  LevelChallenge* challenge = nullptr;
};

TEST_F(LevelScene, PlayWaitsForTheTapAndTheHudShowsEverythingInTwoLines) {
  rt.prefs().SetInt(pk::kTotalCash, 420);
  rt.prefs().SetInt(pk::kTotalKeys, 2);
  Open(9);
  Seconds(3.0);
  EXPECT_EQ(challenge->phase, LevelChallenge::Phase::Waiting);
  EXPECT_FLOAT_EQ(challenge->timeLeft, challenge->rules.timeLimit) << "no clock before the tap";
  ASSERT_NE(Shown(lui::kTapToPlay), nullptr);
  Shown(lui::kTapToPlay)->Click();
  Seconds(1.5);
  EXPECT_EQ(challenge->phase, LevelChallenge::Phase::Playing);
  EXPECT_EQ(TextOf("HudCaption"), "Level - 10");
  EXPECT_EQ(TextOf("HudCoins"), "420");
  EXPECT_NE(FindObjectByName(rt, "HudKey1"), nullptr);
  EXPECT_EQ(FindObjectByName(rt, "HudKey2"), nullptr) << "two keys held";
  EXPECT_EQ(TextOf("HudTime"), "0:39");
  EXPECT_EQ(TextOf("HudTask"), "Passes 0/2, then score");
  // The figures sit side by side in the bar's first line, the task on the
  // line under them, so it fits a phone held upright too.
  const auto rect = [&](const char* name) {
    return FindObjectByName(rt, name)->GetComponent<UiRect>()->ScreenRect(rt.screenSize());
  };
  const Rect caption = rect("HudCaption");
  for (const char* piece : {"HudCoins", "HudTime"}) EXPECT_NEAR(rect(piece).y, caption.y, 0.5f) << piece;
  EXPECT_GE(rect("HudTask").y, caption.y + caption.height);
  const Rect bar = rect("HudBar");
  EXPECT_LE(rect("HudTask").y + rect("HudTask").height, bar.y + bar.height);
}

TEST_F(LevelScene, ThePauseKeyPausesAndResumesPlayOnly) {
  Open(0);
  auto pressP = [&] {
    rt.input().SetKey(Key::P, true);
    driver_.Step();
    rt.input().SetKey(Key::P, false);
    driver_.Step();
  };
  pressP();
  EXPECT_EQ(FindObjectByName(rt, "PausePanel"), nullptr) << "nothing to pause before the tap";
  Shown(lui::kTapToPlay)->Click();
  pressP();
  EXPECT_NE(FindObjectByName(rt, "PausePanel"), nullptr);
  EXPECT_EQ(rt.timeScale(), 0.0f);
  pressP();
  EXPECT_EQ(FindObjectByName(rt, "PausePanel"), nullptr);
  EXPECT_EQ(rt.timeScale(), 1.0f);
}

TEST_F(LevelScene, MenuKeysNeverPressTheHudAndEscapeLeavesItsPanels) {
  Open(0);
  Shown(lui::kTapToPlay)->Click();
  driver_.Step();
  const std::uint64_t levelObject = rt.FindObjectOfType<LevelChallenge>()->gameObject().id();
  // Space is Pass in play and Enter the menu press: neither may reach the HUD's
  // Retry, Settings or Pause (Space used to restart the level).
  for (Key k : {Key::Right, Key::Down, Key::Space, Key::Submit, Key::Tab, Key::Space}) {
    rt.input().SetKey(k, true);
    driver_.Step();
    rt.input().SetKey(k, false);
    driver_.Step();
  }
  ASSERT_NE(rt.FindObjectOfType<LevelChallenge>(), nullptr);
  EXPECT_EQ(rt.FindObjectOfType<LevelChallenge>()->gameObject().id(), levelObject) << "the level was loaded again";
  EXPECT_EQ(FindObjectByName(rt, "PausePanel"), nullptr);
  EXPECT_EQ(rt.timeScale(), 1.0f);
  // The pause panel's Resume is its way back.
  rt.input().SetKey(Key::P, true);
  driver_.Step();
  rt.input().SetKey(Key::P, false);
  driver_.Step();
  ASSERT_NE(FindObjectByName(rt, "PausePanel"), nullptr);
  rt.input().SetKey(Key::Escape, true);
  driver_.Step();
  rt.input().SetKey(Key::Escape, false);
  driver_.Step();
  EXPECT_EQ(FindObjectByName(rt, "PausePanel"), nullptr);
  EXPECT_EQ(rt.timeScale(), 1.0f);
}

// Escape (the pad's B) pauses a level as P does; on the pause panel it
// resumes. The HUD's Retry, Settings and Pause are Tab stops: Enter presses
// them, Space stays the pass.
TEST_F(LevelScene, EscapePausesAndTheHudButtonsAreReachedByTab) {
  Open(0);
  Shown(lui::kTapToPlay)->Click();
  driver_.Step();
  const auto press = [&](std::initializer_list<Key> held) {
    for (Key k : held) rt.input().SetKey(k, true);
    driver_.Step();
    for (Key k : held) rt.input().SetKey(k, false);
    driver_.Step();
  };
  press({Key::Escape});
  ASSERT_NE(FindObjectByName(rt, "PausePanel"), nullptr);
  EXPECT_EQ(rt.timeScale(), 0.0f);
  press({Key::Escape});
  EXPECT_EQ(FindObjectByName(rt, "PausePanel"), nullptr);
  EXPECT_EQ(rt.timeScale(), 1.0f);

  const auto focused = [&] {
    const Component* c = rt.navigation().focused(rt);
    return c ? c->gameObject().name : std::string();
  };
  EXPECT_EQ(focused(), "") << "play has no focus";
  std::string seen;
  for (int i = 0; i < 3; ++i) {
    press({Key::Tab});
    seen += focused() + " ";
  }
  EXPECT_EQ(seen, "HudRetry HudSettings HudPause ");
  press({Key::Space, Key::Submit});
  EXPECT_EQ(FindObjectByName(rt, "PausePanel"), nullptr) << "Space is the pass";
  press({Key::Return, Key::Submit});
  EXPECT_NE(FindObjectByName(rt, "PausePanel"), nullptr);
}

// The settings hold the level (5 s inside used to cost 6 s of its clock) and
// closing them puts back exactly what they covered: the HUD over play, the
// pause dialogue over a pause. Time that ran out before they opened still
// ends the level once they close, and the HUD never comes back over the
// failed panel.
TEST_F(LevelScene, SettingsHoldTheLevelAndCloseOntoWhatTheyCovered) {
  Open(0);
  Shown(lui::kTapToPlay)->Click();
  Seconds(1.0);
  const float before = challenge->timeLeft;
  ASSERT_NE(Shown("HudSettings"), nullptr);
  Shown("HudSettings")->Click();
  EXPECT_EQ(rt.timeScale(), 0.0f);
  EXPECT_EQ(FindObjectByName(rt, "Hud"), nullptr);
  Seconds(5.0);
  EXPECT_FLOAT_EQ(challenge->timeLeft, before);
  Shown("SettingsClose")->Click();
  EXPECT_EQ(rt.timeScale(), 1.0f);
  EXPECT_NE(FindObjectByName(rt, "Hud"), nullptr);

  // From the pause dialogue, back to it, still paused.
  Shown("HudPause")->Click();
  ASSERT_NE(Shown("PauseSettings"), nullptr);
  Shown("PauseSettings")->Click();
  EXPECT_EQ(FindObjectByName(rt, "PausePanel"), nullptr);
  EXPECT_NE(FindObjectByName(rt, "SettingsPanel"), nullptr);
  Seconds(1.0);
  Shown("SettingsClose")->Click();
  EXPECT_NE(FindObjectByName(rt, "PausePanel"), nullptr);
  EXPECT_EQ(FindObjectByName(rt, "Hud"), nullptr);
  EXPECT_EQ(rt.timeScale(), 0.0f);
  Shown("PauseResume")->Click();

  // The clock nearly out when the settings open: it runs out after they close.
  challenge->timeLeft = 0.3f;
  Shown("HudSettings")->Click();
  Seconds(5.0);
  EXPECT_EQ(challenge->phase, LevelChallenge::Phase::Playing);
  Shown("SettingsClose")->Click();
  ASSERT_TRUE(driver_.StepUntil([&] { return Shown(lui::kRetry) != nullptr; }, 5 * 60));
  EXPECT_EQ(FindObjectByName(rt, "Hud"), nullptr) << "the failed panel stays on top";
}

// Enter on a key box opens it, and the focus moves on to the next closed box:
// three Enters open three boxes (Right, Enter used to open box 1 again).
TEST_F(LevelScene, KeyBoxesOpenOnceEachAndTheFocusMovesOnToTheNextClosedBox) {
  rt.prefs().SetInt(pk::kTotalKeys, 3);
  Open(0);
  Shown(lui::kTapToPlay)->Click();
  driver_.Step();
  const int coins = rt.prefs().GetInt(pk::kTotalCash);
  rt.FindObjectOfType<Game_Manager_Tarvo>()->Level_Complete();
  const std::string box = lui::kKeyBoxPrefix;
  ASSERT_TRUE(driver_.StepUntil([&] { return Shown(box + "0") != nullptr; }, 5 * 60));
  driver_.Step();
  const auto focused = [&] {
    const Component* c = rt.navigation().focused(rt);
    return c ? c->gameObject().name : std::string();
  };
  const auto enter = [&] {
    rt.input().SetKey(Key::Submit, true);
    driver_.Step();
    rt.input().SetKey(Key::Submit, false);
    Seconds(1.5);
  };
  EXPECT_EQ(focused(), box + "0");
  enter();
  EXPECT_EQ(focused(), box + "1");
  rt.input().SetKey(Key::Right, true);
  driver_.Step();
  rt.input().SetKey(Key::Right, false);
  driver_.Step();
  EXPECT_EQ(focused(), box + "2") << "Right passes no open box";
  enter();
  EXPECT_EQ(focused(), box + "1") << "the one closed box left";
  enter();
  const int paid = rt.prefs().GetInt(pk::kTotalCash) - coins;
  EXPECT_GE(paid, 50 + 3 * 40);
  EXPECT_LE(paid, 50 + 3 * 60) << "three boxes and the level's reward";
}

TEST_F(LevelScene, TheFootballerPicksUpTheKeyOnTheRoute) {
  sim::Autopilot pilot(1);
  pilot.FollowChallenges(true);
  rt.AddInputSource(&pilot);
  Open(1);
  Shown(lui::kTapToPlay);
  driver_.Step(31);
  Shown(lui::kTapToPlay)->Click();
  ASSERT_TRUE(driver_.StepUntil([&] { return rt.prefs().GetInt(pk::kTotalKeys) == 1; }, 20 * 60));
  EXPECT_EQ(FindObjectByName(rt, "Key0"), nullptr) << "the key hides itself";
  EXPECT_NE(FindObjectByName(rt, "HudKey0"), nullptr);
  rt.RemoveInputSource(&pilot);
}

TEST_F(LevelScene, AFirstFailureOffersTheContinueVideoThenPlayGoesOn) {
  ads.rewardedReady = true;
  Open(7);  // win the ball: offers the continue
  ASSERT_TRUE(challenge->rules.offersContinue);
  Shown(lui::kTapToPlay)->Click();
  ASSERT_TRUE(driver_.StepUntil([&] { return Shown(lui::kContinueVideo) != nullptr; }, 40 * 60));
  EXPECT_EQ(rt.timeScale(), 0.0f);
  const std::string firstEnd = ToString(challenge->end);
  Shown(lui::kContinueVideo)->Click();
  EXPECT_EQ(ads.calls.back(), "ShowRewardedVideo");
  EXPECT_EQ(rt.timeScale(), 1.0f);
  EXPECT_EQ(challenge->phase, LevelChallenge::Phase::Playing);
  EXPECT_GE(challenge->timeLeft, LevelChallenge::kMinimumContinueTime);
  // Left alone again: this time the level is failed.
  ASSERT_TRUE(driver_.StepUntil([&] { return Shown(lui::kRetry) != nullptr; }, 40 * 60)) << firstEnd;
  EXPECT_EQ(Shown(lui::kContinueVideo), nullptr);
}

TEST_F(LevelScene, AMissedFreeKickWithStrikesLeftGoesBackToTheSpot) {
  Open(5);
  ASSERT_EQ(challenge->rules.kind, ChallengeKind::FreeKick);
  ASSERT_EQ(challenge->rules.attempts, 3);
  Shown(lui::kTapToPlay)->Click();
  Seconds(0.5);
  EXPECT_EQ(TextOf("HudTask"), "Free kick 1/3: over the wall");
  auto* ball = rt.FindObjectOfType<Sphere>();
  for (int strike = 1; strike <= 3; ++strike) {
    SCOPED_TRACE(strike);
    ASSERT_TRUE(driver_.StepUntil([&] { return challenge->playing(); }, 3 * 60));
    // Struck wide, out of play: that strike is spent.
    ball->owner = nullptr;
    ball->transform().SetPosition({30.0f, 0.2f, 25.0f});
    driver_.Step(2);
    if (strike < 3) {
      EXPECT_EQ(challenge->phase, LevelChallenge::Phase::Resetting);
      EXPECT_EQ(challenge->attemptsUsed, strike);
    }
  }
  EXPECT_EQ(challenge->phase, LevelChallenge::Phase::Lost) << "the third miss loses";
}

// ------------------------------------------------------------ the controls a person has
//
// Levels are played with eight arrow-key directions or a thumb on a touch
// stick. Each fault below was met by a person at the keys.

Vec3 FlatOf(Vec3 v) { return {v.x, 0.0f, v.z}; }

// The camera looks down the pitch, so two diagonals of the arrow keys lie
// more than a right angle apart on the grass: a zig-zag between them used
// to turn around at every change and knock the ball away.
TEST_F(LevelScene, AZigZagOnTheArrowKeysDiagonalsKeepsTheBallAtTheFeet) {
  Open(1);  // the first slalom
  PlayUntilControlled();
  GameObject* me = challenge->footballer;
  float furthest = 0.0f;
  for (int leg = 0; leg < 6; ++leg) {
    rt.input().SetAxis("Horizontal", leg % 2 == 0 ? 1.0f : -1.0f);
    rt.input().SetAxis("Vertical", 1.0f);
    for (int frame = 0; frame < 20; ++frame) {
      driver_.Step();
      furthest = std::max(furthest, Length(FlatOf(challenge->ball->transform().position() - me->transform().position())));
    }
  }
  EXPECT_EQ(challenge->ball->owner, me);
  EXPECT_LT(furthest, 1.0f) << "the ball left the feet";
  EXPECT_GT(me->transform().position().z, challenge->rules.gates.empty() ? 0.0f : -4.0f) << "it went on upfield";
}

// A level's shot charges while Shoot is held, the HUD's power bar filling,
// and goes on letting go: the longer the hold, the harder (the shot used to
// leave at once at one speed, whatever the hold, and the HUD showed nothing).
TEST_F(LevelScene, AHeldShotFillsTheHudPowerBarAndStrikesHarderForALongerHold) {
  float speeds[2] = {0.0f, 0.0f};
  const double holds[2] = {0.15, 0.5};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(holds[i]);
    Open(0);
    PlayUntilControlled();
    GameObject* bar = FindObjectByName(rt, lui::kShotPowerBar);
    ASSERT_NE(bar, nullptr);
    const Image* power = bar->GetComponent<Image>();
    EXPECT_EQ(power->fillAmount, 0.0f);
    rt.input().SetKey(Key::LeftControl, true);
    Seconds(holds[i]);
    EXPECT_EQ(challenge->ball->owner, challenge->footballer) << "still charging";
    EXPECT_NEAR(power->fillAmount, holds[i] / 0.75, 0.05);
    rt.input().SetKey(Key::LeftControl, false);
    ASSERT_TRUE(driver_.StepUntil([&] { return challenge->ball->owner == nullptr; }, 60));
    driver_.Step();
    speeds[i] = Length(FlatOf(challenge->ball->GetComponent<Rigidbody>()->velocity()));
    Seconds(0.5);
    EXPECT_EQ(power->fillAmount, 0.0f) << "empty again once the ball has gone";
  }
  EXPECT_GT(speeds[1], speeds[0] + 2.0f);
}

// Straight at the goal from in front of it, the only direction the keys give
// aims at the keeper; the shot now goes for a corner, inside the post.
TEST_F(LevelScene, AShotStraightOnGoalGoesForACornerInsideThePost) {
  Open(0);
  PlayUntilControlled();
  rt.input().SetAxis("Vertical", 1.0f);
  rt.input().SetKey(Key::LeftControl, true);
  Seconds(0.3);
  rt.input().SetAxis("Vertical", 0.0f);
  rt.input().SetKey(Key::LeftControl, false);
  Sphere* ball = challenge->ball;
  ASSERT_TRUE(driver_.StepUntil([&] { return ball->transform().position().z > challenge->halfLength - 3.0f; }, 3 * 60));
  const float x = ball->transform().position().x;
  EXPECT_GT(std::fabs(x), 1.5f) << "at the keeper";
  EXPECT_LT(std::fabs(x), challenge->goalHalfWidth) << "wide";
}

// A pass goes to the team-mate roughly in front, not only down a narrow lane
// a stick of eight directions seldom lines up.
TEST_F(LevelScene, APassFindsTheTeamMateRoughlyInFront) {
  Open(4);  // one pass, to a team-mate 11 ahead
  PlayUntilControlled();
  GameObject* mate = FindObjectByName(rt, "Mate0");
  ASSERT_NE(mate, nullptr);
  // A push about 30 degrees off the team-mate: outside the lane's 5 units
  // to the side at his distance.
  rt.input().SetAxis("Horizontal", 0.5f);
  rt.input().SetAxis("Vertical", 1.0f);
  driver_.Step();
  rt.input().SetAxis("Horizontal", 0.0f);
  rt.input().SetAxis("Vertical", 0.0f);
  rt.input().SetKey(Key::Space, true);
  ASSERT_TRUE(driver_.StepUntil([&] { return challenge->ball->owner == nullptr; }, 60));
  rt.input().SetKey(Key::Space, false);
  EXPECT_EQ(challenge->ball->inputPlayer, mate) << "the stick follows the ball to him";
  ASSERT_TRUE(driver_.StepUntil([&] { return challenge->passesMade == 1; }, 3 * 60));
}

// Before a free kick a line on the grass shows where the strike will go, and
// the ball goes along it.
TEST_F(LevelScene, AFreeKickShowsItsAimAndTheStrikeFollowsIt) {
  Open(5);
  PlayUntilControlled();
  GameObject* line = FindObjectByName(rt, lui::kAimLine);
  ASSERT_NE(line, nullptr) << "no aim shown";
  for (float h : {0.0f, -0.6f}) {
    SCOPED_TRACE(h);
    ASSERT_TRUE(driver_.StepUntil([&] { return challenge->playing() && challenge->ball->owner; }, 3 * 60));
    rt.input().SetAxis("Horizontal", h);  // a turn on the spot
    rt.input().SetKey(Key::LeftControl, true);
    Seconds(0.3);
    ASSERT_TRUE(line->activeSelf());
    const Vec3 aim = line->transform().forward();
    rt.input().SetAxis("Horizontal", 0.0f);
    rt.input().SetKey(Key::LeftControl, false);
    ASSERT_TRUE(driver_.StepUntil([&] { return challenge->ball->owner == nullptr; }, 60));
    driver_.Step(2);
    const Vec3 v = SafeNormalize(FlatOf(challenge->ball->GetComponent<Rigidbody>()->velocity()));
    EXPECT_GT(glm::dot(v, SafeNormalize(FlatOf(aim))), 0.995f);
    EXPECT_FALSE(line->activeSelf()) << "hidden once struck";
    // The next strike, whatever came of this one.
    ASSERT_TRUE(driver_.StepUntil([&] { return challenge->phase != LevelChallenge::Phase::Playing; }, 5 * 60));
    if (challenge->phase != LevelChallenge::Phase::Resetting) break;
  }
}

// From every free kick's spot a strike of any charge clears the wall and
// stays under the bar (a person's holds of 0.1 to 0.8 s used to send the
// ball over the bar, and a full strike clipped the top of the bigger walls).
TEST_F(LevelScene, AFreeKickOfAnyChargeClearsTheWallAndStaysUnderTheBar) {
  for (int level = 0; level < content::kLevelCount; ++level) {
    const content::LevelDesign& design = content::Levels()[static_cast<std::size_t>(level)];
    if (design.rules.kind != ChallengeKind::FreeKick) continue;
    for (double hold : {0.1, 0.4, 1.0}) {
      SCOPED_TRACE(testing::Message() << "level " << level + 1 << ", hold " << hold);
      Open(level);
      PlayUntilControlled();
      rt.input().SetKey(Key::LeftControl, true);
      Seconds(hold);
      rt.input().SetKey(Key::LeftControl, false);
      Sphere* ball = challenge->ball;
      ASSERT_TRUE(driver_.StepUntil([&] { return ball->owner == nullptr; }, 60));
      const float wallZ = design.start.z + design.wallDistance;
      float lowestOverWall = 99.0f, atTheLine = -1.0f, furthest = 0.0f;
      for (int frame = 0; frame < 3 * 60 && atTheLine < 0.0f && challenge->playing(); ++frame) {
        driver_.Step();
        const Vec3 p = ball->transform().position();
        if (std::fabs(p.z - wallZ) < 0.3f) lowestOverWall = std::min(lowestOverWall, p.y);
        furthest = std::max(furthest, p.z);
        if (p.z > challenge->halfLength - 0.5f) atTheLine = p.y;
      }
      EXPECT_GT(furthest, wallZ + 1.0f) << "stopped by the wall";
      EXPECT_GT(lowestOverWall, 0.8f + LevelChallenge::kBallRadius) << "into the wall";
      EXPECT_LT(atTheLine, challenge->goalHeight - LevelChallenge::kBallRadius) << "over the bar";
    }
  }
}

// Win the ball: the attacker runs at the camera, and the camera used to
// follow him alone, leaving the user's own footballer off the screen.
TEST_F(LevelScene, WinTheBallKeepsTheFootballerOnScreen) {
  for (Vec2 screen : {Vec2(1280.0f, 720.0f), Vec2(1080.0f, 1920.0f)}) {
    SCOPED_TRACE(screen.x);
    rt.SetScreenSize(screen);
    Open(7);
    ASSERT_EQ(challenge->rules.kind, ChallengeKind::WinTheBall);
    Shown(lui::kTapToPlay)->Click();
    const Camera* cam = rt.MainCamera()->GetComponent<Camera>();
    int off = 0, frames = 0;
    while (challenge->phase != LevelChallenge::Phase::Lost && frames < 30 * 60) {
      driver_.Step();
      ++frames;
      const Vec3 p = cam->WorldToScreenPoint(challenge->footballer->transform().position() + Vec3(0.0f, 1.0f, 0.0f));
      if (p.z <= 0.0f || p.x < 0.0f || p.x > screen.x || p.y < 0.0f || p.y > screen.y) ++off;
    }
    EXPECT_EQ(off, 0) << "of " << frames << " frames";
  }
}

TEST_F(LevelScene, WithoutRewardedVideosTheirOffersAreHidden) {
  Open(0);
  rt.SetAdvertising(nullptr);
  ASSERT_TRUE(rt.LoadSceneNow(content::LevelSceneName(0)));
  driver_.Step();
  for (const char* offer : {lui::kTripleReward, lui::kGiftBoost, lui::kKeysRefill})
    EXPECT_EQ(FindObjectByName(rt, offer, HiddenObjects::Include)->activeSelf(), false) << offer;
}

// The rate-us prompt can be left without rating: before any star is tapped
// its only buttons were the stars. The cross in its corner, or Escape, answers
// as Later does (the prompt comes back two levels on) and leads to the level.
TEST_F(LevelScene, TheRateUsPromptCanBeLeftWithoutRatingByItsCrossOrEscape) {
  for (const bool byEscape : {false, true}) {
    SCOPED_TRACE(byEscape ? "Escape" : "the cross");
    rt.prefs().SetInt(pk::kRateUs, 2);
    Open(0);
    ASSERT_NE(FindObjectByName(rt, "RateUsPanel"), nullptr) << "no prompt at 2";
    for (const char* answer : {lui::kRate, lui::kLater, lui::kThanks})
      EXPECT_EQ(Shown(answer), nullptr) << answer << " before a star is tapped";
    ASSERT_NE(Shown(lui::kRateClose), nullptr) << "no way out";
    EXPECT_NE(FindObjectByName(rt, lui::kRateHint), nullptr) << "an empty row under the stars";
    EXPECT_EQ(Shown(lui::kTapToPlay), nullptr);
    if (byEscape) {
      rt.input().SetKey(Key::Escape, true);
      driver_.Step();
      rt.input().SetKey(Key::Escape, false);
    } else {
      EXPECT_TRUE(Shown(lui::kRateClose)->Click());
    }
    driver_.Step();
    EXPECT_EQ(FindObjectByName(rt, "RateUsPanel"), nullptr);
    EXPECT_NE(Shown(lui::kTapToPlay), nullptr) << "the level's start after the prompt";
    EXPECT_EQ(rt.prefs().GetInt(pk::kRateUs), 0) << "as Later: back after two more levels";
    EXPECT_EQ(rt.timeScale(), 1.0f);
  }
}

// Once a star is tapped its answers take the hint's place in the row under
// the stars: Thanks for one to three stars, Rate us and Later for four or five.
TEST_F(LevelScene, TheRateUsHintGivesWayToTheAnswers) {
  rt.prefs().SetInt(pk::kRateUs, 2);
  Open(0);
  for (const int star : {2, 5}) {
    SCOPED_TRACE(star);
    ASSERT_NE(Shown(lui::kStarPrefix + std::to_string(star)), nullptr);
    EXPECT_TRUE(Shown(lui::kStarPrefix + std::to_string(star))->Click());
    driver_.Step();
    EXPECT_EQ(FindObjectByName(rt, lui::kRateHint), nullptr);
    EXPECT_EQ(Shown(lui::kThanks) != nullptr, star <= 3);
    EXPECT_EQ(Shown(lui::kRate) != nullptr, star >= 4);
  }
}

// The collect button says what it does: "Collect", the coin, then the reward
// (its text the level sets, eight spaces and "40", the coin over the spaces),
// left to right inside the button with none over another, held upright too.
// It read only "(coin) 40" before.
TEST_F(LevelScene, TheCollectButtonReadsCollectTheCoinAndTheReward) {
  Open(0);
  Shown(lui::kTapToPlay)->Click();
  driver_.Step();
  rt.FindObjectOfType<Game_Manager_Tarvo>()->Level_Complete();
  ASSERT_TRUE(driver_.StepUntil([&] { return Shown(lui::kCollect) != nullptr; }, 10 * 60));
  Button& collect = *Shown(lui::kCollect);
  ASSERT_NE(FindObjectByName(rt, "CollectReward"), nullptr) << "no reward text beside the button's label";
  EXPECT_EQ(TextOf("CollectReward"), "        40");
  EXPECT_EQ(rt.FindObjectOfType<Game_Manager_Tarvo>()->LC_SimpleCoinText,
            FindObjectByName(rt, "CollectReward")->GetComponent<Text>());
  for (const Vec2 size : {Vec2{1280, 720}, Vec2{800, 600}, Vec2{1080, 1920}}) {
    SCOPED_TRACE(std::to_string(static_cast<int>(size.x)) + "x" + std::to_string(static_cast<int>(size.y)));
    const float scale = UiScale(size);
    const auto rect = [&](const std::string& name) {
      return FindObjectByName(rt, name)->GetComponent<UiRect>()->ScreenRect(size);
    };
    const auto text = [&](const std::string& name) { return FindObjectByName(rt, name)->GetComponent<Text>(); };
    const Rect button = collect.GetComponent<UiRect>()->ScreenRect(size);
    const std::string label = lui::kCollect + std::string("Label");  // the button's own label
    const Rect caption = rect(label), reward = rect("CollectReward"), coin = rect("CollectCoin");
    EXPECT_EQ(text(label)->text, "Collect");
    ASSERT_EQ(text(label)->align, TextAlign::Left);
    ASSERT_EQ(text("CollectReward")->align, TextAlign::Left);
    const float size28 = 28.0f * scale;
    const float captionEnd = caption.x + TextLineWidth("Collect", size28, true);
    const float digitsStart = reward.x + TextLineWidth("        ", size28, true);
    const float digitsEnd = reward.x + TextLineWidth("        100", size28, true);  // the widest reward
    EXPECT_GE(caption.x, button.x + 8.0f * scale) << "Collect touches the button's side";
    EXPECT_LE(captionEnd + 4.0f * scale, coin.x) << "the coin over Collect";
    EXPECT_LE(coin.x + coin.width + 4.0f * scale, digitsStart) << "the coin over the reward";
    EXPECT_LE(digitsEnd, button.x + button.width - 8.0f * scale) << "a reward of 100 runs off the button";
    EXPECT_GE(coin.y, button.y);
    EXPECT_LE(coin.y + coin.height, button.y + button.height);
  }
}

// ------------------------------------------------------------ one press, one payout

// A won level, up to the gift dialogue: every paying button pressed again and
// again pays once, and the HUD's retry and pause are gone from the winning
// moment (a retry pressed after the win used to open the next level and
// reload this one).
TEST_F(LevelScene, EveryPayingPressActsOnceAndAWonLevelCannotBeRetried) {
  ads.rewardedReady = true;
  rt.prefs().SetInt(pk::kGiftFill, 4);
  rt.prefs().SetInt(pk::kTotalKeys, 3);
  rt.prefs().SetInt(pk::kLevelCompleted, 2);
  Open(0);
  Shown(lui::kTapToPlay)->Click();
  driver_.Step();
  auto* gm = rt.FindObjectOfType<Game_Manager_Tarvo>();
  const std::uint64_t levelObject = gm->gameObject().id();
  ASSERT_NE(Shown("HudRetry"), nullptr);
  gm->Level_Complete();
  driver_.Step();
  EXPECT_NE(FindObjectByName(rt, "Hud"), nullptr) << "the HUD stays over the winning moment";
  for (const char* gone : {"HudRetry", "HudPause", "HudSettings"}) EXPECT_EQ(Shown(gone), nullptr) << gone;
  Seconds(0.5);
  gm->Retry_gameplay_btn();  // a press already on its way
  rt.input().SetKey(Key::P, true);
  driver_.Step();
  rt.input().SetKey(Key::P, false);
  EXPECT_EQ(FindObjectByName(rt, "PausePanel"), nullptr) << "nothing left to pause";
  EXPECT_EQ(rt.timeScale(), 1.0f);
  EXPECT_EQ(rt.prefs().GetInt(pk::kTotalCash), 50);

  // The key boxes: one box at a time, each box once.
  ASSERT_TRUE(driver_.StepUntil([&] { return Shown(std::string(lui::kKeyBoxPrefix) + "0") != nullptr; }, 5 * 60));
  for (int i = 0; i < 4; ++i) {
    Shown(std::string(lui::kKeyBoxPrefix) + "0")->Click();
    Shown(std::string(lui::kKeyBoxPrefix) + "1")->Click();
    driver_.Step();
  }
  Seconds(2.0);
  Shown(std::string(lui::kKeyBoxPrefix) + "0")->Click();
  Seconds(2.0);
  const int afterBox = rt.prefs().GetInt(pk::kTotalCash);
  EXPECT_TRUE(afterBox == 90 || afterBox == 100 || afterBox == 110) << afterBox << ": one box paid";
  EXPECT_EQ(rt.prefs().GetInt(pk::kTotalKeys), 0);
  Shown(lui::kKeysContinue) ? Shown(lui::kKeysContinue)->Click() : false;

  // Collect and x3 share one payout.
  ASSERT_TRUE(driver_.StepUntil([&] { return Shown(lui::kCollect) != nullptr; }, 10 * 60));
  for (int i = 0; i < 3; ++i) Shown(lui::kTripleReward)->Click();
  EXPECT_EQ(rt.prefs().GetInt(pk::kTotalCash), afterBox + 80) << "x3 once: twice the 40 shown";
  for (int i = 0; i < 3; ++i) Shown(lui::kCollect)->Click();
  EXPECT_EQ(rt.prefs().GetInt(pk::kTotalCash), afterBox + 80);

  // The fifth gift step opened the gift: six claims pay 1000 once.
  ASSERT_TRUE(driver_.StepUntil([&] { return Shown(lui::kClaim) != nullptr; }, 10 * 60));
  const int rateUs = rt.prefs().GetInt(pk::kRateUs);
  for (int i = 0; i < 6; ++i) {
    Shown(lui::kClaim)->Click();
    driver_.Step();
  }
  EXPECT_EQ(rt.prefs().GetInt(pk::kTotalCash), afterBox + 80 + 1000);
  EXPECT_EQ(rt.prefs().GetInt(pk::kGiftFill), 0);
  ASSERT_TRUE(driver_.StepUntil([&] { return rt.activeScene() && rt.activeScene()->name() != "2"; }, 10 * 60));
  EXPECT_EQ(rt.prefs().GetInt(pk::kRateUs), rateUs + 1) << "one next press";
  EXPECT_EQ(rt.prefs().GetInt(pk::kLevelNumber), 1);
  EXPECT_EQ(rt.prefs().GetInt(pk::kLevelCompleted), 3) << "one level opened";
  EXPECT_NE(rt.FindObjectOfType<Game_Manager_Tarvo>()->gameObject().id(), levelObject);
}

// ------------------------------------------------------------ a new player's walk

TEST(ChallengeWalk, FromTheFootballMenuThroughTheLadderAndBack) {
  HeadlessDriver driver(1);
  Runtime& rt = driver.runtime();
  content::InstallGame(rt);
  PreferencesStore& prefs = rt.prefs();
  sim::Autopilot pilot(1);
  pilot.FollowChallenges(true);
  rt.AddInputSource(&pilot);
  auto active = [&] { return rt.activeScene() ? rt.activeScene()->name() : std::string(); };
  auto button = [&](const std::string& name) -> Button* {
    GameObject* o = FindObjectByName(rt, name);
    return o ? o->GetComponent<Button>() : nullptr;
  };
  // Steps until the named button is up, then clicks it.
  auto press = [&](const std::string& name, double within = 10.0) {
    ASSERT_TRUE(driver.StepUntil([&] { return button(name) != nullptr; }, static_cast<int>(within * 60)))
        << name << " never came (scene " << active() << ")";
    driver.Step(10);
    ASSERT_TRUE(button(name)->Click()) << name;
  };
  // Plays the loaded level with a person's panel presses until the scene changes.
  auto playLevel = [&](int retries) {
    const std::string scene = active();
    sim::LevelPanelPlayer panels(retries);
    for (int f = 0; f < 6 * 60 * 60; ++f) {
      driver.Step();
      if (active() != scene) break;
      panels.AfterFrame(rt);
    }
    return panels.won();
  };

  // The football main menu, with a name typed on the name panel (which
  // accepts the privacy policy for the shell too).
  ASSERT_TRUE(rt.LoadSceneNow("MainMenu"));
  driver.Step();
  auto* field = FindObjectByName(rt, "InputText")->GetComponent<InputField>();
  field->Type("Ann");
  field->EndEdit();
  button("OK")->Click();
  press("Challenges");
  ASSERT_TRUE(driver.StepUntil([&] { return active() == content::kShellMenuScene; }, 5 * 60));
  driver.Step(2);
  EXPECT_EQ(rt.loadedScenes().size(), 2u) << "the splash over the first menu";
  EXPECT_EQ(prefs.GetInt(pk::kPrivacyPolicy), 10);
  EXPECT_EQ(FindObjectByName(rt, content::shellmenuui::kAcceptPrivacy), nullptr);
  auto footballMusic = [&rt] {
    auto* m = GameSoundManager::instance(rt);
    return m && m->menuBackgroundMusic && m->menuBackgroundMusic->isPlaying();
  };
  EXPECT_FALSE(footballMusic()) << "the shell plays its own music";
  EXPECT_EQ(prefs.GetInt(pk::kLevelNumber), 1);
  EXPECT_EQ(prefs.GetInt(pk::kLevelCompleted), 2);

  // Play, pick the free footballer, the ladder, level 1.
  press(content::shellmenuui::kPlay);
  press(content::shellmenuui::kSelectPrefix + std::string("0"));
  press(content::shellmenuui::kCharactersPlay);
  press(content::shellmenuui::kLadder);
  EXPECT_EQ(button(content::shellmenuui::kLevelPrefix + std::string("1")), nullptr) << "level 2 is locked";
  press(content::shellmenuui::kLevelPrefix + std::string("0"));
  ASSERT_TRUE(driver.StepUntil([&] { return active() == "2"; }, 5 * 60));

  // Four levels: the fourth next press comes back to the shell menu.
  for (int level = 0; level < 4; ++level) {
    SCOPED_TRACE(level);
    EXPECT_TRUE(playLevel(100));
    EXPECT_EQ(prefs.GetInt(pk::kLevelNumber), level + 1);
  }
  EXPECT_EQ(active(), content::kShellMenuScene);
  EXPECT_EQ(prefs.GetInt(pk::kLevelCompleted), 6);
  EXPECT_EQ(prefs.GetInt(pk::kTotalCash), 50 + 70 + 90 + 110);

  // Back to the ladder: the fifth completion opens the gift, three keys the boxes.
  EXPECT_EQ(prefs.GetInt(pk::kTotalKeys), 2);
  press(content::shellmenuui::kPlay);
  press(content::shellmenuui::kCharactersPlay);
  press(content::shellmenuui::kLadder);
  press(content::shellmenuui::kLevelPrefix + std::string("4"));
  ASSERT_TRUE(driver.StepUntil([&] { return active() == "6"; }, 5 * 60));
  EXPECT_TRUE(playLevel(100));
  EXPECT_EQ(prefs.GetInt(pk::kGiftFill), 0) << "the gift was opened";
  EXPECT_EQ(prefs.GetInt(pk::kTotalKeys), 0) << "the key boxes were opened";
  const int coins = prefs.GetInt(pk::kTotalCash);
  EXPECT_GE(coins, 370 + 1000 + 120) << "five rewards, the gift and three boxes";
  EXPECT_LE(coins, 370 + 1000 + 180);
  EXPECT_EQ(active(), "7");

  // From the next level's pause: the shell menu, a footballer bought and
  // picked, then the exit back to football.
  driver.Step(60);
  press(lui::kTapToPlay);
  press("HudPause");
  press("PauseMenu");
  ASSERT_TRUE(driver.StepUntil([&] { return active() == content::kShellMenuScene; }, 5 * 60));
  press(content::shellmenuui::kPlay);
  const int balance = prefs.GetInt(pk::kTotalCash);  // the free kick may have gone in meanwhile
  ASSERT_GE(balance, 1500);
  press(content::shellmenuui::kBuyPrefix + std::string("3"));
  EXPECT_EQ(prefs.GetInt(pk::kTotalCash), balance) << "a purchase asks first";
  press(content::shellmenuui::kBuyYes);
  EXPECT_EQ(prefs.GetInt(pk::kTotalCash), balance - 1500);
  EXPECT_EQ(prefs.GetInt(pk::DisableCharacterKey(3)), 1);
  press(content::shellmenuui::kSelectPrefix + std::string("3"));
  EXPECT_EQ(prefs.GetInt(pk::kSelectedCharacter), 3);
  press("CharactersBack");
  press(content::shellmenuui::kExit);
  press(content::shellmenuui::kExitYes);
  ASSERT_TRUE(driver.StepUntil([&] { return active() == "MainMenu"; }, 5 * 60));
  driver.Step();
  EXPECT_TRUE(footballMusic()) << "back to the football screens' music";
  rt.RemoveInputSource(&pilot);
}

// ------------------------------------------------------------ the command

TEST(SimulateLevel, PrintsOneObjectAndWalksTheLadderThroughAFile) {
  const auto dir = std::filesystem::temp_directory_path() / ("kb_level_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "prefs.sqlite3").string();
  const std::regex shape(
      R"re(\{"level":(\d+),"scene":"(\d+)","result":"(complete|fail)","frames":\d+,"coins":\[(\d+),(\d+)\],)re"
      R"re("keys":\[\d+,\d+\],"level_number":\[(\d+),(\d+)\],"level_completed":\[(\d+),(\d+)\],)re"
      R"re("gift_fill":\[(\d+),(\d+)\],"next_scene":"([^"]*)"\}\n)re");
  int coins = 0;
  for (int level = 0; level < 2; ++level) {
    std::ostringstream out, err;
    ASSERT_EQ(sim::RunSimulate({"--level", std::to_string(level), "--prefs", path, "--json"}, out, err), 0)
        << err.str();
    std::smatch m;
    const std::string line = out.str();
    ASSERT_TRUE(std::regex_match(line, m, shape)) << line;
    EXPECT_EQ(m[1], std::to_string(level));
    EXPECT_EQ(m[2], std::to_string(level + 2));
    EXPECT_EQ(m[3], "complete") << line;
    EXPECT_EQ(std::stoi(m[4]), coins) << "the balance carries over";
    coins = std::stoi(m[5]);
    EXPECT_EQ(m[6], std::to_string(level));
    EXPECT_EQ(m[7], std::to_string(level + 1));
    EXPECT_EQ(std::stoi(m[9]), level + 3) << "each highest level won opens the next";
    EXPECT_EQ(m[11], std::to_string(level + 1));
    EXPECT_EQ(m[12], std::to_string(level + 3));
  }
  EXPECT_EQ(coins, 50 + 70);

  const struct {
    std::vector<std::string> args;
    const char* mentions;
  } bad[] = {{{"--level", "28"}, "--level"}, {{"--level", "-1"}, "--level"}, {{"--level", "3", "--matches", "2"}, "--matches"}};
  for (const auto& b : bad) {
    std::ostringstream out, err;
    EXPECT_EQ(sim::RunSimulate(b.args, out, err), 2) << b.mentions;
    EXPECT_NE(err.str().find(b.mentions), std::string::npos) << err.str();
    EXPECT_EQ(out.str(), "");
  }
  std::filesystem::remove_all(dir);
}

TEST(SimulateLevel, RefusesALockedLevelUnlessAskedAndNeverRunsToTheFrameCap) {
  const auto dir = std::filesystem::temp_directory_path() / ("kb_locked_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "prefs.sqlite3").string();
  {
    std::ostringstream out, err;
    EXPECT_EQ(sim::RunSimulate({"--level", "2", "--prefs", path}, out, err), 2);
    EXPECT_NE(err.str().find("level 2 is locked"), std::string::npos) << err.str();
    EXPECT_EQ(out.str(), "");
  }
  {
    std::ostringstream out, err;
    EXPECT_EQ(sim::RunSimulate({"--unlocked"}, out, err), 2) << "only with --level";
  }

  // Stored gift fills the game repairs or opens: every run ends in a scene
  // change well before the cap (a stored -3 used to leave the panel player
  // waiting for a claim that never came).
  for (int stored : {-3, 4, 5, 9}) {
    SCOPED_TRACE(stored);
    auto prefs = MakeMemoryPreferences();
    prefs->SetInt(pk::kGiftFill, stored);
    for (int level = 0; level < 3; ++level) {
      const sim::LevelRunReport r = sim::PlayLevel(level, 1, *prefs);
      EXPECT_FALSE(r.nextScene.empty()) << "level " << level << " ran " << r.frames << " frames";
      EXPECT_LT(r.frames, 2 * 60 * 60);
    }
    EXPECT_GE(prefs->GetInt(pk::kGiftFill), 0);
    EXPECT_LE(prefs->GetInt(pk::kGiftFill), 5);
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace kb
