#include "match/LineJudge_Script.hpp"

#include "match/Banda_Script.hpp"
#include "match/Corner_Script.hpp"
#include "match/InGameState_Script.hpp"
#include "match/Sphere.hpp"
#include "platform/runtime.hpp"

namespace kb {

namespace {
// Open play, and a restart's ball once the taker has let it go: a throw or
// kick that leaves the pitch before its clip ends is out as well.
bool BallInPlay(const InGameState_Script& game) {
  switch (game.state) {
    case PLAYING:
      return true;
    case THROW_IN_DOING:
    case THROW_IN_DONE:
    case CORNER_DOING_2:
    case CORNER_DONE:
    case GOAL_KICK_KICKING:
      return !game.ballDead;
    default:
      return false;
  }
}
}  // namespace

void LineJudge_Script::Start() {
  sphere = runtime().FindObjectOfType<Sphere>();
  if (sphere) before_ = sphere->transform().position();
}

void LineJudge_Script::LateUpdate() {
  if (!sphere) return;
  const Vec3 now = sphere->transform().position();
  const Vec3 before = before_;
  before_ = now;
  GameObject* cam = runtime().MainCamera();
  InGameState_Script* game = cam ? cam->GetComponent<InGameState_Script>() : nullptr;
  if (!game || !BallInPlay(*game)) return;
  const BallOut out = BallBeyondLines(lines, before, now);
  const int which = out.end > 0.0f ? 1 : 0;
  if (out.line == LineCrossed::kTouchline && touchline[which])
    touchline[which]->CallBallOut(*game, sphere->gameObject());
  else if (out.line == LineCrossed::kGoalLine && goalLine[which])
    goalLine[which]->CallBallOut(*game, sphere->gameObject());
}

}  // namespace kb
