#include "match/match_phase.hpp"

#include "platform/runtime.hpp"

namespace kb {

ObjectHandle MatchPhase::HandleOf(const GameObject* o) { return o ? o->handle() : ObjectHandle{}; }
GameObject* MatchPhase::lastTouched() const { return runtime().Resolve(lastTouched_); }
GameObject* MatchPhase::whoLastTouched() const { return runtime().Resolve(whoLastTouched_); }
GameObject* MatchPhase::candidateToThrowIn() const { return runtime().Resolve(candidateToThrowIn_); }

bool MatchPhase::AcceptTouch(const GameObject&) {
  if (!BallIsDead()) return true;
  // A contact reported in the very step the ball went out started from a
  // ball already over the line: refused, but not a touch of a waiting ball.
  if (runtime().time().time > deadSince_) ++deadBallTouches;
  return false;
}

}  // namespace kb
