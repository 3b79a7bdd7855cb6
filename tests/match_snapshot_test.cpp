// The match's read-only view for the debug overlay: it tells what the match
// holds (phase, clock, score, ball, every player's state), and only when a
// match is being played.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "content/match_scene.hpp"
#include "content/match_tuning.hpp"
#include "content/scenes.hpp"
#include "match/GoalKeeper_Script.hpp"
#include "match/InGameState_Script.hpp"
#include "match/Player_Script.hpp"
#include "match/Sphere.hpp"
#include "match/match_services.hpp"
#include "match/match_snapshot.hpp"
#include "platform/driver.hpp"
#include "platform/find_by_name.hpp"
#include "platform/game_object.hpp"
#include "sim/autopilot.hpp"

namespace kb {
namespace {

bool AnyLineHas(const std::vector<std::string>& lines, const std::string& text) {
  return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
}

TEST(MatchSnapshot, TellsWhatTheMatchHoldsAndItsLinesSayIt) {
  HeadlessDriver driver(5);
  Runtime& rt = driver.runtime();
  content::InstallGame(rt);
  rt.CreateScene("Menu").CreateObject("Title");
  EXPECT_FALSE(TakeMatchSnapshot(rt)) << "no match in a scene without one";

  sim::Autopilot pilot(5);  // takes the user's kick-off, so the ball is played
  rt.AddInputSource(&pilot);
  ASSERT_TRUE(rt.LoadSceneNow(content::kMatchSceneName));
  auto* match = rt.FindObjectOfType<InGameState_Script>();
  ASSERT_NE(match, nullptr);
  // Into play, until the ball has been touched and is carried.
  driver.Step(2);
  for (int i = 0; i < 64 * 60 && !(match->lastTouched() && match->sphere->owner); ++i) driver.Step();
  ASSERT_NE(match->sphere->owner, nullptr) << "nobody carried the ball in a minute";
  ASSERT_NE(match->lastTouched(), nullptr);

  const std::optional<MatchSnapshot> s = TakeMatchSnapshot(rt);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->phase, ToString(match->state));
  EXPECT_EQ(s->minute, match->gameTime->MatchMinute());
  EXPECT_EQ(s->half, match->bFirstHalf);
  EXPECT_EQ(s->score[0], match->score_local);
  EXPECT_EQ(s->score[1], match->score_visiting);
  EXPECT_EQ(s->owner, match->sphere->owner->name);
  EXPECT_EQ(s->lastToucher, match->lastTouched()->name);

  // Everyone, keepers first, each with the state its own component holds.
  ASSERT_EQ(s->people.size(), static_cast<std::size_t>(2 * (content::tuning::kPlayersPerSide + 1)));
  EXPECT_EQ(s->people.front().name, match->keeper->name);
  EXPECT_TRUE(s->people.front().userSide);
  EXPECT_FALSE(s->people.back().userSide);
  for (const MatchSnapshot::Person& p : s->people) {
    SCOPED_TRACE(p.name);
    GameObject* o = FindObjectByName(rt, p.name);
    ASSERT_NE(o, nullptr);
    if (auto* player = o->GetComponent<Player_Script>()) EXPECT_EQ(p.state, ToString(player->state));
    else EXPECT_EQ(p.state, ToString(o->GetComponent<GoalKeeper_Script>()->state));
  }

  const std::vector<std::string> lines = SnapshotLines(*s);
  EXPECT_TRUE(AnyLineHas(lines, s->phase));
  EXPECT_TRUE(AnyLineHas(lines, "minute " + std::to_string(s->minute)));
  EXPECT_TRUE(AnyLineHas(lines, "ball: " + s->owner));
  EXPECT_TRUE(AnyLineHas(lines, "last touch: " + s->lastToucher));
  for (const MatchSnapshot::Person& p : s->people) EXPECT_TRUE(AnyLineHas(lines, p.name + " " + p.state)) << p.name;
  EXPECT_EQ(lines.size(), 2 + static_cast<std::size_t>(content::tuning::kPlayersPerSide + 1)) << "a line per pair";
  rt.RemoveInputSource(&pilot);
}

}  // namespace
}  // namespace kb
