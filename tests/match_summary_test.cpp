// What the match tells the player beyond the score: the figures on the half-
// time and full-time panels (counted once, by MatchStats, for the panels and
// for simulate), the kick-off prompt and the player's name on the HUD.
#include <gtest/gtest.h>

#include <string>

#include "content/match_scene.hpp"
#include "content/scenes.hpp"
#include "content/teams.hpp"
#include "game_base/pref_keys.hpp"
#include "match/InGameState_Script.hpp"
#include "match/Player_Script.hpp"
#include "match/Sphere.hpp"
#include "platform/driver.hpp"
#include "platform/find_by_name.hpp"
#include "platform/ui.hpp"
#include "presentation/FullTime.hpp"
#include "presentation/GameManager.hpp"
#include "presentation/GameUIManager.hpp"
#include "presentation/HalfTime.hpp"
#include "presentation/KickOffPrompt.hpp"
#include "presentation/MatchStats.hpp"
#include "presentation/match_summary.hpp"
#include "sim/autopilot.hpp"
#include "sim/match_panels.hpp"
#include "sim/simulate.hpp"

namespace kb {
namespace {

// Goal entries are a minute and a side, 0 for the player and 1 for the opponent. The test covers
// each formatter at its edges: no goals, shares that round down and up, and a share of nothing.
TEST(MatchSummary, FormatsMinutesAndShares) {
  MatchFigures stats;
  // Side 0 owns the entries for minutes 3, 44 and 90, so its line joins three minutes with two
  // spaces between them, in list order. The goal in minute 17 must not appear there.
  stats.goals = {{3, 0}, {17, 1}, {44, 0}, {90, 0}};
  EXPECT_EQ(GoalMinutes(stats, 0), "3'  44'  90'");
  EXPECT_EQ(GoalMinutes(stats, 1), "17'");
  stats.goals.clear();
  EXPECT_EQ(GoalMinutes(stats, 0), "") << "no goals, no line";
  struct Share {
    double share;
    const char* text;
  };
  // 0.554 and 0.556 lie on either side of half a percent: rounding to the nearest gives 55 and 56,
  // while cutting off the fraction would give 55 for both.
  for (const Share& s : {Share{0.0, "0%"}, Share{0.554, "55%"}, Share{0.556, "56%"}, Share{1.0, "100%"}})
    EXPECT_EQ(PercentText(s.share), s.text);

  // With no frames on either side the share would be 0 divided by 0, so the rule is a plain 0.0.
  // Afterwards 30 frames against 10 give 30 / 40 = 0.75.
  stats.possessionFrames[0] = 0;
  stats.possessionFrames[1] = 0;
  EXPECT_EQ(stats.possession(0), 0.0) << "nobody has had the ball yet";
  stats.possessionFrames[0] = 30;
  stats.possessionFrames[1] = 10;
  EXPECT_DOUBLE_EQ(stats.possession(0), 0.75);
}

// A match driven by the autopilot, set up for reading its panels. The seed goes to both the driver
// and the pilot, so one number fixes the whole run.
struct Played {
  explicit Played(std::uint64_t seed) : d(seed), pilot(seed) {
    content::InstallGame(rt());
    // The preferences are written before the scene is loaded, so that the match finds the teams
    // and the quick-match flag in place. The names expected on the panels, Netherlands and Spain,
    // go with these two team numbers.
    rt().prefs().SetInt(prefkeys::kFirstTime, 1);
    rt().prefs().SetInt(prefkeys::kFlagPlayerNo, 7);
    rt().prefs().SetInt(prefkeys::kFlagOplayerNo, 4);
    rt().prefs().SetInt(prefkeys::kIsQuickmatch, 1);
    rt().AddInputSource(&pilot);
    rt().LoadSceneNow(content::kMatchSceneName);
    inGame = rt().MainCamera()->GetComponent<InGameState_Script>();
    stats = rt().FindObjectOfType<MatchStats>();
  }
  // The runtime was given the pilot's address, and members are destroyed in reverse order, the
  // pilot before the driver. Taking the source out here ends that link while both still exist.
  ~Played() { rt().RemoveInputSource(&pilot); }
  Runtime& rt() { return d.runtime(); }
  // Hidden objects are searched as well, so a text can be found while its panel is not showing.
  // Null stands both for no such object and for an object without a Text.
  Text* TextNamed(const std::string& name) {
    GameObject* o = FindObjectByName(rt(), name, HiddenObjects::Include);
    return o ? o->GetComponent<Text>() : nullptr;
  }
  HeadlessDriver d;
  sim::Autopilot pilot;
  // The full-time panel is read one step after it appears, so the presser is told to stay there
  // and not to move on.
  sim::PanelPresser panels{sim::PanelPresser::AtFullTime::Stay};
  InGameState_Script* inGame = nullptr;
  MatchStats* stats = nullptr;
};

// Both panels are filled when they first show: with the figures as they
// stood at the end of the frame before.
TEST(MatchSummary, ThePanelsShowTheFiguresAsTheyFirstAppear) {
  // One match serves both passes: the full-time pass plays on from where the half-time pass
  // stopped, so the order of the two prefixes matters.
  Played m(1);
  ASSERT_NE(m.stats, nullptr);
  for (const char* prefix : {"HalfTime", "FullTime"}) {
    SCOPED_TRACE(prefix);
    GameObject* panel = std::string(prefix) == "HalfTime" ? m.inGame->halfTime : m.inGame->fullTime;
    // Play on as a person would, pressing "Next" once half time has frozen play.
    for (int frame = 0; frame < 60 * 60 * 10 && !panel->activeSelf(); ++frame) {
      // The loop ends on the frame the panel turns active, or gives up after 60 * 60 * 10 = 36,000
      // frames, which the assertion after it then reports.
      m.d.Step();
      m.panels.AfterFrame(m.rt());
    }
    ASSERT_TRUE(panel->activeSelf());
    // This has to be a copy taken before the next step: that step fills the panel, and the live
    // figures may go on changing in it.
    const MatchFigures seen = m.stats->figures;
    m.d.Step();
    // The panels name their texts alike but for the prefix, so "GoalsPlayer" is looked up as
    // "HalfTimeGoalsPlayer" on the first pass and "FullTimeGoalsPlayer" on the second.
    auto text = [&](const std::string& name) { return m.TextNamed(prefix + name)->text; };
    EXPECT_EQ(text("NamePlayer"), "Netherlands");
    EXPECT_EQ(text("NameOpponent"), "Spain");
    EXPECT_EQ(text("GoalsPlayer"), GoalMinutes(seen, 0));
    EXPECT_EQ(text("GoalsOpponent"), GoalMinutes(seen, 1));
    EXPECT_EQ(text("ShotsPlayer"), std::to_string(seen.shots[0]));
    EXPECT_EQ(text("ShotsOpponent"), std::to_string(seen.shots[1]));
    EXPECT_EQ(text("PassesPlayer"), std::to_string(seen.passes[0]));
    EXPECT_EQ(text("PassesOpponent"), std::to_string(seen.passes[1]));
    EXPECT_EQ(text("PossessionPlayer"), PercentText(seen.possession(0)));
    EXPECT_EQ(text("PossessionOpponent"), PercentText(seen.possession(1)));
    // The minutes listed are the goals on the panel's score.
    EXPECT_EQ(text("ScorePlayer"), std::to_string(m.inGame->score_local));
    // The score comes from the match state and the minutes from the counted figures. Counting the
    // side 0 entries ties the two together, so a goal missed by either one shows up here.
    int listed = 0;
    for (const MatchFigures::Goal& g : seen.goals) listed += g.side == 0 ? 1 : 0;
    EXPECT_EQ(text("ScorePlayer"), std::to_string(listed));
    // Without this, figures that had stayed at zero would agree with a panel of zeros and the test
    // would prove nothing.
    EXPECT_GT(seen.passes[0] + seen.passes[1], 0) << "a played half has passes to show";
  }
}

// simulate reports the same figures the match counted for its panels.
TEST(MatchSummary, SimulateReportsTheMatchsOwnFigures) {
  sim::SimulateOptions options;
  options.seed = 2;
  options.time = 0;
  auto prefs = MakeMemoryPreferences();
  MatchFigures atEnd;
  // The figures are copied out of the runtime, so the comparisons below do not depend on it still
  // existing. If no MatchStats is found, atEnd keeps its default values.
  const sim::MatchReport r = sim::PlayMatch(options, 1, *prefs, nullptr, [&](Runtime& rt) {
    if (auto* s = rt.FindObjectOfType<MatchStats>()) atEnd = s->figures;
  });
  ASSERT_TRUE(r.finished);
  // The sizes must agree before the loop, which uses one index for both lists.
  ASSERT_EQ(r.goals.size(), atEnd.goals.size());
  for (std::size_t i = 0; i < r.goals.size(); ++i) {
    EXPECT_EQ(r.goals[i].minute, atEnd.goals[i].minute);
    EXPECT_EQ(r.goals[i].home, atEnd.goals[i].side == 0);
  }
  EXPECT_EQ(r.halves, atEnd.halves);
  EXPECT_EQ(r.kickOffs, atEnd.kickOffs);
  EXPECT_EQ(r.throwIns, atEnd.throwIns);
  EXPECT_EQ(r.corners, atEnd.corners);
  EXPECT_EQ(r.goalKicks, atEnd.goalKicks);
  for (int side = 0; side < 2; ++side) {
    EXPECT_EQ(r.shots[side], atEnd.shots[side]);
    EXPECT_EQ(r.passes[side], atEnd.passes[side]);
    EXPECT_EQ(r.possessionFrames[side], atEnd.possessionFrames[side]);
  }
  // The equalities above would also hold for two empty reports. These checks require a match that
  // was really played; kick-offs may exceed two, since a goal brings another.
  EXPECT_EQ(r.halves, 2);
  EXPECT_GE(r.kickOffs, 2) << "both halves kicked off";
}

// The empty name is a case of its own: the HUD must then show an empty text and no substitute.
// Each name gets a new runtime because it is set before the scene loads.
TEST(MatchHud, ShowsThePlayersName) {
  for (const char* name : {"Sam", ""}) {
    HeadlessDriver d;
    content::InstallGame(d.runtime());
    d.runtime().prefs().SetString(prefkeys::kName, name);
    d.runtime().LoadSceneNow(content::kMatchSceneName);
    d.Step();
    EXPECT_EQ(d.runtime().FindObjectOfType<GameManager>()->playerName->text, name);
  }
}

// All four devices are tried in one loaded scene, so the line has to follow a change of device
// within a single step, not just be chosen when the prompt first appears.
TEST(KickOffPrompt, NamesTheKeyOfTheDeviceUsedLast) {
  struct Case {
    InputDevice device;
    const char* line;
  };
  const Case cases[] = {
      {InputDevice::Pointer, "Press PASS to kick off"},
      {InputDevice::Keyboard, "Press PASS (Space) to kick off"},
      {InputDevice::Gamepad, "Press PASS (A) to kick off"},
      {InputDevice::Touch, "Tap PASS to kick off"},
  };
  HeadlessDriver d;
  content::InstallGame(d.runtime());
  d.runtime().LoadSceneNow(content::kMatchSceneName);
  d.Step(3);
  auto* prompt = d.runtime().FindObjectOfType<KickOffPrompt>();
  ASSERT_NE(prompt, nullptr);
  for (const Case& c : cases) {
    d.runtime().input().SetLastDevice(c.device);
    d.Step();
    EXPECT_TRUE(prompt->prompt->activeSelf());
    EXPECT_EQ(prompt->text->text, c.line);
  }
}

TEST(KickOffPrompt, ShowsOnlyWhileTheUsersKickOffWaits) {
  HeadlessDriver d;
  content::InstallGame(d.runtime());
  d.runtime().LoadSceneNow(content::kMatchSceneName);
  d.Step(3);
  Runtime& rt = d.runtime();
  auto* prompt = rt.FindObjectOfType<KickOffPrompt>();
  auto* menu = rt.FindObjectOfType<GameUIManager>();
  auto* inGame = rt.MainCamera()->GetComponent<InGameState_Script>();
  // This makes sure the user's side really is waiting to kick off, so that the prompt's showing
  // and hiding below can be put down to the pause and the Pass.
  ASSERT_EQ(inGame->passer->state, player_state::KICK_OFFER);
  EXPECT_TRUE(prompt->prompt->activeSelf());

  menu->BtnController("Pause");
  d.Step();
  EXPECT_FALSE(prompt->prompt->activeSelf()) << "not over the pause panel";
  menu->BtnController("Resume");
  d.Step();
  EXPECT_TRUE(prompt->prompt->activeSelf());

  // Pass: the kick-off is taken and the prompt goes.
  rt.input().SetKey(Key::Space, true);
  // The key stays down over as many steps as the kick-off needs, up to the limit, and is released
  // once play is on.
  ASSERT_TRUE(d.StepUntil([&] { return inGame->state == PLAYING; }, 30));
  rt.input().SetKey(Key::Space, false);
  d.Step();
  EXPECT_FALSE(prompt->prompt->activeSelf());

  // The opponent's kick-off (the second half's) needs no prompt.
  inGame->scoredbylocal = true;
  // The side that conceded kicks off, so the local goal flagged just before gives this kick-off to
  // the opponent. The flag is set first, so that it is in place when the new state is handled.
  inGame->state = PREPARE_TO_KICK_OFF;
  d.Step(5);
  EXPECT_FALSE(prompt->prompt->activeSelf());
}

// Throw-ins and corners wait for the user's Pass as the kick-off does: the
// prompt names the restart while the user's side takes it, and only then.
TEST(KickOffPrompt, NamesTheUsersThrowInsAndCorners) {
  struct Case {
    const char* name;
    InGameState phase;
    bool userTakes;
    InputDevice device;
    const char* line;  // nullptr: no prompt
  };
  const Case cases[] = {
      {"user's throw-in", THROW_IN_CHASING, true, InputDevice::Keyboard, "Press PASS (Space) to take the throw-in"},
      {"user's corner", CORNER_CHASING, true, InputDevice::Gamepad, "Press PASS (A) to take the corner"},
      {"user's corner, mouse", CORNER_CHASING, true, InputDevice::Pointer, "Press PASS to take the corner"},
      {"user's throw-in, touch", THROW_IN_CHASING, true, InputDevice::Touch, "Tap PASS to take the throw-in"},
      {"opponent's throw-in", THROW_IN_CHASING, false, InputDevice::Keyboard, nullptr},
      {"opponent's corner", CORNER_CHASING, false, InputDevice::Keyboard, nullptr},
      {"ball in flight", THROW_IN_DONE, true, InputDevice::Keyboard, nullptr},
  };
  // Each case has a runtime of its own, so a forced phase or taker cannot leak into the next one.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HeadlessDriver d;
    content::InstallGame(d.runtime());
    Runtime& rt = d.runtime();
    rt.LoadSceneNow(content::kMatchSceneName);
    d.Step(3);
    auto* prompt = rt.FindObjectOfType<KickOffPrompt>();
    auto* inGame = rt.MainCamera()->GetComponent<InGameState_Script>();
    ASSERT_NE(prompt, nullptr);
    // Past the kick-off: the match is on and the ball went out.
    rt.input().SetKey(Key::Space, true);
    ASSERT_TRUE(d.StepUntil([&] { return inGame->state == PLAYING; }, 30));
    rt.input().SetKey(Key::Space, false);
    d.Step();
    // The prompt must be down before the phase is forced; otherwise a leftover kick-off prompt
    // could pass for the one under test.
    ASSERT_FALSE(prompt->prompt->activeSelf());

    GameObject* taker = c.userTakes ? inGame->players.front() : inGame->oponents.front();
    // The same setter names the taker for throw-ins and for corners. The last case keeps a user's
    // taker but moves the phase on, which shows that the taker alone does not bring up the prompt.
    inGame->SetCandidateToThrowIn(taker);
    inGame->state = c.phase;
    // The device is set after the Space press above, so the case's device is the last one whatever
    // that press recorded.
    rt.input().SetLastDevice(c.device);
    d.Step();
    EXPECT_EQ(prompt->prompt->activeSelf(), c.line != nullptr);
    if (c.line) {
      EXPECT_EQ(prompt->text->text, c.line);
    }
  }
}

// A real throw-in: the ball last touched by an opponent gives it to the user,
// whose taker waits with the prompt up; Pass takes it and the prompt goes.
TEST(KickOffPrompt, ShowsForTheUsersThrowInUntilPass) {
  HeadlessDriver d;
  content::InstallGame(d.runtime());
  Runtime& rt = d.runtime();
  rt.LoadSceneNow(content::kMatchSceneName);
  d.Step(3);
  auto* prompt = rt.FindObjectOfType<KickOffPrompt>();
  auto* inGame = rt.MainCamera()->GetComponent<InGameState_Script>();
  rt.input().SetKey(Key::Space, true);
  ASSERT_TRUE(d.StepUntil([&] { return inGame->state == PLAYING; }, 30));
  rt.input().SetKey(Key::Space, false);
  d.Step();

  // Only the last touch and the THROW_IN state are set here; the match itself then picks the side
  // and the taker, unlike the test above, which places them by hand.
  inGame->SetLastTouched(inGame->oponents.front());
  inGame->state = THROW_IN;
  ASSERT_TRUE(d.StepUntil([&] { return inGame->state == THROW_IN_CHASING; }, 5));
  // Thirty steps without a key show that the throw-in does not take itself when it is the user's.
  d.Step(30);
  ASSERT_EQ(inGame->state, THROW_IN_CHASING) << "the user's taker waits for Pass";
  EXPECT_TRUE(prompt->prompt->activeSelf());

  rt.input().SetKey(Key::Space, true);
  ASSERT_TRUE(d.StepUntil([&] { return inGame->state != THROW_IN_CHASING; }, 30));
  rt.input().SetKey(Key::Space, false);
  d.Step();
  EXPECT_FALSE(prompt->prompt->activeSelf());
}

}  // namespace
}  // namespace kb
