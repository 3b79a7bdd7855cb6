#include "match/Banda_Script.hpp"

#include "match/InGameState_Script.hpp"
#include "match/Player_Script.hpp"
#include "match/Sphere.hpp"
#include "match/match_types.hpp"
#include "platform/runtime.hpp"

namespace kb {

namespace {
constexpr float kRestartHoldOff = 2.0f;
constexpr float kUnselectableSeconds = 0.5f;
}  // namespace

void Banda_Script::Start() { sphere = runtime().FindObjectOfType<Sphere>(); }

void Banda_Script::OnTriggerEnter(Collider& other) {
  GameObject* cam = runtime().MainCamera();
  InGameState_Script* game = cam ? cam->GetComponent<InGameState_Script>() : nullptr;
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

  if (object.CompareTag(tags::kBall)) {
    if (sphere) sphere->owner = nullptr;
    game->timeToChangeState = kRestartHoldOff;
    game->state = THROW_IN;
    game->positionSide = object.transform().position();
  }
}

}  // namespace kb
