// The challenge ladder: the 28 levels' tasks, times and who stands where.
#include <string>
#include <utility>
#include <vector>

#include "content/levels.hpp"

namespace kb::content {

namespace {

using K = ChallengeKind;

// Six kinds, mixed so that no two levels in a row ask the same, and harder as
// the ladder climbs: less time, starts further out, more and faster
// defenders, more passes and gates, bigger walls. Keys sit on the natural
// route of every other level, so three keys (and the key boxes) come every
// five or six levels.
//
// The first level of each kind leaves plenty of time; the later ones give
// little more than a good run of the task takes (a person at the keys needs
// about 5 s for level 22's shot, 13-14 s for the last slaloms), so fewer
// first tries are won the further up the ladder a kind comes back.
// The last two free kicks stand their wall closer (5.7 rather than 7), so
// fewer strikes both clear it and go in; a full-charge strike still clears
// it (at 5.5 it no longer does).

LevelDesign BeatTheKeeper(float time, Vec3 start) {
  LevelDesign s;
  s.rules.kind = K::BeatTheKeeper;
  s.rules.goalText = "Score past the keeper";
  s.rules.timeLimit = time;
  s.start = start;
  return s;
}

LevelDesign Slalom(float time, Vec3 start, std::vector<Vec3> gates, float gap, bool keeper) {
  LevelDesign s;
  s.rules.kind = K::Slalom;
  s.rules.goalText = "Slalom through the gates, then score";
  s.rules.timeLimit = time;
  s.rules.gates = std::move(gates);
  s.rules.gateHalfWidth = gap;
  s.start = start;
  s.keeper = keeper;
  return s;
}

LevelDesign Defenders(float time, Vec3 start, std::vector<Vec3> defenders, float speed) {
  LevelDesign s;
  s.rules.kind = K::BeatDefenders;
  s.rules.goalText = defenders.size() > 1 ? "Beat both defenders, score" : "Beat the defender, score";
  s.rules.timeLimit = time;
  s.start = start;
  s.defenders = std::move(defenders);
  s.defenderSpeed = speed;
  return s;
}

LevelDesign Passing(float time, int passes, Vec3 start, std::vector<Vec3> mates, std::vector<Vec3> defenders = {}) {
  LevelDesign s;
  s.rules.kind = K::Passing;
  s.rules.goalText = "Pass to your team-mates, then score";
  s.rules.timeLimit = time;
  s.rules.passesNeeded = passes;
  s.start = start;
  s.mates = std::move(mates);
  s.defenders = std::move(defenders);
  s.defenderSpeed = 0.6f;
  return s;
}

// The keeper lines up beside the wall, as keepers do: `keeperX` across the goal.
LevelDesign FreeKick(float time, int attempts, Vec3 spot, int wall, float distance, float keeperX) {
  LevelDesign s;
  s.rules.attempts = attempts;
  s.keeperX = keeperX;
  s.rules.kind = K::FreeKick;
  s.rules.goalText = "Free kick over the wall";
  s.rules.timeLimit = time;
  s.start = spot;
  s.wall = wall;
  s.wallDistance = distance;
  return s;
}

LevelDesign WinTheBall(float time, Vec3 start, Vec3 attacker, float speed, float spread) {
  LevelDesign s;
  s.rules.attackerSpread = spread;
  s.rules.kind = K::WinTheBall;
  s.rules.goalText = "Win the ball before he scores";
  s.rules.timeLimit = time;
  s.start = start;
  s.keeper = false;
  s.attacker = attacker;
  s.attackerSpeed = speed;
  return s;
}

LevelDesign WithKey(LevelDesign s, Vec3 key) {
  s.keys.push_back(key);
  return s;
}
LevelDesign WithContinue(LevelDesign s) {
  s.rules.offersContinue = true;
  return s;
}

std::vector<LevelDesign> MakeLevels() {
  return {
      // 1-7: one thing at a time, plenty of time.
      BeatTheKeeper(30.0f, {0.0f, 0.0f, 18.0f}),
      WithKey(Slalom(40.0f, {0.0f, 0.0f, -5.0f}, {{-3.0f, 0.0f, 5.0f}, {3.0f, 0.0f, 13.0f}}, 2.0f, false),
              {-3.0f, 0.0f, 5.0f}),
      WithKey(BeatTheKeeper(25.0f, {-10.0f, 0.0f, 14.0f}), {-8.5f, 0.0f, 18.0f}),
      Defenders(35.0f, {0.0f, 0.0f, -5.0f}, {{5.0f, 0.0f, 12.0f}}, 0.5f),
      WithKey(Passing(40.0f, 1, {0.0f, 0.0f, -12.0f}, {{0.0f, 0.0f, -1.0f}}), {0.0f, 0.0f, -8.0f}),
      FreeKick(24.0f, 3, {0.0f, 0.0f, 22.0f}, 3, 8.0f, 1.6f),
      WithKey(Slalom(40.0f, {0.0f, 0.0f, -10.0f}, {{-4.0f, 0.0f, 0.0f}, {4.0f, 0.0f, 8.0f}, {-2.0f, 0.0f, 16.0f}},
                     2.0f, false),
              {4.0f, 0.0f, 8.0f}),
      // 8-14: a defender, two passes, the first attacker to stop.
      WithContinue(WinTheBall(20.0f, {3.0f, 0.0f, -22.0f}, {0.0f, 0.0f, -5.0f}, 0.6f, 3.0f)),
      WithKey(Defenders(35.0f, {0.0f, 0.0f, -5.0f}, {{-5.0f, 0.0f, 14.0f}}, 0.55f), {0.0f, 0.0f, 2.0f}),
      Passing(40.0f, 2, {0.0f, 0.0f, -20.0f}, {{2.0f, 0.0f, -9.0f}, {-2.0f, 0.0f, 2.0f}}),
      WithKey(BeatTheKeeper(7.1f, {0.0f, 0.0f, 0.0f}), {0.0f, 0.0f, 6.0f}),
      FreeKick(20.0f, 2, {4.0f, 0.0f, 20.0f}, 4, 7.5f, -1.5f),
      WithKey(Slalom(12.86f, {0.0f, 0.0f, -15.0f},
                     {{-4.0f, 0.0f, -6.0f}, {4.0f, 0.0f, 2.0f}, {-4.0f, 0.0f, 10.0f}, {2.0f, 0.0f, 17.0f}}, 1.8f,
                     true),
              {4.0f, 0.0f, 2.0f}),
      WithContinue(WinTheBall(20.0f, {-3.0f, 0.0f, -24.0f}, {4.0f, 0.0f, -4.0f}, 0.85f, 3.0f)),
      // 15-21: two defenders, passes with a defender about, bigger walls.
      WithKey(Defenders(9.83f, {0.0f, 0.0f, -10.0f}, {{4.0f, 0.0f, 2.0f}, {-4.0f, 0.0f, 14.0f}}, 0.55f),
              {0.0f, 0.0f, -4.0f}),
      Passing(9.45f, 2, {0.0f, 0.0f, -20.0f}, {{3.0f, 0.0f, -9.0f}, {-3.0f, 0.0f, 2.0f}}, {{-3.0f, 0.0f, -4.0f}}),
      FreeKick(16.0f, 2, {-6.0f, 0.0f, 18.0f}, 5, 5.7f, 1.8f),
      WithKey(Slalom(13.9f, {0.0f, 0.0f, -18.0f},
                     {{-4.0f, 0.0f, -9.0f}, {4.0f, 0.0f, -1.0f}, {-4.0f, 0.0f, 7.0f}, {4.0f, 0.0f, 14.0f},
                      {0.0f, 0.0f, 20.0f}},
                     1.7f, true),
              {4.0f, 0.0f, -1.0f}),
      WithKey(Defenders(9.75f, {0.0f, 0.0f, -10.0f}, {{-4.0f, 0.0f, 2.0f}, {4.0f, 0.0f, 13.0f}}, 0.7f),
              {0.0f, 0.0f, -5.0f}),
      WithContinue(WinTheBall(7.0f, {3.0f, 0.0f, -24.0f}, {-4.0f, 0.0f, -6.0f}, 0.9f, 3.5f)),
      WithKey(Passing(11.6f, 3, {0.0f, 0.0f, -28.0f}, {{2.0f, 0.0f, -17.0f}, {-2.0f, 0.0f, -6.0f}, {2.0f, 0.0f, 5.0f}}),
              {2.0f, 0.0f, 12.0f}),
      // 22-28: little time, faster defenders, the whole lot.
      BeatTheKeeper(5.2f, {0.0f, 0.0f, 8.0f}),
      FreeKick(12.0f, 1, {0.0f, 0.0f, 17.0f}, 7, 5.7f, -1.6f),
      WithKey(Slalom(13.5f, {0.0f, 0.0f, -18.0f},
                     {{-4.0f, 0.0f, -9.0f}, {4.0f, 0.0f, -1.0f}, {-4.0f, 0.0f, 7.0f}, {3.0f, 0.0f, 14.0f},
                      {0.0f, 0.0f, 19.0f}},
                     1.6f, true),
              {-4.0f, 0.0f, 7.0f}),
      WithKey(Defenders(9.42f, {0.0f, 0.0f, -10.0f}, {{4.0f, 0.0f, 2.0f}, {-4.0f, 0.0f, 12.0f}}, 0.8f),
              {0.0f, 0.0f, -5.0f}),
      WithContinue(WinTheBall(6.0f, {6.0f, 0.0f, -24.0f}, {0.0f, 0.0f, -6.0f}, 0.9f, 4.0f)),
      WithKey(Passing(25.2f, 3, {0.0f, 0.0f, -28.0f}, {{2.0f, 0.0f, -17.0f}, {-2.0f, 0.0f, -6.0f}, {2.0f, 0.0f, 5.0f}},
                      {{3.0f, 0.0f, 14.0f}}),
              {2.0f, 0.0f, 12.0f}),
      WithContinue(Defenders(9.0f, {0.0f, 0.0f, -8.0f}, {{3.0f, 0.0f, 3.0f}, {-3.0f, 0.0f, 13.0f}}, 0.85f)),
  };
}

}  // namespace

const std::vector<LevelDesign>& Levels() {
  static const std::vector<LevelDesign> kLevels = MakeLevels();
  return kLevels;
}

std::string LevelSceneName(int levelIndex) { return std::to_string(levelIndex + kFirstLevelBuildIndex); }

}  // namespace kb::content
