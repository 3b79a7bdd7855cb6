/*
 * Update samples the stick and buttons into fields the players read, then pins an owned ball just
 * ahead of its owner. While the match is PLAYING it also writes player states: a nearby selectable
 * player of the user's side obeys the stick, and one opponent chases unless its own side holds the
 * ball. The players act on those states and clear the owner to release the ball.
 */
#include "match/Sphere.hpp"

#include "match/footballer.hpp"
#include "match/match_phase.hpp"
#include "platform/runtime.hpp"

namespace kb {

namespace {

float BallDistance(const Transform& ball, const GameObject& o) {
  return Length(ball.InverseTransformPoint(o.transform().position()));
}

}  // namespace

void Sphere::Start() {
  Runtime& rt = runtime();
  players = rt.FindGameObjectsWithTag(tags::kPlayerTeam1);
  oponents = rt.FindGameObjectsWithTag(tags::kOponentTeam);
  if (GameObject* cam = rt.MainCamera()) inGame = cam->GetComponent<MatchPhase>();
  if (GameObject* marker = rt.FindWithTag(tags::kPlayerSelected)) blobPlayerSelected = &marker->transform();
}

void Sphere::Update() {
  Runtime& rt = runtime();
  const InputState& in = rt.input();
  const float dt = rt.deltaTime();

  fVertical = in.GetAxis("Vertical");
  fHorizontal = in.GetAxis("Horizontal");
  // The on-screen latches count as held until the controlled player consumes them.
  bPassButton = in.GetKey(Key::Space) || pressiPhonePassButton;
  bShootButton = in.GetKey(Key::LeftControl) || pressiPhoneShootButton;
  timeShootButtonPressed = bShootButton ? timeShootButtonPressed + dt : 0.0f;

  if (owner) {
    const Transform& o = owner->transform();
    // About 0.67 ahead and 0.2 up, rewritten every frame, so a kick's velocity carries the ball
    // away only once owner is null.
    transform().SetPosition(o.position() + o.forward() / 1.5f + o.up() / 5.0f);
    const Footballer* carrier = owner->GetComponent<Footballer>();
    float rollSpeed = carrier ? Length(carrier->actualVelocityPlayer) : 0.0f;
    // With the stick released the carrier's velocity keeps its last value, so the roll is zeroed
    // here.
    if (fHorizontal == 0.0f && fVertical == 0.0f && owner->CompareTag(tags::kPlayerTeam1)) {
      if (auto* rb = GetComponent<Rigidbody>()) rb->SetAngularVelocity(Vec3(0.0f));
      rollSpeed = 0.0f;
    }
    // The owner's right vector is used as an axis of the ball's own frame.
    const Vec3 axis = SafeNormalize(o.right());
    // The carrier's velocity is already a per-frame step, hence no dt: 0.08 units turn the ball
    // 0.8 degrees.
    if (rollSpeed != 0.0f && axis != Vec3(0.0f))
      transform().SetRotation(transform().rotation() * glm::angleAxis(rollSpeed * 10.0f * kDegToRad, axis));
  }

  if (inGame && inGame->state == PLAYING) {
    ActivateNearestPlayer();
    // Skipped while an opponent carries the ball, or its attacking state would be overwritten.
    if (!owner || owner->CompareTag(tags::kPlayerTeam1)) ActivateNearestOponent();
  }
}

void Sphere::LateUpdate() {
  if (!shadowBall) return;
  const Vec3 p = transform().position();
  shadowBall->SetPosition({p.x, 0.35f, p.z});
  shadowBall->SetRotation(IdentityQuat());
}

void Sphere::ActivateNearestPlayer() {
  GameObject* candidate = nullptr;
  float best = 1000000.0f;
  for (GameObject* o : players) {
    const Footballer* p = o->GetComponent<Footballer>();
    if (!p || p->temporallyUnselectable) continue;
    const float d = BallDistance(transform(), *o);
    if (d < best) {
      best = d;
      candidate = o;
    }
  }

  timeToSelectAgain += runtime().deltaTime();
  // Reselects at most about twice a second; with everyone unselectable, inputPlayer becomes null
  // until a later round.
  if (timeToSelectAgain > 0.5f) {
    inputPlayer = candidate;
    timeToSelectAgain = 0.0f;
    lastCandidatePlayer = candidate;
  }

  if (!inputPlayer || !lastCandidatePlayer) return;
  if (blobPlayerSelected) {
    const Vec3 c = lastCandidatePlayer->transform().position();
    blobPlayerSelected->SetPosition({c.x, c.y + 0.1f, c.z});
    // Points along the stick in world axes; a released stick leaves it as it was.
    blobPlayerSelected->LookAt(blobPlayerSelected->position() + Vec3(fHorizontal, 0.0f, fVertical));
  }
  if (Footballer* p = inputPlayer->GetComponent<Footballer>()) {
    // These states end by themselves; forcing CONTROLLING on them would cut off a pass, shot, turn
    // or tackle midway.
    switch (p->state) {
      case player_state::PASSING:
      case player_state::SHOOTING:
      case player_state::PICK_BALL:
      case player_state::CHANGE_DIRECTION:
      case player_state::TACKLE:
        break;
      default:
        p->state = player_state::CONTROLLING;
    }
  }
}

void Sphere::ActivateNearestOponent() {
  Footballer* nearest = nullptr;
  float best = 100000.0f;
  for (GameObject* o : oponents) {
    Footballer* p = o->GetComponent<Footballer>();
    if (!p || p->temporallyUnselectable) continue;
    // Releases the previous chaser before a new one is picked; unselectable opponents were skipped
    // above and keep their state.
    p->state = player_state::MOVE_AUTOMATIC;
    const float d = BallDistance(transform(), *o);
    if (d < best) {
      best = d;
      nearest = p;
    }
  }
  if (nearest) nearest->state = player_state::STOLE_BALL;
}

}  // namespace kb
