// Whole matches against recorded results: the same seed and options must give
// the same score, the same number of frames and, bit for bit, the same final
// state (ball, players and keepers where they stand, the phase, the clock).
// Any change to the rules, the physics, the autopilot or the frame loop that
// alters play shows up here.
//
// When a change is meant to alter play, regenerate the expected rows: run
//   build/kickabout_tests --gtest_filter='Golden*'
// Every case that differs prints its new row ("new row: {...}"); paste those
// rows over the old ones in kCases, kTournamentRun or kLevelCases below and
// say in the commit why play changed. A change to the levels' content shows
// in kLevelCases the same way (one level of each kind is recorded).
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>

#include "content/levels.hpp"
#include "match/InGameState_Script.hpp"
#include "match/Sphere.hpp"
#include "platform/preferences.hpp"
#include "platform/runtime.hpp"
#include "presentation/GameManager.hpp"
#include "sim/level_run.hpp"
#include "sim/simulate.hpp"
#include "sim/state_hash.hpp"

namespace kb::sim {
namespace {

struct GoldenCase {
  std::uint64_t seed;
  int time;  // "time" choice
  int mode;  // "mode" (difficulty)
  int home, away;
  long long frames;
  std::uint64_t stateHash;
};

const GoldenCase kCases[] = {
    {1, 0, 1, 1, 1, 9309, 0x2524864ed30a6f31},
    {5, 1, 2, 1, 1, 12971, 0xef9725057636cad7},
};

TEST(GoldenMatch, SeedAndOptionsGiveTheRecordedMatch) {
  for (const GoldenCase& c : kCases) {
    SimulateOptions options;
    options.seed = c.seed;
    options.time = c.time;
    options.mode = c.mode;
    auto prefs = MakeMemoryPreferences();
    std::uint64_t hash = 0;
    const MatchReport r = PlayMatch(options, 1, *prefs, nullptr, [&](Runtime& rt) { hash = FinalStateHash(rt); });
    const bool same = r.score[0] == c.home && r.score[1] == c.away && r.frames == c.frames && hash == c.stateHash;
    EXPECT_TRUE(r.finished) << "seed " << c.seed;
    char row[160];
    std::snprintf(row, sizeof row, "{%" PRIu64 ", %d, %d, %d, %d, %lld, 0x%016" PRIx64 "},", c.seed, c.time, c.mode,
                  r.score[0], r.score[1], r.frames, hash);
    EXPECT_TRUE(same) << "seed " << c.seed << " time " << c.time << " mode " << c.mode << " played differently: "
                      << r.score[0] << "-" << r.score[1] << " in " << r.frames << " frames (recorded " << c.home << "-"
                      << c.away << " in " << c.frames << ")\n  new row: " << row;
  }
}

// Work a window does only for the picture (heads turning toward the ball) is
// skipped headless; it must never feed back into play.
TEST(GoldenMatch, DrawingOnlyWorkDoesNotChangePlay) {
  const GoldenCase& c = kCases[0];
  std::uint64_t hashes[2] = {};
  MatchReport reports[2];
  for (int drawn = 0; drawn < 2; ++drawn) {
    SimulateOptions options;
    options.seed = c.seed;
    options.time = c.time;
    options.mode = c.mode;
    options.framesDrawn = drawn == 1;
    auto prefs = MakeMemoryPreferences();
    reports[drawn] = PlayMatch(options, 1, *prefs, nullptr, [&](Runtime& rt) { hashes[drawn] = FinalStateHash(rt); });
  }
  EXPECT_EQ(reports[0].frames, reports[1].frames);
  EXPECT_EQ(reports[0].score[0], reports[1].score[0]);
  EXPECT_EQ(reports[0].score[1], reports[1].score[1]);
  EXPECT_EQ(hashes[0], hashes[1]);
}

// A whole tournament on one store, from the first group match to the final:
// the stage each match plays, the drawn opponent and the result carry from
// match to match through the store.
struct TournamentRow {
  int match;
  int stage, stageAfter;
  int teams[2];
  int home, away;
  long long frames;
  std::uint64_t stateHash;
};

constexpr std::uint64_t kTournamentSeed = 1;
const TournamentRow kTournamentRun[] = {
    {1, 0, 1, {0, 2}, 1, 0, 9662, 0x4cebcf27b1b30c4e},
    {2, 1, 0, {0, 8}, 0, 1, 8275, 0x3efc17ea8f4ffb58},
    {3, 0, 1, {0, 6}, 0, 1, 9166, 0x0ea92e123f5475d2},
    {4, 1, 2, {0, 1}, 2, 1, 9719, 0xf361b8dc3338e8d4},
};

TEST(GoldenMatch, ATournamentRunGivesTheRecordedMatches) {
  SimulateOptions options;
  options.seed = kTournamentSeed;
  options.tournament = 0;
  auto prefs = MakeMemoryPreferences();
  std::string rows;
  bool same = true;
  const int matches = 4;
  for (int k = 1; k <= matches; ++k) {
    std::uint64_t hash = 0;
    const MatchReport r = PlayMatch(options, k, *prefs, nullptr, [&](Runtime& rt) { hash = FinalStateHash(rt); });
    EXPECT_TRUE(r.finished) << "match " << k;
    char row[200];
    std::snprintf(row, sizeof row, "    {%d, %d, %d, {%d, %d}, %d, %d, %lld, 0x%016" PRIx64 "},\n", k,
                  r.tournamentStage, r.tournamentStageAfter, r.teams[0], r.teams[1], r.score[0], r.score[1], r.frames,
                  hash);
    rows += row;
    const TournamentRow* want = k <= static_cast<int>(std::size(kTournamentRun)) ? &kTournamentRun[k - 1] : nullptr;
    same = same && want && want->stage == r.tournamentStage && want->stageAfter == r.tournamentStageAfter &&
           want->teams[0] == r.teams[0] && want->teams[1] == r.teams[1] && want->home == r.score[0] &&
           want->away == r.score[1] && want->frames == r.frames && want->stateHash == hash;
  }
  same = same && std::size(kTournamentRun) == static_cast<std::size_t>(matches);
  EXPECT_TRUE(same) << "the tournament from seed " << kTournamentSeed << " played differently; new rows:\n" << rows;
}

// One challenge level of each kind, played as `simulate --level N --json`
// plays it on a new store (the level opened as --unlocked does): the whole
// report line, frames, coins, keys and the ladder's counters, is recorded.
struct LevelRow {
  int level;
  std::uint64_t seed;
  const char* report;
};

const LevelRow kLevelCases[] = {
    {0, 1, "{\"level\":0,\"scene\":\"2\",\"result\":\"complete\",\"frames\":838,\"coins\":[0,50],\"keys\":[0,0],\"level_number\":[0,1],\"level_completed\":[2,3],\"gift_fill\":[0,1],\"next_scene\":\"3\"}"},
    {1, 1, "{\"level\":1,\"scene\":\"3\",\"result\":\"complete\",\"frames\":1137,\"coins\":[0,50],\"keys\":[0,1],\"level_number\":[1,2],\"level_completed\":[2,2],\"gift_fill\":[0,1],\"next_scene\":\"4\"}"},
    {3, 1, "{\"level\":3,\"scene\":\"5\",\"result\":\"complete\",\"frames\":1116,\"coins\":[0,50],\"keys\":[0,0],\"level_number\":[3,4],\"level_completed\":[2,2],\"gift_fill\":[0,1],\"next_scene\":\"6\"}"},
    {4, 1, "{\"level\":4,\"scene\":\"6\",\"result\":\"complete\",\"frames\":1107,\"coins\":[0,50],\"keys\":[0,1],\"level_number\":[4,5],\"level_completed\":[2,2],\"gift_fill\":[0,1],\"next_scene\":\"7\"}"},
    {5, 1, "{\"level\":5,\"scene\":\"7\",\"result\":\"complete\",\"frames\":779,\"coins\":[0,50],\"keys\":[0,0],\"level_number\":[5,6],\"level_completed\":[2,2],\"gift_fill\":[0,1],\"next_scene\":\"8\"}"},
    {7, 1, "{\"level\":7,\"scene\":\"9\",\"result\":\"complete\",\"frames\":802,\"coins\":[0,50],\"keys\":[0,0],\"level_number\":[7,8],\"level_completed\":[2,2],\"gift_fill\":[0,1],\"next_scene\":\"10\"}"},
};

TEST(GoldenLevel, OneLevelOfEachKindGivesTheRecordedRun) {
  std::set<ChallengeKind> covered;
  for (const LevelRow& c : kLevelCases) {
    ASSERT_LT(c.level, content::kLevelCount);
    covered.insert(content::Levels()[static_cast<std::size_t>(c.level)].rules.kind);
    auto prefs = MakeMemoryPreferences();
    std::string report = FormatLevelReport(PlayLevel(c.level, c.seed, *prefs), true);
    while (!report.empty() && report.back() == '\n') report.pop_back();
    std::string quoted;
    for (char ch : report) quoted += ch == '"' ? std::string("\\\"") : std::string(1, ch);
    EXPECT_EQ(report, c.report) << "level " << c.level << " played differently\n  new row: {" << c.level << ", "
                                << c.seed << ", \"" << quoted << "\"},";
  }
  // Every kind is recorded; a content change that moves kinds says which level
  // now holds a missing one.
  for (int i = 0; i < content::kLevelCount; ++i) {
    const ChallengeKind kind = content::Levels()[static_cast<std::size_t>(i)].rules.kind;
    EXPECT_TRUE(covered.count(kind)) << "no recorded level of kind " << static_cast<int>(kind) << "; level " << i
                                     << " is one: add its row";
    covered.insert(kind);  // one message per missing kind
  }
}

}  // namespace
}  // namespace kb::sim
