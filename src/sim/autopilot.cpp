#include "sim/autopilot.hpp"

#include <algorithm>
#include <cmath>

#include "content/match_tuning.hpp"
#include "content/pitch_layout.hpp"
#include "match/GoalKeeper_Script.hpp"
#include "match/InGameState_Script.hpp"
#include "match/Player_Script.hpp"
#include "match/Sphere.hpp"
#include "match/match_types.hpp"
#include "platform/runtime.hpp"
#include "shell/LevelChallenge.hpp"

namespace kb::sim {

namespace {

constexpr const content::PitchLayout& kP = content::kPitch;
namespace t = content::tuning;

Vec3 Flat(Vec3 v) { return {v.x, 0.0f, v.z}; }
Vec3 FlatDir(Vec3 v) { return SafeNormalize(Flat(v)); }

// Signed angle in degrees from `a` to `b` about the vertical; positive turns
// +z towards +x, as the runtime's yaw does.
float SignedAngle(Vec3 a, Vec3 b) {
  a = FlatDir(a), b = FlatDir(b);
  const float cross = a.z * b.x - a.x * b.z;
  const float dot = a.x * b.x + a.z * b.z;
  return std::atan2(cross, dot) * kRadToDeg;
}

Vec3 Yaw(Vec3 v, float deg) {
  const float r = deg * kDegToRad, c = std::cos(r), s = std::sin(r);
  return {v.x * c + v.z * s, 0.0f, -v.x * s + v.z * c};
}

bool IsUserPlayer(const GameObject* o) { return o && o->CompareTag(tags::kPlayerTeam1); }

Player_Script* PlayerOf(GameObject* o) { return o ? o->GetComponent<Player_Script>() : nullptr; }

// Where the opponent's goal is: the user's side attacks +z.
Vec3 OpponentGoal() { return {0.0f, 0.0f, kP.halfLength}; }

// A loose ball above this is out of reach of the feet (possession needs it
// below 0.35 in the player's frame; a bounce soon comes down).
constexpr float kReachHeight = 0.6f;
// A person waits this far short of where a high ball comes down, so that it
// drops in front of them instead of onto their head (outside kStandUnder, so
// waiting and stepping aside do not take turns).
constexpr float kWaitShort = 1.3f;
// Closer than this to where it wants to be, a person stops: the stick gives
// full pace for any tilt, so steering at tiny offsets only jitters.
constexpr float kArrived = 0.15f;
// A high ball closer than this (flat distance) is over the player: stand.
constexpr float kStandUnder = 1.2f;
// Higher than this over the head there is time to step out from under it.
constexpr float kStepAsideAbove = t::kPlayerHeight + t::kBallRadius + 0.8f;

// How far out a person lets fly: drawn for each possession.
constexpr float kShootRangeMin = 15.0f;
constexpr float kShootRangeMax = 25.0f;
// Aim points run from this far inside one post to as far inside the other
// (negative: outside), and the shot leaves up to kShotErrorDeg off the aim.
constexpr float kShotAimInsidePost = 0.3f;
constexpr float kShotErrorDeg = 5.0f;
constexpr float kPressureRange = 3.5f;
// A person dribbling down the wing drifts back infield only this close to
// the touchline (and now and then runs it out of play).
constexpr float kTouchlineMargin = 1.5f;
constexpr float kTackleRange = 2.0f;
constexpr int kDefendReactFrames = 15;  // a quarter of a second
constexpr float kPassMin = 5.0f;
constexpr float kPassMax = 14.5f;  // the user's pass lane reaches 15

// Where a flying ball comes down to `height`: its own flight stepped as the
// physics steps it (gravity, then drag, every 0.02 s), for at most 5 s.
Vec3 LandingPoint(Vec3 p, Vec3 v, float height, float drag, Vec3 gravity) {
  constexpr float kStep = 0.02f;
  for (int i = 0; i < 250 && !(p.y <= height && v.y <= 0.0f); ++i) {
    v += gravity * kStep;
    v *= 1.0f / (1.0f + drag * kStep);
    p += v * kStep;
  }
  return p;
}

}  // namespace

Autopilot::Autopilot(std::uint64_t seed) : random_(seed ^ 0x9E3779B97F4A7C15ull) {}

Vec3 Autopilot::LimitTurn(Vec3 from, Vec3 want, float maxDeg) {
  from = FlatDir(from), want = FlatDir(want);
  if (from == Vec3(0.0f)) return want;
  if (want == Vec3(0.0f)) return from;
  const float a = SignedAngle(from, want);
  if (std::fabs(a) <= maxDeg) return want;
  return Yaw(from, a > 0.0f ? maxDeg : -maxDeg);
}

Vec2 Autopilot::StickFor(Runtime& runtime, Vec3 dir) {
  dir = FlatDir(dir);
  if (dir == Vec3(0.0f)) return Vec2(0.0f);
  Vec3 right = kRight, fwd = kForward;
  if (GameObject* cam = runtime.MainCamera()) {
    right = Flat(cam->transform().right());
    fwd = Flat(cam->transform().forward());
  }
  // The controlled player runs towards right × h + forward × v.
  const float det = right.x * fwd.z - fwd.x * right.z;
  Vec2 s{dir.x, dir.z};
  if (std::fabs(det) > 1e-4f) s = {(dir.x * fwd.z - fwd.x * dir.z) / det, (right.x * dir.z - dir.x * right.z) / det};
  const float m = std::max(std::fabs(s.x), std::fabs(s.y));
  if (m < 1e-6f) return Vec2(0.0f);
  return s / m;
}

void Autopilot::Feed(InputState& input, Runtime& runtime) {
  Intent intent;
  Vec2 stick{0.0f};
  bool rawStick = false;

  GameObject* cam = runtime.MainCamera();
  InGameState_Script* match = cam ? cam->GetComponent<InGameState_Script>() : nullptr;
  GameObject* ballObject = runtime.FindWithTag(tags::kBall);
  Sphere* ball = ballObject ? ballObject->GetComponent<Sphere>() : nullptr;
  const float dt = runtime.deltaTime();

  if (match && ball && runtime.timeScale() > 0.0f) {
    const int phase = match->state;
    if (phase != lastPhase_) {
      lastPhase_ = phase;
      phaseFrames_ = 0;
      restartWait_ = random_.Range(0.4f, 1.2f);
      restartAim_ = Vec3(0.0f);
    } else {
      ++phaseFrames_;
    }
    const float phaseTime = static_cast<float>(phaseFrames_) * dt;
    if (tackleCooldown_ > 0) --tackleCooldown_;

    switch (match->state) {
      case PLAYING:
        intent = OpenPlay(runtime, *match, *ball);
        break;
      case PREPARE_TO_KICK_OFF: {
        // Our taker waits for the pass input; a person glances first.
        Player_Script* taker = PlayerOf(ball->owner);
        if (IsUserPlayer(ball->owner) && taker && taker->state == player_state::KICK_OFFER &&
            phaseTime >= restartWait_) {
          intent.pass = true;
          ++counters_.restartPresses;
        }
        break;
      }
      case THROW_IN_CHASING:
      case CORNER_CHASING: {
        Intent aim = match->state == THROW_IN_CHASING ? ThrowIn(runtime, *match) : Corner(runtime, *match);
        stick = {aim.direction.x, 0.0f};
        rawStick = true;
        if (aim.pass && phaseTime >= restartWait_) {
          intent.pass = true;
          stick = Vec2(0.0f);
          ++counters_.restartPresses;
        } else if (phaseTime >= restartWait_ + 4.0f && IsUserPlayer(match->candidateToThrowIn())) {
          intent.pass = true;  // aiming took too long: take it as it is
          stick = Vec2(0.0f);
          ++counters_.restartPresses;
        }
        break;
      }
      default:
        break;
    }
  } else {
    lastOwner_ = nullptr;
  }

  if (!rawStick) stick = StickFor(runtime, intent.direction);
  input.SetAxis("Horizontal", stick.x);
  input.SetAxis("Vertical", stick.y);
  input.SetKey(Key::Space, intent.pass);
  input.SetKey(Key::LeftControl, intent.shoot);
}

// The controlled player's possession: a new one (or a challenge's first)
// draws when to pass, where to aim and how far out to shoot.
void Autopilot::TrackPossession(Runtime& runtime, GameObject* me, GameObject* owner) {
  if (!me) lastControlled_ = nullptr;
  if (owner == me && me) {
    // A challenge hands the ball over before the stick is given, so its first
    // possession starts when control does.
    const bool challengeStart = followChallenges_ && me != lastControlled_;
    lastControlled_ = me;
    if (lastOwner_ != me || challengeStart) StartPossession(runtime);
    possessionTime_ += runtime.deltaTime();
  }
  lastOwner_ = owner;
}

void Autopilot::StartPossession(Runtime& runtime) {
  possessionTime_ = 0.0f;
  passAfter_ = random_.Range(1.0f, 3.5f);
  // A person picks a corner and does not always find it: the aim may be
  // a little wide of a post, and the shot is off by a few degrees.
  shotAimX_ = random_.Range(-(kP.goalHalfWidth - kShotAimInsidePost), kP.goalHalfWidth - kShotAimInsidePost);
  shotErrorDeg_ = random_.Range(-kShotErrorDeg, kShotErrorDeg);
  shootRange_ = random_.Range(kShootRangeMin, kShootRangeMax);
  // In a challenge, aim for the corner away from the keeper.
  if (const LevelChallenge* challenge = Challenge(runtime); challenge && challenge->keeper) {
    const float keeperX = challenge->keeper->transform().position().x;
    float side = keeperX > 0.3f ? -1.0f : keeperX < -0.3f ? 1.0f : (random_.Value() < 0.5f ? -1.0f : 1.0f);
    shotAimX_ = side * random_.Range(kP.goalHalfWidth - 1.2f, kP.goalHalfWidth - 0.3f);
  }
}

Autopilot::Intent Autopilot::OpenPlay(Runtime& runtime, InGameState_Script&, Sphere& ball) {
  GameObject* me = ball.inputPlayer;
  Player_Script* ps = PlayerOf(me);
  GameObject* owner = ball.owner;
  TrackPossession(runtime, me, owner);
  if (!ps || ps->state != player_state::CONTROLLING) return {};

  if (owner == me) return Dribble(runtime, ball, *me);
  if (owner && !IsUserPlayer(owner)) return Defend(ball, *me);
  // Loose (or with a team-mate the stick does not drive).
  const auto* body = ball.GetComponent<Rigidbody>();
  if (ball.transform().position().y > kReachHeight && body && !body->isKinematic())
    return MeetHighBall(runtime, ball, *body, *me);
  return RunOntoBall(ball, *me);
}

// An opponent carries the ball: go at it, and slide in when it is close and
// in front. A person sees where the carrier went a moment late: the run is
// set again only every kDefendReactFrames.
Autopilot::Intent Autopilot::Defend(Sphere& ball, GameObject& me) {
  Intent intent;
  const Vec3 myPos = me.transform().position();
  const Vec3 ballPos = ball.transform().position();
  const float dist = Length(Flat(ballPos - myPos));
  const Vec3 toBall = ballPos - myPos;
  if (defendReact_ <= 0 || defendDir_ == Vec3(0.0f)) {
    defendDir_ = Flat(toBall);
    defendReact_ = kDefendReactFrames;
  }
  --defendReact_;
  intent.direction = defendDir_;
  if (dist < kTackleRange && tackleCooldown_ == 0 &&
      std::fabs(SignedAngle(me.transform().forward(), toBall)) < 30.0f) {
    intent.pass = true;
    tackleCooldown_ = 60;
    ++counters_.tacklePresses;
  }
  return intent;
}

// A loose ball in the air: go to just short of where it comes down and wait
// there.
Autopilot::Intent Autopilot::MeetHighBall(Runtime& runtime, Sphere& ball, const Rigidbody& body, GameObject& me) {
  Intent intent;
  const Vec3 myPos = me.transform().position();
  const Vec3 ballPos = ball.transform().position();
  const Vec3 ballVel = body.velocity();
  const float dist = Length(Flat(ballPos - myPos));
  const Vec3 landing = LandingPoint(ballPos, ballVel, t::kBallRadius, body.drag, runtime.physics().gravity);
  if (dist < kStandUnder) {
    // Right over the player: step out from under it while there is time,
    // else stand still and let it drop off the head (running after it
    // would only get under it again).
    if (ballPos.y < kStepAsideAbove) return intent;
    Vec3 away = FlatDir(myPos - landing);
    if (away == Vec3(0.0f)) away = -FlatDir(ballVel);
    if (away == Vec3(0.0f)) away = -FlatDir(me.transform().forward());
    intent.direction = away;
    return intent;
  }
  Vec3 approach = FlatDir(landing - myPos);
  if (approach == Vec3(0.0f)) approach = FlatDir(me.transform().forward());
  const Vec3 wait = Flat(landing - approach * kWaitShort - myPos);
  if (Length(wait) > kArrived) intent.direction = wait;
  return intent;
}

// A loose ball on the ground: run to where it will be, and into it.
Autopilot::Intent Autopilot::RunOntoBall(Sphere& ball, GameObject& me) {
  Intent intent;
  const Vec3 myPos = me.transform().position();
  const Vec3 ballPos = ball.transform().position();
  Vec3 ballVel{0.0f};
  if (auto* body = ball.GetComponent<Rigidbody>()) ballVel = body->velocity();
  const float dist = Length(Flat(ballPos - myPos));
  const float lead = std::min(dist / 6.0f, 0.8f);
  intent.direction = Flat(ballPos + Flat(ballVel) * lead - myPos);
  if (Length(intent.direction) < 0.05f) intent.direction = Flat(ballPos - myPos);
  return intent;
}

const LevelChallenge* Autopilot::Challenge(Runtime& runtime) const {
  return followChallenges_ ? runtime.FindObjectOfType<LevelChallenge>() : nullptr;
}

Autopilot::Intent Autopilot::Dribble(Runtime& runtime, Sphere& ball, GameObject& me) {
  Intent intent;
  const Vec3 pos = me.transform().position();
  Player_Script* ps = me.GetComponent<Player_Script>();
  // The turn-around fires when the run reverses between two frames, so turn
  // from the last step's direction a little at a time.
  Vec3 ref = FlatDir(ps ? ps->actualVelocityPlayer : Vec3(0.0f));
  if (ref == Vec3(0.0f)) ref = FlatDir(me.transform().forward());

  // A challenge's gates come first: dribble through the next one.
  const LevelChallenge* challenge = Challenge(runtime);
  Vec3 gate;
  if (challenge && challenge->NextWaypoint(gate)) {
    intent.direction = Turn(ref, Flat(gate - pos), 20.0f);
    return intent;
  }
  const bool passesOwed = challenge && challenge->WantsPass();
  const bool pressed = NearestOpponent(ball, pos) < kPressureRange;

  // A free kick is struck from the spot, whatever the distance.
  const bool strikeNow = challenge && challenge->rules.kind == ChallengeKind::FreeKick;
  if (!passesOwed && InShootingRange(pos, strikeNow)) return Shoot(pos, ref);

  // Now and then, or when pressed, pass to a team-mate ahead with a clear line.
  if (possessionTime_ >= passAfter_ || pressed || passesOwed) {
    if (GameObject* best = PassTarget(ball, me, pos, ref, pressed)) {
      intent.direction = Flat(best->transform().position() - pos);
      intent.pass = true;
      ++counters_.passPresses;
      return intent;
    }
  }
  // Passes owed and nobody in a passing line: bring the nearest team-mate
  // into one (unless already too close to pass to).
  if (passesOwed) {
    float best = 1e9f;
    GameObject* nearest = NearestMate(ball, me, pos, best);
    if (nearest && best >= kPassMin) {
      intent.direction = Turn(ref, Flat(nearest->transform().position() - pos), 20.0f);
      return intent;
    }
  }
  intent.direction = Turn(ref, DribbleLine(ball, pos), 12.0f);
  return intent;
}

float Autopilot::NearestOpponent(const Sphere& ball, Vec3 pos) {
  float nearest = 1e9f;
  for (GameObject* o : ball.oponents) nearest = std::min(nearest, Length(Flat(o->transform().position() - pos)));
  return nearest;
}

// Near enough the goal, and in front of it, to shoot at a spot inside the mouth.
bool Autopilot::InShootingRange(Vec3 pos, bool anyDistance) const {
  const float toGoal = Length(Flat(OpponentGoal() - pos));
  return (toGoal < shootRange_ || anyDistance) && pos.z < kP.halfLength - 1.5f &&
         std::fabs(pos.x) < kP.penaltyAreaHalfWidth + 2.0f;
}

// Shoots at the possession's aim when facing near it, else turns towards it.
Autopilot::Intent Autopilot::Shoot(Vec3 pos, Vec3 ref) {
  Intent intent;
  const Vec3 aim = Yaw(Vec3(shotAimX_, 0.0f, kP.halfLength) - pos, shotErrorDeg_);
  if (std::fabs(SignedAngle(ref, aim)) <= 60.0f) {
    intent.direction = aim;
    intent.shoot = true;
    ++counters_.shootPresses;
  } else {
    intent.direction = Turn(ref, aim, 25.0f);
  }
  return intent;
}

// The best team-mate to pass to: within the pass lane's reach, ahead (or not
// far behind when pressed), within 60 degrees of the run and with no
// opponent near the line to them; the furthest upfield wins, a little less
// for a sharper turn. None: nobody fits.
GameObject* Autopilot::PassTarget(const Sphere& ball, const GameObject& me, Vec3 pos, Vec3 ref, bool pressed) {
  GameObject* best = nullptr;
  float bestScore = -1e9f;
  for (GameObject* mate : ball.players) {
    if (mate == &me) continue;
    const Vec3 d = Flat(mate->transform().position() - pos);
    const float len = Length(d);
    if (len < kPassMin || len > kPassMax) continue;
    if (d.z < (pressed ? -6.0f : -1.0f)) continue;
    if (std::fabs(SignedAngle(ref, d)) > 60.0f) continue;
    if (PassBlocked(ball, pos, d, len)) continue;
    const float score = d.z - 0.2f * std::fabs(SignedAngle(ref, d)) / 10.0f;
    if (score > bestScore) bestScore = score, best = mate;
  }
  return best;
}

// Whether an opponent stands within 1.5 of the line from `pos` along `d`
// (of length `len`).
bool Autopilot::PassBlocked(const Sphere& ball, Vec3 pos, Vec3 d, float len) {
  const Vec3 u = d / len;
  for (GameObject* o : ball.oponents) {
    const Vec3 q = Flat(o->transform().position() - pos);
    const float along = q.x * u.x + q.z * u.z;
    if (along <= 0.0f || along >= len) continue;
    if (Length(q - u * along) < 1.5f) return true;
  }
  return false;
}

GameObject* Autopilot::NearestMate(const Sphere& ball, const GameObject& me, Vec3 pos, float& distance) {
  GameObject* nearest = nullptr;
  distance = 1e9f;
  for (GameObject* mate : ball.players) {
    const float d = mate == &me ? 1e9f : Length(Flat(mate->transform().position() - pos));
    if (d < distance) distance = d, nearest = mate;
  }
  return nearest;
}

// The way to dribble: at the goal, bending round opponents ahead and keeping
// off the touchlines.
Vec3 Autopilot::DribbleLine(const Sphere& ball, Vec3 pos) {
  Vec3 want = FlatDir(OpponentGoal() - pos);
  for (GameObject* o : ball.oponents) {
    const Vec3 q = Flat(o->transform().position() - pos);
    const float d = Length(q);
    if (d > 6.0f || d < 1e-3f) continue;
    const float along = q.x * want.x + q.z * want.z;
    if (along <= 0.0f) continue;
    const Vec3 side{want.z, 0.0f, -want.x};  // the right of `want`
    const float lateral = q.x * side.x + q.z * side.z;
    if (std::fabs(lateral) > 2.5f) continue;
    want += side * ((lateral > 0.0f ? -1.0f : 1.0f) * (6.0f - d) / 6.0f * 1.5f);
  }
  if (std::fabs(pos.x) > kP.halfWidth - kTouchlineMargin) want.x -= (pos.x > 0.0f ? 1.0f : -1.0f);
  return want;
}

// The thrower's aim point moves along z with the stick: steer it until the
// throw points at a team-mate (or infield and upfield), then throw.
Autopilot::Intent Autopilot::ThrowIn(Runtime& runtime, InGameState_Script& match) {
  Intent intent;
  GameObject* taker = match.candidateToThrowIn();
  if (!IsUserPlayer(taker)) return intent;
  const Vec3 pos = taker->transform().position();
  const float inward = pos.x > 0.0f ? -1.0f : 1.0f;
  if (restartAim_ == Vec3(0.0f)) {
    restartAim_ = pos + Vec3(inward * 9.0f, 0.0f, 6.0f);
    float bestScore = -1e9f;
    for (GameObject* mate : runtime.FindGameObjectsWithTag(tags::kPlayerTeam1)) {
      if (mate == taker) continue;
      const Vec3 d = Flat(mate->transform().position() - pos);
      const float len = Length(d);
      if (len < 5.0f || len > 15.0f || d.x * inward < 2.0f) continue;
      const float score = d.z - std::fabs(len - 10.0f);
      if (score > bestScore) bestScore = score, restartAim_ = mate->transform().position();
    }
  }
  const Vec3 want = Flat(restartAim_ - pos);
  const Vec3 a = Flat(match.target_throw_in - pos);
  if (a.x * want.x <= 1e-4f) {
    intent.pass = true;
    return intent;
  }
  const float wantZ = pos.z + a.x * want.z / want.x;
  const float err = wantZ - match.target_throw_in.z;
  intent.direction.x = std::clamp(err * 10.0f, -1.0f, 1.0f);
  if (std::fabs(err) < 0.05f) {
    intent.direction.x = 0.0f;
    intent.pass = true;
  }
  return intent;
}

// The corner taker's aim point moves along the camera's right with the stick.
Autopilot::Intent Autopilot::Corner(Runtime& runtime, InGameState_Script& match) {
  Intent intent;
  GameObject* taker = match.candidateToThrowIn();
  if (!IsUserPlayer(taker)) return intent;
  const Vec3 pos = taker->transform().position();
  if (restartAim_ == Vec3(0.0f)) {
    restartAim_ = Vec3(random_.Range(-5.0f, 5.0f), 0.0f, kP.halfLength - 9.0f);
    for (GameObject* mate : runtime.FindGameObjectsWithTag(tags::kPlayerTeam1)) {
      Player_Script* p = PlayerOf(mate);
      const Vec3 m = mate->transform().position();
      if (mate != taker && p && p->type == ATTACKER && m.z > kP.halfLength - kP.penaltyAreaDepth) {
        restartAim_ = Flat(m);
        break;
      }
    }
  }
  const Vec3 want = Flat(restartAim_ - pos);
  const Vec3 a = Flat(match.target_throw_in - pos);
  if (std::fabs(SignedAngle(a, want)) < 2.0f) {
    intent.pass = true;
    return intent;
  }
  Vec3 right = kRight;
  if (GameObject* cam = runtime.MainCamera()) right = FlatDir(cam->transform().right());
  const Vec3 wantedTarget = pos + FlatDir(want) * std::max(Length(a), 0.5f);
  const Vec3 err = wantedTarget - Flat(match.target_throw_in);
  intent.direction.x = std::clamp((err.x * right.x + err.z * right.z) * 10.0f, -1.0f, 1.0f);
  return intent;
}

}  // namespace kb::sim
