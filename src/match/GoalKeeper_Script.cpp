/*
 * Runs the keeper as a state machine that Update steps once per frame and that other components
 * also push: dive volumes set the JUMP states, the area and goal triggers set GO_ORIGIN and
 * GOAL_KICK. A catch starts in OnCollisionStay and passes through GET_BALL_DOWN, UP_WITH_BALL and
 * PASS_HAND before the keeper runs home and rests. Several states end when their clip stops
 * playing, so whoever sets such a state must start its clip too.
 */
#include "match/GoalKeeper_Script.hpp"

#include "match/match_phase.hpp"
#include "match/Sphere.hpp"
#include "platform/runtime.hpp"

namespace kb {

namespace {
constexpr const char* kClipRest = "goalkeeper_rest";
constexpr const char* kClipRunning = "running";
constexpr const char* kClipGetBallFront = "goalkeeper_get_ball_front";
constexpr const char* kClipCatchBall = "goalkeeper_catch_ball";
constexpr const char* kClipThrowOut = "goalkeeper_throw_out";
constexpr const char* kClipLeftUp = "goalkeeper_clear_left_up";
constexpr const char* kClipRightUp = "goalkeeper_clear_right_up";
constexpr const char* kClipLeftDown = "goalkeeper_clear_left_down";
constexpr const char* kClipRightDown = "goalkeeper_clear_right_down";

constexpr float kComeOutDistance = 10.0f;
constexpr float kArrivedDistance = 1.0f;
constexpr float kRunSpeed = 6.0f;
constexpr float kTurnGain = 10.0f;  // degrees per frame at a target straight to the side
// Steering value for a target exactly behind, whose sine of bearing is 0: the
// same sharp turn the field players make (100 degrees this frame), so a keeper
// facing away from home after a goal kick turns round instead of walking off.
constexpr float kExactlyBehindSteer = 10.0f;
constexpr float kCatchHeight = 0.35f;
constexpr float kThrowRelease = 0.65f;
constexpr float kDiveSlideUntil = 0.45f;
const Vec3 kThrowLift{0.0f, 1300.0f, 0.0f};
constexpr float kThrowForce = 5000.0f;
}  // namespace

Animation* GoalKeeper_Script::animation() const { return GetComponent<Animation>(); }

Rigidbody* GoalKeeper_Script::ballBody() const { return sphere ? sphere->GetComponent<Rigidbody>() : nullptr; }

MatchPhase* GoalKeeper_Script::match() const {
  GameObject* cam = runtime().MainCamera();
  return cam ? cam->GetComponent<MatchPhase>() : nullptr;
}

void GoalKeeper_Script::Start() {
  // The place where the keeper stands at start is the home that GO_ORIGIN runs back to.
  initial_Position = transform().position();
  state = keeper_state::RESTING;
  // The scene normally supplies these; fall back to the obvious ones.
  if (!sphere) sphere = runtime().FindObjectOfType<Sphere>();
  if (!capsuleCollider) capsuleCollider = GetComponent<CapsuleCollider>();
  if (Animation* anim = animation()) {
    for (const char* clip : {kClipRunning, kClipRightUp, kClipLeftUp, kClipRightDown, kClipLeftDown})
      anim->SetSpeed(clip, 1.0f);
  }
}

float GoalKeeper_Script::RunTowards(const Vec3& target) {
  Transform& t = transform();
  const Vec3 local = t.InverseTransformPoint(target);
  const float distance = Length(local);
  // A target at the keeper's own origin has no direction: keep the heading.
  if (distance > 0.0f) {
    // The sine of the target's bearing: a target at local (3, 0, 4) is 5 away, giving 3 / 5 = 0.6
    // and a 6 degree turn. The turn is per frame, while the run below is scaled by frame time.
    float steer = local.x / distance;
    if (steer == 0.0f && local.z < 0.0f) steer = kExactlyBehindSteer;
    t.RotateYaw(kTurnGain * steer);
  }
  t.Translate(t.forward() * (kRunSpeed * runtime().deltaTime()));
  return distance;
}

// The ball is not attached to the hand, so the holding states call this every frame to keep it
// there.
void GoalKeeper_Script::HoldBallInHand() {
  if (!sphere || !hand_bone) return;
  Transform& ball = sphere->transform();
  ball.SetPosition(hand_bone->position());
  ball.SetRotation(hand_bone->rotation());
}

void GoalKeeper_Script::Dive(const char* clip, float slidePerSecond) {
  if (capsuleCollider) capsuleCollider->SetDirection(kCapsuleSideways);
  Animation* anim = animation();
  if (!anim) return;
  // Slides only through the first 45% of the clip; a negative speed goes to the keeper's left.
  if (anim->NormalizedTime(clip) < kDiveSlideUntil)
    transform().Translate(transform().right() * (slidePerSecond * runtime().deltaTime()));
  if (!anim->IsPlaying(clip)) {
    // The clip is over, so the keeper gets up and chases the ball.
    state = keeper_state::STOLE_BALL;
    if (capsuleCollider) capsuleCollider->SetDirection(kCapsuleUpright);
  }
}

void GoalKeeper_Script::Update() {
  Animation* anim = animation();
  if (!anim) return;
  const float dt = runtime().deltaTime();

  switch (state) {
    case keeper_state::RESTING: {
      // A dive cut short by another state never reaches the reset in Dive, so the capsule is stood
      // upright here as well.
      if (capsuleCollider) capsuleCollider->SetDirection(kCapsuleUpright);
      if (!anim->IsPlaying(kClipRest)) anim->Play(kClipRest);
      if (!sphere) break;
      const Vec3 ball = sphere->transform().position();
      Vec3 look = ball;
      // Aiming at the keeper's own height makes it turn without tilting up or down at the ball.
      look.y = transform().position().y;
      transform().LookAt(look);
      if (Length(transform().position() - ball) < kComeOutDistance) state = keeper_state::STOLE_BALL;
      break;
    }
    case keeper_state::GO_ORIGIN: {
      anim->Play(kClipRunning);
      // Arrival means within 1 unit, so the keeper rests near its starting point, not exactly on
      // it.
      if (RunTowards(initial_Position) < kArrivedDistance) state = keeper_state::RESTING;
      break;
    }
    // Nothing in this case ends the chase: a catch or one of the triggers has to change the state.
    case keeper_state::STOLE_BALL: {
      anim->Play(kClipRunning);
      if (sphere) RunTowards(sphere->transform().position());
      break;
    }
    case keeper_state::GET_BALL_DOWN: {
      HoldBallInHand();
      if (anim->IsPlaying(kClipGetBallFront)) break;
      anim->Play(kClipCatchBall);
      state = keeper_state::UP_WITH_BALL;
      break;
    }
    case keeper_state::UP_WITH_BALL: {
      if (anim->IsPlaying(kClipCatchBall)) {
        HoldBallInHand();
        if (centro_campo) transform().LookAt(centro_campo->position());
        break;
      }
      // Kinematic from here until the throw, so physics does not move the held ball; it also stops
      // the dive volumes reacting to it.
      if (Rigidbody* body = ballBody()) body->SetKinematic(true);
      HoldBallInHand();
      // The wait starts only after the catch clip ends. Each throw draws the wait for the next
      // one, 2 to 5 seconds.
      timeToSacar -= dt;
      if (timeToSacar < 0.0f) {
        timeToSacar = runtime().random().Range(2.0f, 5.0f);
        anim->Play(kClipThrowOut);
        state = keeper_state::PASS_HAND;
      }
      break;
    }
    case keeper_state::PASS_HAND: {
      Rigidbody* body = ballBody();
      float t = anim->NormalizedTime(kClipThrowOut);
      if (t < kThrowRelease && body && body->isKinematic()) HoldBallInHand();
      t = anim->NormalizedTime(kClipThrowOut);
      // Clearing the kinematic flag makes this test false from the next frame on, so the ball is
      // thrown just once.
      if (t > kThrowRelease && body && body->isKinematic()) {
        body->SetKinematic(false);
        // For an upright keeper, 5000 forward and 1300 up send the ball off about 15 degrees above
        // level.
        body->AddForce(transform().forward() * kThrowForce + kThrowLift, ForceMode::Force);
      }
      if (!anim->IsPlaying(kClipThrowOut)) state = keeper_state::GO_ORIGIN;
      break;
    }
    case keeper_state::GOAL_KICK:
      break;  // the state machine or the goal trigger moves the keeper on
    case keeper_state::JUMP_LEFT: Dive(kClipLeftUp, -7.0f); break;
    case keeper_state::JUMP_RIGHT: Dive(kClipRightUp, 7.0f); break;
    case keeper_state::JUMP_LEFT_DOWN: Dive(kClipLeftDown, -4.0f); break;
    case keeper_state::JUMP_RIGHT_DOWN: Dive(kClipRightDown, 4.0f); break;
    default:
      break;
  }
}

// Runs for as long as contact lasts, so a ball first touched too high can still be caught if it
// drops while against the keeper.
void GoalKeeper_Script::OnCollisionStay(const Collision& collision) {
  MatchPhase* game = match();
  if (!game || !collision.gameObject || !collision.gameObject->CompareTag(tags::kBall)) return;
  // AcceptTouch is called before the phase is checked, so it hears of keeper touches outside
  // PLAYING too.
  if (!game->AcceptTouch(gameObject()) || game->state != PLAYING) return;
  // Holding, throwing, diving or waiting for a goal kick: only a physical touch.
  if (state >= keeper_state::UP_WITH_BALL && state <= keeper_state::JUMP_RIGHT_DOWN) return;

  game->SetLastTouched(&gameObject());
  // Height is measured in the keeper's local frame: a ball at 0.2 is caught, one at 0.35 is not,
  // though both count as the last touch.
  const Vec3 local = transform().InverseTransformPoint(collision.gameObject->transform().position());
  if (local.y >= kCatchHeight) return;  // too high: it only rebounds

  Sphere* ball = collision.gameObject->GetComponent<Sphere>();
  if (!ball) ball = sphere;
  // A caught ball belongs to no field player.
  if (ball) ball->owner = nullptr;
  if (Animation* anim = animation()) anim->Play(kClipGetBallFront);
  state = keeper_state::GET_BALL_DOWN;
}

}  // namespace kb
