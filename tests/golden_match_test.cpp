// Whole matches against recorded results: the same seed and options must give
// the same score, the same number of frames and, bit for bit, the same final
// state (ball, players and keepers where they stand, the phase, the clock).
// Any change to the rules, the physics, the autopilot or the frame loop that
// alters play shows up here.
//
// When a change is meant to alter play, regenerate the expected rows: run
//   build/kickabout_tests --gtest_filter='GoldenMatch.*'
// Every case that differs prints its new row ("new row: {...}"); paste those
// rows over the old ones in kCases below and say in the commit why play changed.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "match/InGameState_Script.hpp"
#include "match/Sphere.hpp"
#include "platform/preferences.hpp"
#include "platform/runtime.hpp"
#include "presentation/GameManager.hpp"
#include "sim/simulate.hpp"

namespace kb::sim {
namespace {

// FNV-1a over the raw bytes of the values fed in.
class StateHash {
 public:
  template <class T>
  void Add(const T& value) {
    unsigned char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    for (unsigned char b : bytes) hash_ = (hash_ ^ b) * 0x100000001b3ull;
  }
  void Add(const Vec3& v) {
    Add(v.x);
    Add(v.y);
    Add(v.z);
  }
  std::uint64_t value() const { return hash_; }

 private:
  std::uint64_t hash_ = 0xcbf29ce484222325ull;
};

// The final state of the match the runtime holds; 0 when there is no match.
std::uint64_t FinalStateHash(Runtime& rt) {
  GameObject* cam = rt.MainCamera();
  auto* match = cam ? cam->GetComponent<InGameState_Script>() : nullptr;
  if (!match) return 0;
  StateHash h;
  h.Add(static_cast<int>(match->state));
  h.Add(match->bFirstHalf);
  if (match->sphere) h.Add(match->sphere->transform().position());
  for (const auto* side : {&match->players, &match->oponents})
    for (GameObject* p : *side) h.Add(p->transform().position());
  for (GameObject* k : {match->keeper, match->keeper_oponent})
    if (k) h.Add(k->transform().position());
  if (auto* gm = rt.FindObjectOfType<GameManager>()) {
    h.Add(gm->minutes);
    h.Add(gm->seconds);
    h.Add(gm->timeMatch);
  }
  return h.value();
}

struct GoldenCase {
  std::uint64_t seed;
  int time;  // "time" choice
  int mode;  // "mode" (difficulty)
  int home, away;
  long long frames;
  std::uint64_t stateHash;
};

const GoldenCase kCases[] = {
    {1, 0, 1, 1, 0, 10385, 0xb53bd6207f318d61},
    {5, 1, 2, 3, 1, 14734, 0x498fffe1ee1f22af},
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

}  // namespace
}  // namespace kb::sim
