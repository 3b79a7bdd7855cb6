#include "match/Player_Script.hpp"

#include <algorithm>
#include <cmath>

#include "match/match_phase.hpp"
#include "match/Sphere.hpp"
#include "match/match_services.hpp"
#include "platform/render.hpp"
#include "platform/runtime.hpp"

namespace kb {

namespace {
constexpr float kStaminaRecoveryPerSecond = 2.0f;
constexpr float kStaminaFloor = 1.0f;
constexpr float kStaminaCeiling = 64.0f;
constexpr float kReverseMargin = 1e-4f;  // cos of about 90.006 degrees
constexpr float kOwnHeightLimit = 0.35f;  // ball higher than this (local y) is touched, not owned
}  // namespace

// ---------------------------------------------------------------- helpers

bool Player_Script::IsUserSide() const { return gameObject().CompareTag(tags::kPlayerTeam1); }
bool Player_Script::IsOpponentSide() const { return gameObject().CompareTag(tags::kOponentTeam); }
bool Player_Script::OwnsBall() const { return sphere && sphere->owner == &gameObject(); }
Animation* Player_Script::anim() const { return GetComponent<Animation>(); }
Rigidbody* Player_Script::ballBody() const { return sphere ? sphere->GetComponent<Rigidbody>() : nullptr; }
float Player_Script::dt() const { return runtime().deltaTime(); }

void Player_Script::Play(const char* clip) {
  if (Animation* a = anim()) a->Play(clip);
}

bool Player_Script::IsPlaying(const char* clip) const {
  const Animation* a = anim();
  return a && a->IsPlaying(clip);
}

float Player_Script::StaminaFactor() const {
  return std::clamp(stamina / STAMINA_DIVIDER, STAMINA_MIN, STAMINA_MAX);
}

void Player_Script::LookAtFlat(const Vec3& p) {
  transform().LookAt(Vec3(p.x, transform().position().y, p.z));
}

void Player_Script::FaceBall() {
  if (sphere) LookAtFlat(sphere->transform().position());
}

float Player_Script::SteeringValue(const Vec3& target, bool replaceBehind, Vec3* local) {
  const Vec3 p = transform().InverseTransformPoint(target);
  if (local) *local = p;
  const float len = Length(p);
  float s = 0.0f;
  if (len > 0.0f) {
    s = p.x / len;
    if (replaceBehind && s == 0.0f && p.z < 0.0f) s = 10.0f;
  }
  inputSteer = s;
  return s;
}

void Player_Script::SteerTowards(const Vec3& target, float degreesPerUnit, bool replaceBehind) {
  const float s = SteeringValue(target, replaceBehind);
  if (s != 0.0f) transform().RotateYaw(s * degreesPerUnit);
}

void Player_Script::MoveForward(float distance) {
  transform().SetPosition(transform().position() + transform().forward() * distance);
}

void Player_Script::SetCapsuleEnabled(bool on) {
  if (CapsuleCollider* c = GetComponent<CapsuleCollider>()) c->SetEnabled(on);
  capsuleOffForTurn_ = !on;
}

// ---------------------------------------------------------------- lifecycle

void Player_Script::Awake() {
  if (Animation* a = anim()) a->Stop();
  state = player_state::PREPARE_TO_KICK_OFF;
}

void Player_Script::Start() {
  players = runtime().FindGameObjectsWithTag(tags::kPlayerTeam1);
  oponents = runtime().FindGameObjectsWithTag(tags::kOponentTeam);
  gameMode = runtime().FindObjectOfType<MatchClock>();
  matchMenu = runtime().FindObjectOfType<MatchPanels>();

  const Vec3 pos = transform().position();
  resetPosition = pos;
  initialPosition = pos;
  if (IsUserSide()) initialPosition = pos + Vec3(0.0f, 0.0f, initialDisplacement);
  if (IsOpponentSide()) initialPosition = pos + Vec3(0.0f, 0.0f, -initialDisplacement);

  if (Animation* a = anim()) {
    a->SetSpeed("jump_backwards_bucle", 1.5f);
    a->SetSpeed("starting", 1.0f);
    a->SetSpeed("starting_ball", 1.0f);
    a->SetSpeed("running", 1.2f);
    a->SetSpeed("running_ball", 1.0f);
    a->SetSpeed("pass", 1.8f);
    a->SetSpeed("rest", 1.0f);
    a->SetSpeed("turn", 1.3f);
    a->SetSpeed("tackle", 2.0f);
    a->SetSpeed("fight", 1.2f);
    a->Play("rest");
  }

  initialRotation = transform().rotation() * (headTransform ? headTransform->rotation() : IdentityQuat());
  runtime().ads().HideBanner();
}

// ---------------------------------------------------------------- the frame

void Player_Script::Update() {
  stamina = std::clamp(stamina + kStaminaRecoveryPerSecond * dt(), kStaminaFloor, kStaminaCeiling);

  // A turn-around cut short from outside (a restart, a tackle in the same
  // frame) must not leave the player without its collider for good.
  if (capsuleOffForTurn_ && state != player_state::CHANGE_DIRECTION) SetCapsuleEnabled(true);

  namespace ps = player_state;
  switch (state) {
    case ps::PREPARE_TO_KICK_OFF: FaceBall(); break;
    case ps::KICK_OFFER: Case_KickOffer(); break;
    case ps::RESTING:
      FaceBall();
      Play("rest");
      break;
    case ps::GO_ORIGIN: Case_GoOrigin(); break;
    case ps::CONTROLLING: Case_Controlling(); break;
    case ps::PASSING: Case_Passing(); break;
    case ps::SHOOTING: Case_Shooting(); break;
    case ps::MOVE_AUTOMATIC: Case_MoveAutomatic(); break;
    case ps::ONE_STEP_BACK: Case_OneStepBack(); break;
    case ps::STOLE_BALL: Case_StoleBall(); break;
    case ps::OPONENT_ATTACK: Case_Oponent_Attack(); break;
    case ps::PICK_BALL: break;
    case ps::CHANGE_DIRECTION: Case_ChangeDirection(); break;
    case ps::THROW_IN: break;
    case ps::CORNER_KICK: break;
    case ps::TACKLE: Case_Tackle(); break;
  }

  timeToBeSelectable -= dt();
  temporallyUnselectable = timeToBeSelectable >= 0.0f;
}

// ---------------------------------------------------------------- possession

void Player_Script::OnCollisionStay(const Collision& collision) {
  GameObject* ball = collision.gameObject;
  if (!ball || !ball->CompareTag(tags::kBall)) return;
  // A dead ball belongs to the restart: no touch counts until it is taken.
  if (inGame && !inGame->AcceptTouch(gameObject())) return;
  if (temporallyUnselectable) return;
  // While a kick-off is set up its taker holds the ball: a player left
  // standing on the centre spot after a goal must not take it, or the
  // kick-off would wait for good for a taker that no longer has the ball.
  if (const Sphere* held = ball->GetComponent<Sphere>(); held && held->owner && held->owner != &gameObject() &&
      inGame && inGame->state == PREPARE_TO_KICK_OFF) {
    const auto* taker = held->owner->GetComponent<Player_Script>();
    if (taker && taker->state == player_state::KICK_OFFER) return;
  }
  if (inGame) inGame->SetLastTouched(&gameObject());

  Transform& bt = ball->transform();
  if (state == player_state::TACKLE) bt.SetPosition(bt.position() + transform().forward());

  if (transform().InverseTransformPoint(bt.position()).y >= kOwnHeightLimit) return;

  // Only the orientation is reset; the ball keeps its spin.
  if (ball->GetComponent<Rigidbody>()) bt.SetRotation(IdentityQuat());
  Sphere* s = ball->GetComponent<Sphere>();
  if (!s) s = sphere;
  if (s) s->owner = &gameObject();

  // The kick-off taker already holds the ball and leaves its state only by
  // kicking off; taking it out here would stall the kick-off for good.
  if (IsOpponentSide() && state != player_state::KICK_OFFER) state = player_state::OPONENT_ATTACK;
}

// ---------------------------------------------------------------- the user's control

void Player_Script::Case_Controlling() {
  if (!IsUserSide() || !sphere) return;
  if (sphere->inputPlayer != &gameObject()) {
    state = player_state::MOVE_AUTOMATIC;
    return;
  }

  const float h = sphere->fHorizontal;
  const float v = sphere->fVertical;
  if (h == 0.0f && v == 0.0f) {
    Play("rest");
  } else {
    oldVelocityPlayer = actualVelocityPlayer;

    const Transform* cam = inGame ? &inGame->transform() : nullptr;
    const Vec3 camRight = cam ? cam->right() : kRight;
    const Vec3 camForward = cam ? cam->forward() : kForward;
    const Vec3 target = transform().position() + camRight * h + camForward * v;

    const bool owns = OwnsBall();
    const char* starting = owns ? "starting_ball" : "starting";
    const char* running = owns ? "running_ball" : "running";
    float pace = 5.0f;
    if (IsPlaying("rest")) {
      Play(starting);
      pace = 1.0f;
    }
    if (!IsPlaying(starting)) Play(running);

    LookAtFlat(target);
    // Charging a held shot plants the player: the stick only turns him to aim.
    if (shotHeld_ > 0.0f && owns) pace = 0.0f;
    actualVelocityPlayer = transform().forward() * pace * dt() * StaminaFactor() * Speed;
    transform().SetPosition(transform().position() + actualVelocityPlayer);

    // Reversed means more than a right angle; the small margin keeps an exact
    // right-angle change (arrow keys) from counting through rounding noise.
    const float turn = glm::dot(SafeNormalize(oldVelocityPlayer), SafeNormalize(actualVelocityPlayer));
    // With close control the player simply turns and the ball stays at the feet.
    if (turn < -kReverseMargin && owns && !sphere->assist.closeControl) {
      Play("turn");
      state = player_state::CHANGE_DIRECTION;
      transform().SetForward(-transform().forward());
      sphere->owner = nullptr;
      SetCapsuleEnabled(false);
      // Facing back the way it ran, so minus forward is the new direction.
      if (Rigidbody* body = ballBody()) body->AddForce(transform().forward() * -1500.0f, ForceMode::Force);
    }
  }

  if (sphere->bPassButton && OwnsBall()) {
    Play("pass");
    timeToBeSelectable = 2.0f;
    state = player_state::PASSING;
    sphere->pressiPhonePassButton = false;
  }
  if (sphere->assist.heldShot) {
    ChargeShot();
  } else if (sphere->bShootButton && OwnsBall()) {
    Play("shoot");
    timeToBeSelectable = 2.0f;
    state = player_state::SHOOTING;
    sphere->pressiPhoneShootButton = false;
  }
  // The pass button doubles as the tackle button.
  if (sphere->bPassButton && !OwnsBall()) {
    Play("tackle");
    state = player_state::TACKLE;
    sphere->pressiPhonePassButton = false;
  }
}

void Player_Script::ChargeShot() {
  if (!OwnsBall()) {
    shotHeld_ = 0.0f;
    sphere->shotCharge = 0.0f;
    return;
  }
  // The on-screen button is a tap: it strikes at once.
  if (sphere->pressiPhoneShootButton) {
    sphere->pressiPhoneShootButton = false;
    StartShot(assist::kTapCharge);
    return;
  }
  if (sphere->bShootButton) {
    shotHeld_ += dt();
    sphere->shotCharge = assist::Charge(shotHeld_);
    if (shotHeld_ >= assist::kFullCharge) StartShot(1.0f);
    return;
  }
  if (shotHeld_ > 0.0f) StartShot(assist::Charge(shotHeld_));
}

void Player_Script::StartShot(float charge) {
  shotHeld_ = 0.0f;
  sphere->shotCharge = charge;  // the HUD shows the strike's power a moment
  shotSpeed_ = assist::ShotSpeed(charge);
  const Vec3 dir = assist::ShotDirection(sphere->assist, transform().position(), transform().forward());
  if (dir != Vec3(0.0f)) LookAtFlat(transform().position() + dir);
  Play("shoot");
  timeToBeSelectable = 2.0f;
  state = player_state::SHOOTING;
}

void Player_Script::Case_ChangeDirection() {
  if (IsPlaying("turn")) return;
  SetCapsuleEnabled(true);
  transform().SetForward(-transform().forward());
  Play("rest");
  state = player_state::CONTROLLING;
}

void Player_Script::Case_Tackle() {
  if (IsPlaying("tackle")) {
    const Animation* a = anim();
    MoveForward(dt() * (1.0f - a->NormalizedTime("tackle")) * 10.0f);
    return;
  }
  Play("rest");
  temporallyUnselectable = false;
  state = player_state::MOVE_AUTOMATIC;
}

void Player_Script::Case_KickOffer() {
  const bool pass = sphere && sphere->bPassButton;
  if (!pass && !IsOpponentSide()) return;
  PlayMatchSound(runtime(), &MatchSounds::WhistleSound);
  Play("pass");
  timeToBeSelectable = 2.0f;
  state = player_state::PASSING;
  if (inGame) inGame->state = PLAYING;
}

// ---------------------------------------------------------------- passes and shots

GameObject* Player_Script::FindPassReceiver() const {
  const std::vector<GameObject*>& side = IsUserSide() ? players : oponents;
  GameObject* best = nullptr;
  float bestValue = 1000.0f;
  for (GameObject* mate : side) {
    if (!mate || mate == &gameObject()) continue;
    const Vec3 p = transform().InverseTransformPoint(mate->transform().position());
    float value;
    if (IsUserSide()) {
      // A narrow lane straight ahead, up to 15 units.
      if (!(p.z > 0.0f && std::abs(p.x) < 5.0f && Length(p) < 15.0f)) continue;
      value = std::abs(p.x);
    } else {
      if (!(std::abs(p.x) < 15.0f && p.z > 0.0f)) continue;
      value = Length(p) + std::abs(p.x);
    }
    if (value < bestValue) {
      bestValue = value;
      best = mate;
    }
  }
  return best;
}

void Player_Script::Case_Passing() {
  if (!IsPlaying("pass")) state = player_state::MOVE_AUTOMATIC;

  const Animation* a = anim();
  if (!a || !sphere || a->NormalizedTime("pass") <= 0.3f || !OwnsBall()) return;

  sphere->owner = nullptr;
  PlayMatchSound(runtime(), &MatchSounds::BallHitSound);
  Rigidbody* body = ballBody();
  GameObject* receiver = nullptr;
  if (IsUserSide()) receiver = assist::PassReceiver(sphere->assist, gameObject(), transform().forward(), players);
  if (!receiver) receiver = FindPassReceiver();
  if (!receiver) {
    if (body) body->SetVelocity(transform().forward() * 20.0f);
    return;
  }
  if (IsUserSide()) sphere->inputPlayer = receiver;  // the stick follows the ball
  const Vec3 d = receiver->transform().position() - transform().position();
  const Vec3 u = SafeNormalize(d);
  const float power = std::clamp(Length(d) * 1.4f, 15.0f, 40.0f);
  if (body) body->SetVelocity(Vec3(u.x * power, power / 5.0f, u.z * power));
}

void Player_Script::Case_Shooting() {
  if (!IsPlaying("shoot")) state = player_state::MOVE_AUTOMATIC;

  const Animation* a = anim();
  if (!a || !sphere || a->NormalizedTime("shoot") <= 0.2f || !OwnsBall()) return;

  state = player_state::MOVE_AUTOMATIC;
  sphere->owner = nullptr;
  PlayMatchSound(runtime(), &MatchSounds::BallHitSound);
  const Vec3 f = transform().forward();
  float lift = 5.0f;
  float speed = 30.0f;
  if (IsUserSide())
    barPosition = 0;
  else
    lift = runtime().random().Range(4.0f, 10.0f);
  if (IsUserSide() && sphere->assist.heldShot) {
    speed = shotSpeed_;
    lift = assist::kShotLift;
    sphere->shotCharge = 0.0f;
  }
  if (Rigidbody* body = ballBody()) body->SetVelocity(Vec3(f.x * speed, lift, f.z * speed));
}

// ---------------------------------------------------------------- the computer's play

void Player_Script::Case_GoOrigin() {
  Play("running");
  const float homeDistance = Length(transform().InverseTransformPoint(initialPosition));
  SteerTowards(initialPosition, 10.0f, true);
  MoveForward(3.0f * dt() * StaminaFactor() * Speed);
  MoveForward(3.0f * dt());
  if (homeDistance < 1.0f) state = player_state::MOVE_AUTOMATIC;
}

void Player_Script::Case_MoveAutomatic() {
  timeToRemove += dt();
  const Vec3 pos = transform().position();

  if (Length(initialPosition - pos) > maxDistanceFromPosition) {
    SteerTowards(initialPosition, 20.0f, true);
    Play("running");
    MoveForward(5.5f * dt() * StaminaFactor() * Speed);
    return;
  }
  if (!sphere) return;

  const Vec3 ball = sphere->transform().position();
  const float d = Length(ball - pos);
  if (d > 5.0f) {
    const Vec3 anchor = initialPosition + SafeNormalize(ball - pos) * maxDistanceFromPosition;
    // Turns towards the anchor only to the right: an anchor on the left is
    // reached by running on until it comes round.
    Vec3 local;
    const float s = SteeringValue(anchor, true, &local);
    // Unturned, the anchor stays where the steering saw it.
    if (s > 0.0f) {
      transform().RotateYaw(s * 20.0f);
      local = transform().InverseTransformPoint(anchor);
    }
    if (Length(local) < 1.5f) {
      FaceBall();
      Play("rest");
      timeToRemove = 0.0f;
    } else if (timeToRemove > 1.0f) {
      Play("running");
      MoveForward(5.5f * dt() * StaminaFactor() * Speed);
    }
  } else if (d >= 2.0f) {
    FaceBall();
    Play("rest");
    timeToRemove = 0.0f;
  } else {
    Play("jump_backwards_bucle");
    state = player_state::ONE_STEP_BACK;
  }
}

void Player_Script::Case_OneStepBack() {
  if (!IsPlaying("jump_backwards_bucle")) state = player_state::MOVE_AUTOMATIC;
  MoveForward(-4.0f * dt());
}

void Player_Script::Case_StoleBall() {
  if (sphere) SteerTowards(sphere->transform().position(), 20.0f, false);
  Play("running");
  MoveForward(4.5f * dt() * StaminaFactor() * Speed);
}

bool Player_Script::NoOneInFront(const std::vector<GameObject*>& list) const {
  for (const GameObject* o : list)
    if (o && transform().InverseTransformPoint(o->transform().position()).z > 0.0f) return true;
  return false;
}

void Player_Script::Case_Oponent_Attack() {
  actualVelocityPlayer = transform().forward() * 5.0f * dt();
  Play("running_ball");
  if (goalPosition) SteerTowards(goalPosition->position(), 10.0f, false);
  MoveForward(4.0f * dt() * StaminaFactor() * Speed);

  timeToPass -= dt();
  if (timeToPass < 0.0f && NoOneInFront(oponents)) {
    timeToPass = runtime().random().Range(1.0f, 5.0f);
    state = player_state::PASSING;
    Play("pass");
    timeToBeSelectable = 1.0f;
    temporallyUnselectable = true;
  }
  // Checked after the pass: a shot decided in the same frame replaces it.
  if (goalPosition) {
    const Vec3 goal = goalPosition->position();
    if (Length(goal - transform().position()) < 20.0f && transform().InverseTransformPoint(goal).z > 0.0f) {
      state = player_state::SHOOTING;
      Play("shoot");
      timeToBeSelectable = 1.0f;
      temporallyUnselectable = true;
    }
  }
}

// ---------------------------------------------------------------- late step and GUI

void Player_Script::LateUpdate() {
  if (!headTransform || !sphere || !runtime().framesDrawn()) return;
  const Vec3 ball = sphere->transform().position();
  if (transform().InverseTransformPoint(ball).z <= 0.0f) return;  // behind: the animation's pose
  const Vec3 look = ball + Vec3(0.0f, 1.0f, 0.0f) - headTransform->position();
  // The head turns toward the ball with its bind pose, then its roll is set to
  // -90 degrees. Roll does not move the forward axis, so the result is the
  // yaw-pitch frame along the turned forward (what LookRotation builds) with
  // the fixed roll applied: no round trip through Euler angles.
  static const Quat kHeadRoll = glm::angleAxis(-90.0f * kDegToRad, kForward);
  const Vec3 forward = LookRotation(look) * (initialRotation * kForward);
  headTransform->SetRotation(LookRotation(forward) * kHeadRoll);
}

void Player_Script::DrawBar(const Texture* texture, float width, float height, float lift) {
  GameObject* camObject = runtime().MainCamera();
  const Camera* cam = camObject ? camObject->GetComponent<Camera>() : nullptr;
  if (!cam) return;
  const Vec3 anchor = (headTransform ? headTransform->position() : transform().position()) + Vec3(0.0f, lift, 0.0f);
  const Vec3 p = cam->WorldToScreenPoint(anchor);
  // Screen points count y up from the bottom, GUI rectangles down from the top.
  const Rect rect{p.x - 30.0f, runtime().screenSize().y - p.y, width, height};
  runtime().gui().DrawTexture(rect, texture);
}

void Player_Script::OnGUI() {
  if (!sphere) return;
  // The bars would draw over a panel; only the drawing stops, the stamina
  // drain and the shot bar's growth go on as before. Asked only of the one or
  // two players with a bar (every player runs this twice a frame).
  auto drawBars = [this] { return !(matchMenu && matchMenu->PanelShown()); };
  if (sphere->timeShootButtonPressed > 0.0f && sphere->inputPlayer == &gameObject()) {
    if (drawBars()) DrawBar(barTexture.get(), static_cast<float>(barPosition), 10.0f, 0.8f);
    barPosition = std::min(static_cast<int>(sphere->timeShootButtonPressed * 128.0f), 63);
  }
  if (OwnsBall()) {
    if (drawBars())
      DrawBar(barStaminaTexture.get(), static_cast<float>(std::max(0, static_cast<int>(stamina))), 12.0f, 1.0f);
    float factor = 0.0f;
    if (gameMode) {
      if (IsUserSide()) factor = gameMode->CarrierDrainFactor(true);
      if (IsOpponentSide()) factor = gameMode->CarrierDrainFactor(false);
    }
    // Runs in each GUI pass (two a frame), so a carrier drains 2 × factor per
    // second against the recovery of 2: the mode's tables decide who tires.
    stamina -= factor * dt();
  }
}

}  // namespace kb
