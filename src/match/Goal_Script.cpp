#include "match/Goal_Script.hpp"

#include <algorithm>

#include "match/GoalKeeper_Script.hpp"
#include "match/InGameState_Script.hpp"
#include "match/Sphere.hpp"
#include "match/match_services.hpp"
#include "match/match_types.hpp"
#include "platform/render.hpp"
#include "platform/runtime.hpp"

namespace kb {

namespace {
constexpr float kRestartHoldOff = 2.0f;
constexpr float kNetSoftening = 0.1f;

ParticleSystem* ParticlesOf(GameObject* object) {
  return object ? object->GetComponentInChildren<ParticleSystem>(true) : nullptr;
}
}  // namespace

InGameState_Script* Goal_Script::match() const {
  if (GameObject* cam = runtime().MainCamera())
    if (auto* game = cam->GetComponent<InGameState_Script>()) return game;
  return ingame;
}

void Goal_Script::Start() {
  sphere = runtime().FindObjectOfType<Sphere>();
  arrayOriginalVertices.clear();
  if (red && red->mesh) arrayOriginalVertices = red->mesh->vertices;
}

void Goal_Script::OnTriggerEnter(Collider& other) {
  if (!other.gameObject().CompareTag(tags::kBall)) return;
  InGameState_Script* game = match();
  // A dead ball (carried or knocked in while a restart waits) and anything
  // after the final whistle score nothing. A ball back in the net while a
  // goal is being celebrated only restarts the hold-off, as before.
  if (!game || game->FullTimeCalled() || (game->BallIsDead() && game->state != GOAL)) return;

  if (sphere) sphere->owner = nullptr;

  if (goalKeeper) {
    if (auto* keeper = goalKeeper->GetComponent<GoalKeeper_Script>()) keeper->state = keeper_state::GOAL_KICK;
    if (auto* anim = goalKeeper->GetComponent<Animation>()) anim->PlayQueued("rest");

    // Credited once per goal phase: a ball bouncing out and in again only
    // restarts the hold-off. Any other phase (a restart too) counts.
    if (game->state != GOAL) {
      const bool intoOponentGoal = goalKeeper->CompareTag(tags::kGoalKeeperOponent);
      const bool intoOwnGoal = goalKeeper->CompareTag(tags::kGoalKeeper);
      if (intoOponentGoal || intoOwnGoal) {
        if (intoOponentGoal)
          ++game->score_local;
        else
          ++game->score_visiting;
        PlayMatchSound(runtime(), &MatchSounds::GoalSound);
        StartRoutine(GoalTexture());
        // The side that conceded kicks off next.
        game->scoredbylocal = intoOponentGoal;
        game->scoredbyvisiting = intoOwnGoal;
      }
    }
  }

  game->timeToChangeState = kRestartHoldOff;
  game->state = GOAL;
  game->BallOutOfPlay();
}

Routine Goal_Script::GoalTexture() {
  if (goalParticles) goalParticles->SetActive(true);
  if (ParticleSystem* particles = ParticlesOf(goalParticles)) particles->Play();
  if (goalTexture) goalTexture->SetActive(true);
  co_await WaitForSeconds{kCelebrationSeconds};
  if (goalTexture) goalTexture->SetActive(false);
  if (ParticleSystem* particles = ParticlesOf(goalParticles)) particles->Stop();
  if (goalParticles) goalParticles->SetActive(false);
}

void Goal_Script::OnTriggerStay(Collider& other) {
  if (!other.gameObject().CompareTag(tags::kBall)) return;
  if (!red || !red->mesh) return;
  Mesh& mesh = *red->mesh;
  const Transform& net = red->transform();

  const Vec3 ballWorld = other.transform().position();
  const Vec3 ballLocal = net.InverseTransformPoint(ballWorld);
  // Only vertices known at start (and with a normal) can move; a mesh that
  // changed size since then keeps its extra vertices as they are.
  const std::size_t count = std::min(mesh.vertices.size(), arrayOriginalVertices.size());
  bool changed = false;
  for (std::size_t i = 0; i < count; ++i) {
    const Vec3& rest = arrayOriginalVertices[i];
    Vec3 next = rest;
    const float d = Length(net.TransformPoint(rest) - ballWorld);
    if (d < kNetReach && i < mesh.normals.size()) {
      const Vec3 offset = ballLocal - rest;
      // The distance is a world one, the offset a local one: a scaled net
      // bulges by the scale.
      if (glm::dot(offset, mesh.normals[i]) > 0.0f) next = rest + offset / (d + kNetSoftening);
    }
    if (next != mesh.vertices[i]) {
      mesh.vertices[i] = next;
      changed = true;
    }
  }
  if (changed) mesh.MarkChanged();
}

}  // namespace kb
