// The match clock, the difficulty tables and what GameManager shows on start.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game_base/pref_keys.hpp"
#include "match/InGameState_Script.hpp"
#include "platform/driver.hpp"
#include "platform/ui.hpp"
#include "presentation/GameManager.hpp"

namespace kb {
namespace {

// A match scene reduced to the clock: a switched-off state machine whose phase
// and score the test sets, and a GameManager with its HUD texts and flags.
struct ClockFixture {
  // The members initialise in this order, and it matters: rt refers into driver, and scene is made
  // through rt, so driver has to come first.
  HeadlessDriver driver;
  Runtime& rt = driver.runtime();
  RecordingAdvertising ads;
  Scene& scene = rt.CreateScene("Football_Match");
  // These three stay null until Build fills them in, so a test calls Build before it touches any
  // of them.
  InGameState_Script* game = nullptr;
  GameManager* clock = nullptr;
  GameObject* ui = nullptr;

  // The recorder goes in before Build, so that the advert calls made when GameManager starts are
  // caught too.
  ClockFixture() { rt.SetAdvertising(&ads); }

  // The new object hangs under ui, so ui must already exist; Build creates it before its first
  // AddText.
  Text* AddText(const std::string& name) { return &scene.CreateObject(name, "Untagged", &ui->transform()).AddComponent<Text>(); }
  Image* AddImage(const std::string& name) {
    return &scene.CreateObject(name, "Untagged", &ui->transform()).AddComponent<Image>();
  }

