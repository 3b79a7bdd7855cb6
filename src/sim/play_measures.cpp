#include "sim/play_measures.hpp"

#include <algorithm>
#include <cmath>

#include "content/match_tuning.hpp"
#include "content/pitch_layout.hpp"
#include "match/GoalKeeper_Script.hpp"
#include "match/InGameState_Script.hpp"
#include "match/Player_Script.hpp"
#include "match/Sphere.hpp"
#include "match/match_types.hpp"
#include "platform/game_object.hpp"
#include "platform/physics.hpp"

namespace kb::sim {

namespace {

namespace t = content::tuning;

float FlatDistance(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

// Each side's keeper guards the goal line at its own end: the user's side
// defends z < 0.
float GoalLineZ(int side) { return side == 0 ? -content::kPitch.halfLength : content::kPitch.halfLength; }

GameObject* KeeperOf(const InGameState_Script& match, int side) {
  return side == 0 ? match.keeper : match.keeper_oponent;
}

const GoalKeeper_Script* KeeperScript(const InGameState_Script& match, int side) {
  GameObject* k = KeeperOf(match, side);
  return k ? k->GetComponent<GoalKeeper_Script>() : nullptr;
}

int Score(const InGameState_Script& match, int side) { return side == 0 ? match.score_local : match.score_visiting; }

// Near enough that the keeper's body or its dive reaches the ball.
constexpr float kKeeperReach = 2.0f;
// A shot the keeper reaches that loses more than half its speed towards the
// goal in one frame was stopped by the keeper.
constexpr float kBlockedSpeedShare = 0.5f;
constexpr float kShotSpeedFloor = 5.0f;

}  // namespace

void PlayMeasures::ShotReleased(int side) {
  shotSide_ = side;
  shotAge_ = 0.0f;
}

void PlayMeasures::AfterFrame(const InGameState_Script& match, const Sphere& ball, float dt) {
  WatchStoppage(match.state, dt);
  WatchKeepers(match, dt);
  WatchPerch(match, ball, dt);
  WatchCarrier(ball);
  WatchShot(match, ball, dt);
  WatchRestartSide(match);
  WatchDeadBall(match);
  WatchFrozen(match, ball, dt);
  WatchBounds(match, ball, dt);
  WatchLateScore(match);
  for (int side = 0; side < 2; ++side) score_[side] = Score(match, side);
  const Rigidbody* body = ball.GetComponent<Rigidbody>();
  lastBallVelocity_ = body ? body->velocity() : Vec3(0.0f);
}

void PlayMeasures::WatchStoppage(int phase, float dt) {
  if (phase != phase_) {
    phase_ = phase;
    phaseSeconds_ = 0;
  }
  phaseSeconds_ += dt;
  if (phase != PLAYING && phaseSeconds_ > figures_.longestStopSeconds) {
    figures_.longestStopSeconds = phaseSeconds_;
    figures_.longestStopPhase = phase;
  }
}

void PlayMeasures::WatchKeepers(const InGameState_Script& match, float dt) {
  if (match.state != PLAYING) return;
  for (int side = 0; side < 2; ++side) {
    const GameObject* k = KeeperOf(match, side);
    if (k && std::fabs(k->transform().position().z - GoalLineZ(side)) > kKeeperAwayDistance)
      figures_.keeperAwaySeconds[side] += dt;
  }
}

void PlayMeasures::WatchPerch(const InGameState_Script& match, const Sphere& ball, float dt) {
  const Rigidbody* body = ball.GetComponent<Rigidbody>();
  const Vec3 b = ball.transform().position();
  // Held (kinematic) or carried balls are where the rules put them; a ball
  // far above everyone is in flight.
  bool perched = !(body && body->isKinematic()) && !ball.owner && b.y > kPerchHeight &&
                 b.y < t::kPlayerHeight + 1.0f;
  if (perched) {
    bool onSomeone = false;
    auto over = [&](const GameObject* o, float radius) {
      if (o && FlatDistance(o->transform().position(), b) < radius + t::kBallRadius + 0.05f) onSomeone = true;
    };
    for (const auto* list : {&match.players, &match.oponents})
      for (const GameObject* o : *list) over(o, t::kPlayerRadius);
    over(match.keeper, t::kKeeperRadius);
    over(match.keeper_oponent, t::kKeeperRadius);
    perched = onSomeone;
  }
  if (!perched) {
    perchRun_ = 0;
    return;
  }
  perchRun_ += dt;
  figures_.perchedSeconds += dt;
  figures_.perchedLongestSeconds = std::max(figures_.perchedLongestSeconds, perchRun_);
}

void PlayMeasures::WatchCarrier(const Sphere& ball) {
  if (!ball.owner) return;
  const Player_Script* p = ball.owner->GetComponent<Player_Script>();
  if (!p) return;
  const int side = ball.owner->CompareTag(tags::kPlayerTeam1) ? 0 : ball.owner->CompareTag(tags::kOponentTeam) ? 1 : -1;
  if (side >= 0) figures_.staminaMin[side] = std::min(figures_.staminaMin[side], p->stamina);
}

void PlayMeasures::WatchShot(const InGameState_Script& match, const Sphere& ball, float dt) {
  if (shotSide_ < 0) return;
  const int side = shotSide_, keeperSide = 1 - shotSide_;
  shotAge_ += dt;
  auto decide = [&](bool onTarget, bool saved) {
    if (onTarget) ++figures_.shotsOnTarget[side];
    if (saved) ++figures_.saves[keeperSide];
    shotSide_ = -1;
  };

  if (Score(match, side) > score_[side]) return decide(true, false);
  const GoalKeeper_Script* keeper = KeeperScript(match, keeperSide);
  const bool caught = keeper && (keeper->state == keeper_state::GET_BALL_DOWN ||
                                 keeper->state == keeper_state::UP_WITH_BALL);
  if (caught) return decide(true, true);
  if (keeper) {
    const Rigidbody* body = ball.GetComponent<Rigidbody>();
    const Vec3 v = body ? body->velocity() : Vec3(0.0f);
    const float towardsGoal = keeperSide == 1 ? 1.0f : -1.0f;  // the away goal is at +z
    const float before = lastBallVelocity_.z * towardsGoal, now = v.z * towardsGoal;
    const bool reached = FlatDistance(keeper->transform().position(), ball.transform().position()) < kKeeperReach;
    if (reached && before > kShotSpeedFloor && now < before * kBlockedSpeedShare) return decide(true, true);
  }
  const bool out = match.state != PLAYING && match.state != GOAL;
  if (ball.owner || out || shotAge_ > kShotDecideSeconds) decide(false, false);
}

// 0 for the user's side (keeper included), 1 for the computer's, -1 for neither.
int SideOf(const GameObject* o) {
  if (!o) return -1;
  if (o->CompareTag(tags::kPlayerTeam1) || o->CompareTag(tags::kGoalKeeper)) return 0;
  if (o->CompareTag(tags::kOponentTeam) || o->CompareTag(tags::kGoalKeeperOponent)) return 1;
  return -1;
}

void PlayMeasures::WatchRestartSide(const InGameState_Script& match) {
  const InGameState s = match.state;
  const bool dead = match.BallIsDead();
  // Touches of a live ball, in open play or from a restart just taken; and, in
  // the frame the ball goes dead, the touch the match accepted in that frame's
  // open play before the out call (the contact in the step that carried the
  // ball over the line). From then on the match refuses every touch.
  if (!dead || !deadSeen_) {
    if (const int side = SideOf(match.lastTouched()); side >= 0) lastInPlaySide_ = side;
  }
  deadSeen_ = dead;
  if (!dead) {
    restartJudged_ = false;
    return;
  }
  if (restartJudged_) return;
  const GameObject* taker = nullptr;
  if (s == THROW_IN_CHASING || s == CORNER_CHASING) taker = match.candidateToThrowIn();
  if (s == GOAL_KICK_RUNNING) taker = match.goalKeeper;
  if (!taker) return;
  restartJudged_ = true;
  if (lastInPlaySide_ >= 0 && SideOf(taker) == lastInPlaySide_) ++figures_.wrongSideRestarts;
}

void PlayMeasures::WatchDeadBall(const InGameState_Script& match) {
  const bool dead = match.BallIsDead();
  if (dead && !wasDead_) deadToucher_ = match.lastTouched();
  // A last touch that moves while the ball is dead is a touch the rules let through.
  if (dead && wasDead_ && match.lastTouched() != deadToucher_) {
    ++movedDeadTouches_;
    deadToucher_ = match.lastTouched();
  }
  wasDead_ = dead;
  // A contact the match refused leaves the last toucher as it was, so the two
  // never count the same touch.
  figures_.deadBallTouches = movedDeadTouches_ + match.deadBallTouches;
}

void PlayMeasures::WatchFrozen(const InGameState_Script& match, const Sphere& ball, float dt) {
  if (match.state != PLAYING) return;
  figures_.openPlaySeconds += dt;
  for (int side = 0; side < 2; ++side)
    for (const GameObject* o : side == 0 ? match.players : match.oponents) {
      const Player_Script* p = o ? o->GetComponent<Player_Script>() : nullptr;
      if (p && o != ball.owner && player_state::IsRestartWait(p->state)) figures_.frozenSeconds[side] += dt;
    }
}

void PlayMeasures::WatchBounds(const InGameState_Script& match, const Sphere& ball, float dt) {
  const content::PitchLayout& P = content::kPitch;
  const Vec3 b = ball.transform().position();
  figures_.ballMaxHeight = std::max(figures_.ballMaxHeight, b.y);

  // Out of bounds: the whole ball over a line, except inside a goal's frame.
  const float r = t::kBallRadius;
  const bool inGoal = std::fabs(b.x) < P.goalHalfWidth + t::kPostThickness && b.y < P.goalHeight + t::kPostThickness &&
                      std::fabs(b.z) < P.halfLength + P.goalDepth + r;
  const bool beyond = std::fabs(b.x) > P.halfWidth + r || std::fabs(b.z) > P.halfLength + r;
  if (match.state == PLAYING && beyond && !inGoal) {
    outRun_ += dt;
    figures_.outOfBoundsSeconds += dt;
    figures_.outOfBoundsLongestSeconds = std::max(figures_.outOfBoundsLongestSeconds, outRun_);
  } else {
    outRun_ = 0;
  }

  // The stadium: inside the boards and under the catch net.
  const float bx = P.halfWidth + t::kBoardDistance, bz = P.halfLength + t::kBoardDistance;
  auto outside = [&](const GameObject* o) {
    if (!o) return false;
    const Vec3 p = o->transform().position();
    return std::fabs(p.x) > bx || std::fabs(p.z) > bz;
  };
  bool any = outside(&ball.gameObject()) || b.y > t::kCatchNetHeight;
  for (const auto* list : {&match.players, &match.oponents})
    for (const GameObject* o : *list) any = any || outside(o);
  any = any || outside(match.keeper) || outside(match.keeper_oponent);
  if (any) ++figures_.outsideStadiumFrames;
}

void PlayMeasures::WatchLateScore(const InGameState_Script& match) {
  if (!match.FullTimeCalled()) return;
  for (int side = 0; side < 2; ++side) {
    const int now = Score(match, side);
    if (finalScore_[side] < 0) finalScore_[side] = now;
    if (now != finalScore_[side]) {
      ++figures_.lateScoreChanges;
      finalScore_[side] = now;
    }
  }
}

}  // namespace kb::sim
