/*
 * Turns back field players who cross the line in open play, and hands the match object what a
 * restart at this end needs: corner area, goal-kick spot, keeper and corner point. Corner and
 * goal-kick data are both filled in, since nothing here decides which of the two applies.
 */
#include "match/Corner_Script.hpp"

#include <string>

#include "match/InGameState_Script.hpp"
#include "match/Player_Script.hpp"
#include "match/Sphere.hpp"
#include "match/match_services.hpp"
#include "match/match_types.hpp"
#include "platform/runtime.hpp"

namespace kb {

namespace {
constexpr float kRestartHoldOff = 2.0f;
constexpr float kUnselectableSeconds = 0.5f;

InGameState_Script* MatchOf(Runtime& rt) {
  GameObject* cam = rt.MainCamera();
  return cam ? cam->GetComponent<InGameState_Script>() : nullptr;
}
}  // namespace

void Corner_Script::Start() { sphere = runtime().FindObjectOfType<Sphere>(); }

void Corner_Script::OnTriggerEnter(Collider& other) {
  InGameState_Script* game = MatchOf(runtime());
  if (!game || game->state != PLAYING) return;
  GameObject& object = other.gameObject();
  GameObject* owner = sphere ? sphere->owner : nullptr;

  if (object.CompareTag(tags::kPlayerTeam1) || object.CompareTag(tags::kOponentTeam)) {
    runtime().log().Write(std::string("sphere.owner:  ") + (owner ? owner->name : std::string()));
    // The ball's owner may run over the line; with no owner, every field player who crosses is
    // turned back.
    if (&object != owner) {
      if (auto* player = object.GetComponent<Player_Script>()) {
        player->temporallyUnselectable = true;
        player->timeToBeSelectable = kUnselectableSeconds;
        player->state = player_state::GO_ORIGIN;
      }
    }
  }
}

void Corner_Script::CallBallOut(InGameState_Script& game, GameObject& object) {
  PlayMatchSound(runtime(), &MatchSounds::GoalMissSound);
  if (sphere) sphere->owner = nullptr;
  game.timeToChangeState = kRestartHoldOff;
  game.areaCorner = area;
  game.goal_kick = point_goalkick;
  game.goalKeeper = goalKeeper;
  game.cornerTrigger = &gameObject();
  // The nearer corner point; a tie goes to downPosition.
  const Vec3 ball = object.transform().position();
  // With the ball 10 units from downPosition and 60 from upPosition, 10 > 60 is false and
  // downPosition is taken. If one point is unset the other serves, and with neither cornerSource
  // becomes null.
  if (downPosition && upPosition) {
    const float dDown = Length(ball - downPosition->position());
    const float dUp = Length(ball - upPosition->position());
    game.cornerSource = dDown > dUp ? upPosition : downPosition;
  } else {
    game.cornerSource = downPosition ? downPosition : upPosition;
  }
  game.state = CORNER;
  game.BallOutOfPlay();
}

}  // namespace kb