  // Builds the scene once the preferences are in place.
  void Build(int teams = 3) {
    GameObject& cam = scene.CreateObject("Main Camera", "MainCamera");
    game = &cam.AddComponent<InGameState_Script>();
    // Switched off, the state machine leaves the phase and score alone, so whatever a test writes
    // there holds over the following frames.
    game->SetEnabled(false);
    ui = &scene.CreateObject("Match UI");
    clock = &ui->AddComponent<GameManager>();
    // Flags and names are filled in step, so the same index means the same team in both lists.
    // With the default of 3 the valid indexes are 0 to 2.
    for (int i = 0; i < teams; ++i) {
      auto s = std::make_shared<Sprite>();
      s->name = "flag" + std::to_string(i);
      clock->teamFlag.push_back(s);
      clock->teamName.push_back("Team" + std::to_string(i));
    }
    // The texts and images are assigned before the first Step, because the start code that shows
    // the teams runs only then. That gap also lets a test alter the lists after Build.
    clock->teamNamePlayer = AddText("name player");
    clock->teamNameOpponent = AddText("name opponent");
    clock->teamScorePlayer = AddText("score player");
    clock->teamScoreOpponent = AddText("score opponent");
    clock->gameTime = AddText("clock");
    clock->teamFlagPlayer = AddImage("flag player");
    clock->teamFlagOpponent = AddImage("flag opponent");
  }
};

TEST(MatchClock, SpeedTableGivesTheHalfLengthInOpenPlay) {
  struct Row {
    int time;
    float speed;
    float realSecondsPerHalf;
  };
  // A half is 45 * 60 = 2700 match seconds, so the last column is 2700 divided by the speed: 2700
  // / 45 = 60 and 2700 / 6 = 450. The row for 11 stays a fraction because it does not divide
  // evenly.
  const Row rows[] = {{0, 45, 60}, {1, 30, 90}, {2, 18, 150}, {3, 11, 2700.0f / 11.0f}, {4, 9, 300}, {5, 6, 450}};
  for (const Row& row : rows) {
    SCOPED_TRACE("time " + std::to_string(row.time));
    ClockFixture f;
    f.rt.prefs().SetInt(prefkeys::kTime, row.time);
    f.Build();
    f.game->state = PLAYING;
    f.driver.Step();
    EXPECT_EQ(f.clock->stime, row.time);
    EXPECT_FLOAT_EQ(f.clock->TRANSFORM_TIME, row.speed);
    // At 60 frames a second, plus two seconds of slack, setting 0 gets 60 * 60 + 120 = 3720
    // frames. The limit makes a clock that stands still fail instead of looping for ever.
    const int maxFrames = static_cast<int>(row.realSecondsPerHalf * 60.0f) + 120;
    ASSERT_TRUE(f.driver.StepUntil([&] { return f.clock->minutes >= 45; }, maxFrames));
    const double elapsed = f.rt.time().time;
    // Within a few frames: the float clock gathers rounding over thousands of frames.
    EXPECT_NEAR(elapsed, row.realSecondsPerHalf, 3.0 / 60.0);
    // StepUntil stops on the first frame that reaches minute 45. Even at speed 45 a frame adds
    // only 45 / 60 = 0.75 match seconds, so that frame still falls within second 0.
    EXPECT_EQ(f.clock->seconds, 0);
    EXPECT_EQ(f.clock->gameTime->text, "45:00");
  }
}

TEST(MatchClock, StandsStillOutsideOpenPlayAndWhileFrozen) {
  ClockFixture f;
  f.Build();
  f.game->state = PLAYING;
  f.driver.Step(60);  // one second at the fastest setting: 45 match seconds
  const float before = f.clock->timeMatch;
  // The tolerance of 1 leaves room for about one frame of 0.75 match seconds at the start. The
  // checks below compare with the measured value, not with 45.
  ASSERT_NEAR(before, 45.0f, 1.0f);

  const InGameState stopped[] = {PREPARE_TO_KICK_OFF, KICK_OFF,          GOAL,          THROW_IN,
                                 THROW_IN_CHASING,    THROW_IN_DOING,    THROW_IN_DONE, CORNER,
                                 CORNER_CHASING,      CORNER_DOING,      CORNER_DOING_2, CORNER_DONE,
                                 GOAL_KICK,           GOAL_KICK_RUNNING, GOAL_KICK_KICKING};
  for (InGameState s : stopped) {
    SCOPED_TRACE(ToString(s));
    f.game->state = s;
    f.driver.Step(30);
    // An exact comparison, since nothing at all may be added. In open play these 30 frames would
    // add 22.5 match seconds.
    EXPECT_EQ(f.clock->timeMatch, before);
  }

  // Paused (time scale 0) in open play: the clock holds, the display stays live.
  f.game->state = PLAYING;
  f.rt.SetTimeScale(0.0f);
  // The score changes only after the freeze, so the texts can show 2 and 1 only if the display is
  // refreshed while time stands still.
  f.game->score_local = 2;
  f.game->score_visiting = 1;
  f.driver.Step(120);
  EXPECT_EQ(f.clock->timeMatch, before);
  EXPECT_EQ(f.clock->teamScorePlayer->text, "2");
  EXPECT_EQ(f.clock->teamScoreOpponent->text, "1");

  f.rt.SetTimeScale(1.0f);
  f.driver.Step(60);
  // Much tighter than the first check: 60 frames must add 45 match seconds and none of the 120
  // frozen frames may be made up afterwards.
  EXPECT_NEAR(f.clock->timeMatch, before + 45.0f, 0.01f);
}

TEST(MatchClock, DisplaySplitsMinutesAndSeconds) {
  ClockFixture f;
  f.Build();
  // A phase in which the clock stands still, so each Step only splits and shows the time written
  // by the test.
  f.game->state = GOAL;
  struct Row {
    float timeMatch;
    int minutes, seconds;
    const char* shown;
  };
  // Fractions are cut off, not rounded: 59.99 shows 59 seconds. Minutes run on past the hour and
  // may take three digits: 6005 = 100 * 60 + 5 gives 100:05.
  const Row rows[] = {{0.0f, 0, 0, "00:00"},     {59.99f, 0, 59, "00:59"},  {61.5f, 1, 1, "01:01"},
                      {2790.0f, 46, 30, "46:30"}, {5400.0f, 90, 0, "90:00"}, {6005.0f, 100, 5, "100:05"}};
  for (const Row& r : rows) {
    f.clock->timeMatch = r.timeMatch;
    f.driver.Step();
    EXPECT_EQ(f.clock->minutes, r.minutes) << r.timeMatch;
    EXPECT_EQ(f.clock->seconds, r.seconds) << r.timeMatch;
    EXPECT_EQ(f.clock->gameTime->text, r.shown);
  }
}

TEST(MatchClock, ModeTableSetsBothDrainFactors) {
  struct Row {
    int mode;
    float player, opponent;
  };
  const Row rows[] = {{0, 0.75f, 1.5f}, {1, 1.2f, 1.2f}, {2, 1.5f, 0.85f}};
  for (const Row& r : rows) {
    ClockFixture f;
    f.rt.prefs().SetInt(prefkeys::kMode, r.mode);
    f.Build();
    f.driver.Step();
    EXPECT_EQ(f.clock->smode, r.mode);
    EXPECT_FLOAT_EQ(f.clock->curModePlayer, r.player) << r.mode;
    EXPECT_FLOAT_EQ(f.clock->curModeOpponent, r.opponent) << r.mode;
  }
}

TEST(MatchClock, OutOfRangeSettingsUseTheNearestTableEntry) {
  struct Row {
    int time, mode;
    float speed, player;
  };
  // Each value is pulled to the nearer end of its table: times 9 and 6 count as 5 (speed 6), -4 as
  // 0 (speed 45), modes 7 and 3 as 2, and -1 as 0. The pair 6 and 3 is the first step past the
  // end.
  const Row rows[] = {{9, 7, 6.0f, 1.5f}, {-4, -1, 45.0f, 0.75f}, {6, 3, 6.0f, 1.5f}};
  for (const Row& r : rows) {
    ClockFixture f;
    f.rt.prefs().SetInt(prefkeys::kTime, r.time);
    f.rt.prefs().SetInt(prefkeys::kMode, r.mode);
    f.Build();
    f.driver.Step();
    EXPECT_FLOAT_EQ(f.clock->TRANSFORM_TIME, r.speed);
    EXPECT_FLOAT_EQ(f.clock->curModePlayer, r.player);
    EXPECT_TRUE(f.driver.log().Contains("Preference time"));
    EXPECT_TRUE(f.driver.log().Contains("Preference mode"));
    // The stored values are left as they were.
    EXPECT_EQ(f.rt.prefs().GetInt(prefkeys::kTime), r.time);
  }
}

TEST(MatchClock, StartShowsBothSidesAndSetsUpAdverts) {
  ClockFixture f;
  // The two sides get different teams, so mixing them up would fail the checks on names and flags.
  f.rt.prefs().SetInt(prefkeys::kFlagPlayerNo, 2);
  f.rt.prefs().SetInt(prefkeys::kFlagOplayerNo, 0);
  f.Build();
  f.driver.Step();
  EXPECT_EQ(f.clock->inGame, f.game);
  EXPECT_EQ(f.clock->teamNumberPlayer, 2);
  EXPECT_EQ(f.clock->teamNumberOpponent, 0);
  EXPECT_EQ(f.clock->teamNamePlayer->text, "Team2");
  EXPECT_EQ(f.clock->teamNameOpponent->text, "Team0");
  EXPECT_EQ(f.clock->teamFlagPlayer->sprite, f.clock->teamFlag[2]);
  EXPECT_EQ(f.clock->teamFlagOpponent->sprite, f.clock->teamFlag[0]);
  // Comparing the whole list fixes the order and also rules out further advert calls at the start.
  EXPECT_EQ(f.ads.calls, (std::vector<std::string>{"Initialize", "HideBanner"}));
}

TEST(MatchClock, TeamIndexBeyondTheTeamListFallsBackToTheLastTeam) {
  ClockFixture f;
  f.rt.prefs().SetInt(prefkeys::kFlagPlayerNo, 40);
  f.rt.prefs().SetInt(prefkeys::kFlagOplayerNo, -2);
  f.Build(3);
  f.clock->teamName.resize(2);  // a short name list shows an empty name
  f.driver.Step();
  // The flag list sets the limit, not the name list: 40 comes down to 2, the last of three flags,
  // though only two names are left. At the other end -2 goes up to 0.
  EXPECT_EQ(f.clock->teamNumberPlayer, 2);
  EXPECT_EQ(f.clock->teamNumberOpponent, 0);
  EXPECT_EQ(f.clock->teamNamePlayer->text, "");
  EXPECT_EQ(f.clock->teamFlagPlayer->sprite, f.clock->teamFlag[2]);
  // The log gives the stored value, 40, and not the index 2 used in its place.
  EXPECT_TRUE(f.driver.log().Contains("Preference flag_player_no = 40"));
}

}  // namespace
}  // namespace kb
