#include "match/Banda_Script.hpp"

#include <algorithm>

#include "match/InGameState_Script.hpp"
#include "match/Player_Script.hpp"
#include "match/Sphere.hpp"
#include "match/match_types.hpp"
#include "platform/physics.hpp"
#include "platform/runtime.hpp"

namespace kb {

namespace {
constexpr float kRestartHoldOff = 2.0f;
constexpr float kUnselectableSeconds = 0.5f;
// The thrower stands this far inside the volume's inner face, so that its body
// and the ball in its hands are clear of the volume whichever way it faces.
constexpr float kThrowSpotInside = 1.0f;
// ... and no nearer the goal lines than this (beyond them is the corner's).
constexpr float kThrowSpotFromEnds = 2.0f;

InGameState_Script* MatchOf(Runtime& rt) {
  GameObject* cam = rt.MainCamera();
  return cam ? cam->GetComponent<InGameState_Script>() : nullptr;
}
}  // namespace

void Banda_Script::Start() { sphere = runtime().FindObjectOfType<Sphere>(); }

void Banda_Script::OnTriggerEnter(Collider& other) {
  InGameState_Script* game = MatchOf(runtime());
  if (!game || game->state != PLAYING) return;
  GameObject& object = other.gameObject();

  if (object.CompareTag(tags::kPlayerTeam1) || object.CompareTag(tags::kOponentTeam)) {
    if (!sphere || &object != sphere->owner) {
      if (auto* player = object.GetComponent<Player_Script>()) {
        player->temporallyUnselectable = true;
        player->timeToBeSelectable = kUnselectableSeconds;
        player->state = player_state::GO_ORIGIN;
      }
    }
  }
}

void Banda_Script::CallBallOut(InGameState_Script& game, GameObject& ball) {
  if (sphere) sphere->owner = nullptr;
  game.timeToChangeState = kRestartHoldOff;
  game.state = THROW_IN;
  game.BallOutOfPlay();
  Vec3 spot = ball.transform().position();
  // The throw is taken from inside the line, level with where the ball went
  // out, so the thrown ball starts in play.
  if (const BoxCollider* box = GetComponent<BoxCollider>()) {
    const Bounds b = box->bounds();
    const float out = b.center.x > 0.0f ? 1.0f : -1.0f;
    const float innerFace = out > 0.0f ? b.min().x : b.max().x;
    spot.x = innerFace - out * kThrowSpotInside;
    const float reach = std::max(b.extents.z - kThrowSpotFromEnds, 0.0f);
    spot.z = std::clamp(spot.z - b.center.z, -reach, reach) + b.center.z;
  }
  game.positionSide = spot;
}

}  // namespace kb
