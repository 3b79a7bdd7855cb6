/*
 * Drives the match as a state machine: Update waits out a hold-off timer, then RunPhase runs one
 * handler for the current `state`, and a handler moves play on by writing the state for a later
 * frame. Throw-ins and corners go through set-up, aiming, the kick or throw clip and a closing
 * phase, and the goal kick follows a shorter path of the same kind. These phases share the chosen
 * taker, the aim point target_throw_in and the opponent's countdown. The ball's kinematic flag
 * marks it as still held until LaunchBall frees it. UpdatePlaying watches the clock for the two
 * halves and releases players left waiting by a restart.
 */
#include "match/InGameState_Script.hpp"

#include <cmath>
#include <limits>
#include <string>

#include "game_base/pref_keys.hpp"
#include "match/GoalKeeper_Script.hpp"
#include "match/Player_Script.hpp"
#include "match/Sphere.hpp"
#include "match/match_services.hpp"
#include "platform/runtime.hpp"

namespace kb {

namespace {

// Passes null through, so callers can test the object and its component in one check.
Player_Script* PlayerOf(GameObject* o) { return o ? o->GetComponent<Player_Script>() : nullptr; }
Animation* AnimOf(GameObject* o) { return o ? o->GetComponent<Animation>() : nullptr; }

}  // namespace

void InGameState_Script::Start() {
  Runtime& rt = runtime();
  players = rt.FindGameObjectsWithTag(tags::kPlayerTeam1);
  oponents = rt.FindGameObjectsWithTag(tags::kOponentTeam);
  keeper = rt.FindWithTag(tags::kGoalKeeper);
  keeper_oponent = rt.FindWithTag(tags::kGoalKeeperOponent);
  gameTime = rt.FindObjectOfType<MatchClock>();
  state = PREPARE_TO_KICK_OFF;
  if (mapCam) mapCam->SetActive(true);
  // The extra-time offer is never presented.
  if (moreTime) moreTime->SetActive(false);
  if (videoNotAvailable) videoNotAvailable->SetActive(false);
  bFirstHalf = 0;
  gameHalfTime = 45.0f;
  gameFullTime = 90.0f;
  LoadTeams();
}

// The stored team name is the middle of the path: a preference of "abc" loads
// "Textures/player_abc_texture". A side without a material is skipped.
void InGameState_Script::LoadTeams() {
  PreferencesStore& prefs = runtime().prefs();
  const AssetStore& assets = runtime().assets();
  if (localMaterial)
    localMaterial->mainTexture =
        assets.Load<Texture>("Textures/player_" + prefs.GetString(prefkeys::kLocal) + "_texture");
  if (visitMaterial)
    visitMaterial->mainTexture =
        assets.Load<Texture>("Textures/player_" + prefs.GetString(prefkeys::kVisit) + "_texture");
}

void InGameState_Script::Update() {
  // Hold-off: restarts begin only once the timer set by the triggers runs out.
  timeToChangeState -= runtime().deltaTime();
  // The timer is not clamped and keeps falling during play, so a new hold-off has to be assigned,
  // not added to what is left.
  if (timeToChangeState >= 0.0f) return;
  if (!sphere) return;
  // Taken before the handler runs, because the handler may change `state`. After a run that
  // started in CORNER_DONE and ended in PLAYING, phaseSeen_ holds CORNER_DONE, and that difference
  // makes the next UpdatePlaying release the waiting players once.
  const InGameState phase = state;
  RunPhase();
  phaseSeen_ = phase;
}

void InGameState_Script::RunPhase() {

  switch (state) {
    case PLAYING: UpdatePlaying(); break;
    case PREPARE_TO_KICK_OFF: UpdateKickOff(); break;
    case KICK_OFF: break;
    case GOAL: UpdateGoal(); break;
    case THROW_IN: UpdateThrowIn(); break;
    case THROW_IN_CHASING: UpdateThrowInChasing(); break;
    case THROW_IN_DOING: UpdateThrowInDoing(); break;
    // Lasts a single run: the thrower goes back to automatic movement here, and the other waiting
    // players follow on the next run, in UpdatePlaying.
    case THROW_IN_DONE:
      if (Player_Script* p = PlayerOf(candidateToThrowIn())) p->state = player_state::MOVE_AUTOMATIC;
      state = PLAYING;
      break;
    case CORNER: UpdateCorner(); break;
    case CORNER_CHASING: UpdateCornerChasing(); break;
    case CORNER_DOING: UpdateCornerDoing(); break;
    case CORNER_DOING_2: UpdateCornerDoing2(); break;
    case CORNER_DONE:
      if (Player_Script* p = PlayerOf(candidateToThrowIn())) p->state = player_state::MOVE_AUTOMATIC;
      state = PLAYING;
      break;
    case GOAL_KICK: UpdateGoalKick(); break;
    case GOAL_KICK_RUNNING: UpdateGoalKickRunning(); break;
    case GOAL_KICK_KICKING: UpdateGoalKickKicking(); break;
  }
}

// --- open play and the halves ---

void InGameState_Script::UpdatePlaying() {
  // LaunchBall normally revives the ball. This covers play that resumes without a launch, for
  // instance when the ball has no rigidbody.
  if (ballDead) SetBallDead(false);
  // Open play has just resumed after a kick-off or a restart. (KICK_OFF is
  // only a hold: the challenge levels keep their own players still with it.)
  if (phaseSeen_ != PLAYING && phaseSeen_ != KICK_OFF) ReleaseWaitingPlayers();
  // Without a clock the minute stays 0, so neither half ever ends.
  const float m = gameTime ? static_cast<float>(gameTime->MatchMinute()) : 0.0f;
  // bFirstHalf only steps upwards, which makes each whistle blow once. With the default lengths it
  // becomes 1 above minute 43, 2 from minute 45 and 3 from minute 90. If the clock jumps from 43
  // to 45 between two runs, both first steps happen in the same call.
  if (m > gameHalfTime - 2.0f && bFirstHalf == 0) bFirstHalf = 1;
  if (m >= gameHalfTime && bFirstHalf == 1) {
    if (center) sphere->transform().SetPosition(center->position());
    for (auto* list : {&players, &oponents})
      for (GameObject* o : *list) {
        if (Player_Script* p = PlayerOf(o)) o->transform().SetPosition(p->resetPosition);
        if (Animation* a = AnimOf(o)) a->Play("rest");
      }
    // Advanced before the routine starts: the phase is still PLAYING during the routine's two
    // waits, and without this step each frame would call half time again.
    bFirstHalf = 2;
    // The opponent always kicks off the second half.
    scoredbylocal = true;
    // Cleared as well, because UpdateKickOff acts on each flag separately and would otherwise set
    // up both takers.
    scoredbyvisiting = false;
    StartRoutine(MatchHalfTimeAdShow());
  }
  if (m >= gameFullTime && bFirstHalf == 2) {
    bFirstHalf = 3;
    StartRoutine(MatchFullTimeAdShow());
  }
}

Routine InGameState_Script::MatchHalfTimeAdShow() {
  PlayMatchSound(runtime(), &MatchSounds::WhistleSound);
  co_await WaitForSeconds{1.0f};
  if (mapCam) mapCam->SetActive(false);
  if (halfTime) halfTime->SetActive(true);
  co_await WaitForSeconds{1.0f};
  // Set before time is stopped, so that play comes back at a kick-off and not in the open play
  // that was cut off. The routine ends with the time scale at 0 and does not restore it.
  state = PREPARE_TO_KICK_OFF;
  runtime().SetTimeScale(0.0f);
}

// Unlike half time this leaves `state` alone, as no kick-off follows. bFirstHalf is already 3 by
// now, so FullTimeCalled is true from the whistle on, before the panel shows.
Routine InGameState_Script::MatchFullTimeAdShow() {
  PlayMatchSound(runtime(), &MatchSounds::WhistleSound);
  co_await WaitForSeconds{1.0f};
  if (mapCam) mapCam->SetActive(false);
  if (fullTime) fullTime->SetActive(true);
  co_await WaitForSeconds{1.0f};
  runtime().SetTimeScale(0.0f);
}

// --- kick-off and goals ---

void InGameState_Script::UpdateKickOff() {
  // The taker holds the ball from here; the others keep off it by their rule.
  SetBallDead(false);
  // Null exempts nobody: either keeper lets go if it holds the ball.
  ReleaseKeeperHold(nullptr);
  // A keeper left standing where play ended (in its net after a goal) goes home.
  for (GameObject* k : {keeper, keeper_oponent}) {
    auto* gk = k ? k->GetComponent<GoalKeeper_Script>() : nullptr;
    // UpdateGoal leaves both keepers in RESTING, which is why that state is checked. A keeper
    // within 1 unit of its initial position stays as it is.
    if (gk && gk->state == keeper_state::RESTING && Length(k->transform().position() - gk->initial_Position) > 1.0f)
      gk->state = keeper_state::GO_ORIGIN;
  }
  Transform& ball = sphere->transform();
  if (center) ball.SetPosition(center->position());
  const Vec3 ballPos = ball.position();
  for (auto* list : {&players, &oponents})
    for (GameObject* o : *list) o->transform().LookAt(ballPos);

  if (scoredbyvisiting || scoredbylocal) {
    // A restart interrupted by half time can leave the ball kinematic; the
    // kick-off pass needs a ball physics can move.
    if (auto* rb = sphere->GetComponent<Rigidbody>()) rb->SetKinematic(false);
  }
  // The order matters, since the receiver's spot depends on the taker's new position and facing.
  // With the ball at z 0 and side 1 the taker stands at z 1 looking towards -z, and the receiver 5
  // units ahead of it at z -4; side -1 mirrors this to -1 and 4. A missing receiver is tolerated,
  // while a missing taker skips the whole set-up.
  auto setUp = [&](Player_Script* taker, Player_Script* receiver, float side) {
    if (!taker) return;
    Transform& t = taker->transform();
    t.SetPosition(ballPos + Vec3(0.0f, 0.0f, side));
    t.LookAt(ballPos);
    if (receiver) receiver->transform().SetPosition(t.position() + t.forward() * 5.0f);
    taker->state = player_state::KICK_OFFER;
    sphere->owner = &taker->gameObject();
  };
  if (scoredbyvisiting) {
    setUp(passer, passed, 1.0f);
    lastKickOffByLocal = true;
  }
  if (scoredbylocal) {
    setUp(passer_oponent, passed_oponent, -1.0f);
    lastKickOffByLocal = false;
  }
  // This handler does not change the phase, so it can run for many frames. Clearing the flags
  // limits placing the takers to the first run, while the ball is still put on the centre spot
  // each time.
  scoredbylocal = false;
  scoredbyvisiting = false;
}

// The hold is applied again on each run, so a player or keeper that changes state during the
// celebration is put back until the timer runs out.
void InGameState_Script::UpdateGoal() {
  for (auto* list : {&players, &oponents})
    for (GameObject* o : *list) {
      if (Player_Script* p = PlayerOf(o)) p->state = player_state::THROW_IN;
      if (Animation* a = AnimOf(o)) a->Play("rest");
    }
  for (GameObject* k : {keeper, keeper_oponent})
    if (auto* gk = k ? k->GetComponent<GoalKeeper_Script>() : nullptr) gk->state = keeper_state::RESTING;
  timeToKickOff -= runtime().deltaTime();
  if (timeToKickOff < 0.0f) {
    // Rearmed here for the next goal.
    timeToKickOff = 4.0f;
    state = PREPARE_TO_KICK_OFF;
  }
}

// --- shared restart helpers ---

GameObject* InGameState_Script::SearchPlayerNearBall(const std::vector<GameObject*>& list) {
  if (!sphere) return nullptr;
  const Transform& ball = sphere->transform();
  GameObject* best = nullptr;
  // Measured in the ball's local frame, not in world units. A side whose selectable players are
  // all at 1000 or more gives null, which sends ChooseTaker to its second pass.
  float bestDistance = 1000.0f;
  for (GameObject* o : list) {
    Player_Script* p = PlayerOf(o);
    if (!p || p->temporallyUnselectable) continue;
    const float d = Length(ball.InverseTransformPoint(o->transform().position()));
    if (d < bestDistance) {
      bestDistance = d;
      best = o;
    }
  }
  return best;
}

// Nobody has touched the ball yet only when a kick-off went straight out: the
// kick-off taker's pass was the last touch, so its side counts as last toucher.
GameObject* InGameState_Script::ResolveLastToucher() const {
  if (lastTouched()) return lastTouched();
  Player_Script* taker = lastKickOffByLocal ? passer : passer_oponent;
  return taker ? &taker->gameObject() : nullptr;
}

// The nearest selectable player within reach; failing that the nearest player
// of the side whatever its flag or distance, so a restart never stalls. Null
// only for a side without players.
GameObject* InGameState_Script::ChooseTaker(const std::vector<GameObject*>& side) {
  if (GameObject* t = SearchPlayerNearBall(side)) return t;
  const Transform& ball = sphere->transform();
  GameObject* best = nullptr;
  float bestDistance = std::numeric_limits<float>::max();
  for (GameObject* o : side) {
    // Both passes return only objects with a Player_Script. FaceTaker, UpdateThrowIn and
    // UpdateCorner rely on this when they use PlayerOf(taker) without a null check.
    if (!PlayerOf(o)) continue;
    const float d = Length(ball.InverseTransformPoint(o->transform().position()));
    if (d < bestDistance) {
      bestDistance = d;
      best = o;
    }
  }
  return best;
}

// The taker must already stand on its restart spot, because the facing is worked out from its
// position.
void InGameState_Script::FaceTaker(GameObject& taker, bool userSide) {
  Transform& t = taker.transform();
  if (!userSide) {
    Player_Script* p = PlayerOf(&taker);
    p->temporallyUnselectable = true;
    p->timeToBeSelectable = 1.0f;
    // The taker is now skipped, so this finds its nearest team-mate. With no
    // selectable team-mate it faces the centre spot instead.
    if (GameObject* mate = SearchPlayerNearBall(oponents))
      t.LookAt(mate->transform().position());
    else if (center)
      t.LookAt(center->position());
  } else if (center) {
    t.LookAt(center->position());
  }
  // Added on top of the facing chosen above: an fHorizontal of 0.5 turns the taker by 5.
  t.RotateYaw(sphere->fHorizontal * 10.0f);
}

void InGameState_Script::SetAllPlayersState(Player_State s) {
  for (auto* list : {&players, &oponents})
    for (GameObject* o : *list)
      if (Player_Script* p = PlayerOf(o)) p->state = s;
}

// A restart nobody can take (the taking side has no players): play goes on.
void InGameState_Script::AbandonRestart() {
  // The aiming phases may have made the ball kinematic. Left that way, it would hang in place once
  // play goes on.
  if (auto* rb = sphere->GetComponent<Rigidbody>()) rb->SetKinematic(false);
  SetBallDead(false);
  SetCandidateToThrowIn(nullptr);
  state = PLAYING;
}

// Keeps the flag and the collision switch in step: a dead ball does not collide with bodies. The
// flag changes even when there is no ball or no rigidbody.
void InGameState_Script::SetBallDead(bool dead) {
  ballDead = dead;
  if (Rigidbody* rb = sphere ? sphere->GetComponent<Rigidbody>() : nullptr) rb->collidesWithBodies = !dead;
}

// Leaves `state` untouched, so the caller has to set the restart phase itself.
void InGameState_Script::BallOutOfPlay() {
  SetBallDead(true);
  deadSince_ = runtime().time().time;
  if (sphere) sphere->owner = nullptr;
  // Nobody goes for a dead ball: chasers, carriers and the controlled player
  // return to positioning until the restart sets everyone.
  for (auto* list : {&players, &oponents})
    for (GameObject* o : *list) {
      Player_Script* p = PlayerOf(o);
      if (!p) continue;
      switch (p->state) {
        case player_state::STOLE_BALL:
        case player_state::CONTROLLING:
        case player_state::OPONENT_ATTACK:
        case player_state::TACKLE:
        case player_state::CHANGE_DIRECTION:
          p->state = player_state::MOVE_AUTOMATIC;
          break;
        default:
          break;
      }
    }
  ReleaseKeeperHold(nullptr);
}

void InGameState_Script::ReleaseKeeperHold(const GameObject* taker) {
  for (GameObject* k : {keeper, keeper_oponent}) {
    if (!k || k == taker) continue;
    auto* gk = k->GetComponent<GoalKeeper_Script>();
    if (!gk) continue;
    // Only these three states count as holding. A keeper in another state, such as RESTING, is
    // left as it is.
    const bool holds = gk->state == keeper_state::GET_BALL_DOWN || gk->state == keeper_state::UP_WITH_BALL ||
                       gk->state == keeper_state::PASS_HAND;
    if (holds) gk->state = keeper_state::GO_ORIGIN;
  }
}

void InGameState_Script::ReleaseWaitingPlayers() {
  for (auto* list : {&players, &oponents})
    for (GameObject* o : *list) {
      Player_Script* p = PlayerOf(o);
      if (p && player_state::IsRestartWait(p->state)) p->state = player_state::MOVE_AUTOMATIC;
    }
}

void InGameState_Script::LaunchBall(const Vec3& force, const GameObject& taker) {
  Rigidbody* rb = sphere->GetComponent<Rigidbody>();
  if (!rb) return;
  SetBallDead(false);
  // The taker played the ball: a restart straight out goes to the other side.
  SetLastTouched(&taker);
  // Must come before AddForce, because a kinematic body ignores forces. It also ends the held
  // state that BallKinematic reports, so ReleaseAtHalfClip cannot launch the same ball twice.
  rb->SetKinematic(false);
  rb->AddForce(force, ForceMode::Force);
}

// Call it once per frame while the opponent is aiming. From 3 seconds at 0.02 s a frame it returns
// true after about 150 calls, then rearms itself. Making the ball kinematic again ensures the
// coming clip has a held ball to release.
bool InGameState_Script::OpponentCountdownDone() {
  timeToSaqueOponent -= runtime().deltaTime();
  if (timeToSaqueOponent >= 0.0f) return false;
  timeToSaqueOponent = 3.0f;
  if (auto* rb = sphere->GetComponent<Rigidbody>()) rb->SetKinematic(true);
  return true;
}

namespace {

// Serves as the test for a ball still held by the taker. A ball without a rigidbody counts as not
// held, so the restart clips never try to launch it.
bool BallKinematic(Sphere& s) {
  Rigidbody* rb = s.GetComponent<Rigidbody>();
  return rb && rb->isKinematic();
}

void MakeKinematic(Sphere& s) {
  if (Rigidbody* rb = s.GetComponent<Rigidbody>()) rb->SetKinematic(true);
}

// Falls back to the taker's own position when it has no hand bone.
void PlaceAtHand(Sphere& s, GameObject& taker) {
  Player_Script* p = PlayerOf(&taker);
  const Transform* hand = p ? p->hand_bone : nullptr;
  s.transform().SetPosition(hand ? hand->position() : taker.transform().position());
}

// Takes x and z from the spot but keeps the object's own height, so a marker placed above the
// grass does not lift the player.
Vec3 OnGround(const Vec3& spot, const Transform& t) { return {spot.x, t.position().y, spot.z}; }

// A throw-in goes into the pitch: a thrower facing out over its touchline, or
// along it, turns to the nearest facing at least 20 degrees in from the
// line, keeping its way along the line. `spot` is where it stands;
// the touchline is on the side of its x.
constexpr float kThrowMinInward = 0.34202f;  // sin 20°
void AimIntoPitch(Transform& t, const Vec3& spot) {
  const float outward = spot.x > 0.0f ? 1.0f : -1.0f;
  const Vec3 f = t.forward();
  const float minInward = kThrowMinInward;
  const float flat = std::hypot(f.x, f.z);
  // At spot.x 30 outward is 1. A forward of (-0.6, 0, -0.8) scores 0.6 against 0.342 and is kept.
  // A forward of (0.6, 0, 0.8) scores -0.6 and is replaced by about (-0.342, 0, 0.940), still
  // heading towards +z. The flat check avoids dividing by zero for a purely vertical facing.
  if (flat > 0.0f && -outward * f.x / flat >= minInward) return;
  const float along = f.z < 0.0f ? -1.0f : 1.0f;
  const Vec3 aim{-outward * minInward, 0.0f, along * std::sqrt(1.0f - minInward * minInward)};
  t.LookAt(t.position() + aim);
}

}  // namespace

bool InGameState_Script::StepBackForRunUp(GameObject& taker) {
  Transform& t = taker.transform();
  // One unit per second, so the length of the clip sets the run-up: a 1.5 second clip gives about
  // 1.5 units.
  t.SetPosition(t.position() - t.forward() * runtime().deltaTime());
  Animation* a = AnimOf(&taker);
  // The caller must have started "backwards" in an earlier phase. If it is not playing, the run-up
  // ends on the first call.
  if (a && a->IsPlaying("backwards")) return false;
  if (a) a->Play("saque_esquina");
  return true;
}

bool InGameState_Script::ReleaseAtHalfClip(GameObject& taker, const char* clip, const std::function<Vec3()>& force) {
  Animation* a = AnimOf(&taker);
  // The kinematic test makes this a single launch: the frames after the half-way point find the
  // ball already free and add no more force.
  if (a && a->NormalizedTime(clip) >= 0.5f && BallKinematic(*sphere)) LaunchBall(force(), taker);
  if (a && a->IsPlaying(clip)) return false;
  // A clip cut short before its release point still releases the ball.
  if (BallKinematic(*sphere)) LaunchBall(force(), taker);
  return true;
}

// --- throw-in ---

void InGameState_Script::UpdateThrowIn() {
  SetWhoLastTouched(ResolveLastToucher());
  // Everyone is set to rest first and the taker gets its own state further down. The other way
  // round, the taker would be put to rest too.
  SetAllPlayersState(player_state::RESTING);
  sphere->owner = nullptr;

  // A keeper's touch counts for its own side, as at the goal lines.
  const bool userTouched = whoLastTouched() && (whoLastTouched()->CompareTag(tags::kPlayerTeam1) ||
                                              whoLastTouched()->CompareTag(tags::kGoalKeeper));
  // With no toucher known, userTouched is false and the user's side gets the throw.
  const bool userTakes = !userTouched;
  GameObject* taker = ChooseTaker(userTakes ? players : oponents);
  if (!taker) {
    AbandonRestart();
    return;
  }
  ReleaseKeeperHold(nullptr);
  SetCandidateToThrowIn(taker);
  Transform& t = taker->transform();
  // Position, facing and limit go in this order: FaceTaker looks from the new spot, and
  // AimIntoPitch then corrects a facing that points out of the pitch.
  t.SetPosition(OnGround(positionSide, t));
  FaceTaker(*taker, userTakes);
  AimIntoPitch(t, positionSide);
  PlayerOf(taker)->state = player_state::THROW_IN;
  // Keeps physics from pulling the ball out of the thrower's hand.
  MakeKinematic(*sphere);
  PlaceAtHand(*sphere, *taker);
  target_throw_in = t.position() + t.forward();
  if (Animation* a = AnimOf(taker)) {
    a->Play("saque_banda");
    a->SetTime("saque_banda", 0.1f);
    a->SetSpeed("saque_banda", 0.0f);  // held pose while aiming
  }
  timeToSaqueOponent = 3.0f;  // every restart gets the full countdown
  state = THROW_IN_CHASING;
}

void InGameState_Script::UpdateThrowInChasing() {
  GameObject* taker = candidateToThrowIn();
  Player_Script* p = PlayerOf(taker);
  if (!p) {
    AbandonRestart();
    return;
  }
  Transform& t = taker->transform();
  t.SetPosition(OnGround(positionSide, t));
  t.LookAt(target_throw_in);
  // Runs after LookAt, so the aim point may drift past the limit while the thrower itself never
  // turns out of the pitch.
  AimIntoPitch(t, positionSide);
  p->state = player_state::THROW_IN;
  MakeKinematic(*sphere);
  PlaceAtHand(*sphere, *taker);

  bool start;
  if (taker->CompareTag(tags::kPlayerTeam1)) {
    // Moves the aim point along the touchline by a tenth of fHorizontal per run, and the thrower
    // follows on the next one. The point starts 1 unit ahead, so with a thrower facing straight
    // in, ten runs at 1 shift it by 1 unit and turn the aim by 45 degrees.
    target_throw_in += Vec3(0.0f, 0.0f, sphere->fHorizontal / 10.0f);
    start = sphere->bPassButton;
  } else {
    start = OpponentCountdownDone();
  }
  if (start) {
    // Already running in its held pose: not rewound, goes on from 0.1 s.
    if (Animation* a = AnimOf(taker)) a->Play("saque_banda");
    state = THROW_IN_DOING;
  }
}

void InGameState_Script::UpdateThrowInDoing() {
  GameObject* taker = candidateToThrowIn();
  Animation* a = AnimOf(taker);
  if (!taker || !a) {
    AbandonRestart();
    return;
  }
  a->SetSpeed("saque_banda", 1.0f);
  // The ball follows the hand through the first half of the clip. From 0.5 on, ReleaseAtHalfClip
  // below throws it in the same call.
  if (a->NormalizedTime("saque_banda") < 0.5f && BallKinematic(*sphere)) PlaceAtHand(*sphere, *taker);
  // Evaluated at the moment of release, so it uses the thrower's facing at that time. For a level
  // facing, 1300 up against 4000 forward is a climb of about 18 degrees.
  const auto force = [taker] { return taker->transform().forward() * kThrowForward + Vec3(0.0f, kThrowLift, 0.0f); };
  if (ReleaseAtHalfClip(*taker, "saque_banda", force)) state = THROW_IN_DONE;
}

// --- goal line: corner or goal kick ---

void InGameState_Script::PutPlayersInCornerArea(const std::vector<GameObject*>& list, TypePlayer role) {
  BoxCollider* box = areaCorner ? areaCorner->GetComponent<BoxCollider>() : nullptr;
  if (!box) return;
  const Bounds b = box->bounds();
  Random& random = runtime().random();
  for (GameObject* o : list) {
    Player_Script* p = PlayerOf(o);
    if (!p || p->type != role) continue;
    const float x = random.Range(b.min().x, b.max().x);
    const float z = random.Range(b.min().z, b.max().z);
    o->transform().SetPosition({x, o->transform().position().y, z});
  }
}

void InGameState_Script::UpdateCorner() {
  SetWhoLastTouched(ResolveLastToucher());
  // Keepers count for their own side. With no toucher at all, the opponents'.
  const bool userTouched = whoLastTouched() && (whoLastTouched()->CompareTag(tags::kPlayerTeam1) ||
                                              whoLastTouched()->CompareTag(tags::kGoalKeeper));
  const bool opponentsLine = cornerTrigger && cornerTrigger->CompareTag(tags::kCornerOponent);
  // It is a goal kick when the side attacking this line touched the ball last: the user's side at
  // the opponents' line, or the opponents at the user's. Otherwise the defenders put it out and it
  // is a corner. A missing trigger counts as the user's line. Returning here leaves the players
  // unmoved for UpdateGoalKick.
  if (opponentsLine == userTouched) {
    state = GOAL_KICK;
    return;
  }

  const bool userTakes = !userTouched;
  SetAllPlayersState(player_state::RESTING);
  sphere->owner = nullptr;
  if (userTakes) {
    PutPlayersInCornerArea(oponents, DEFENDER);
    PutPlayersInCornerArea(players, ATTACKER);
  } else {
    PutPlayersInCornerArea(players, DEFENDER);
    PutPlayersInCornerArea(oponents, ATTACKER);
  }

  // Chosen after the area is filled, so the distances to the ball are those of the new positions.
  GameObject* taker = ChooseTaker(userTakes ? players : oponents);
  if (!taker) {
    AbandonRestart();
    return;
  }
  ReleaseKeeperHold(nullptr);
  SetCandidateToThrowIn(taker);
  Transform& t = taker->transform();
  if (cornerSource) t.SetPosition(OnGround(cornerSource->position(), t));
  FaceTaker(*taker, userTakes);
  PlayerOf(taker)->state = player_state::CORNER_KICK;
  MakeKinematic(*sphere);
  if (cornerSource) sphere->transform().SetPosition(cornerSource->position());
  target_throw_in = t.position() + t.forward();
  if (Animation* a = AnimOf(taker)) a->Play("rest");
  timeToSaqueOponent = 3.0f;
  state = CORNER_CHASING;
}

void InGameState_Script::UpdateCornerChasing() {
  GameObject* taker = candidateToThrowIn();
  Player_Script* p = PlayerOf(taker);
  if (!p) {
    AbandonRestart();
    return;
  }
  taker->transform().LookAt(target_throw_in);
  p->state = player_state::CORNER_KICK;
  MakeKinematic(*sphere);

  bool start;
  if (taker->CompareTag(tags::kPlayerTeam1)) {
    // The aim point moves along the camera's right, so sideways input shifts it sideways on screen
    // whichever corner is used.
    const GameObject* cam = runtime().MainCamera();
    const Vec3 right = cam ? cam->transform().right() : transform().right();
    target_throw_in += right * (sphere->fHorizontal / 10.0f);
    start = sphere->bPassButton;
  } else {
    start = OpponentCountdownDone();
  }
  if (start) {
    if (Animation* a = AnimOf(taker)) a->Play("backwards");
    state = CORNER_DOING;
  }
}

void InGameState_Script::UpdateCornerDoing() {
  GameObject* taker = candidateToThrowIn();
  if (!taker) {
    AbandonRestart();
    return;
  }
  if (StepBackForRunUp(*taker)) state = CORNER_DOING_2;
}

// The ball waits at the corner point, still kinematic, until the clip started by StepBackForRunUp
// is half over. For a level facing, 3300 up against 7000 forward is a climb of about 25 degrees.
void InGameState_Script::UpdateCornerDoing2() {
  GameObject* taker = candidateToThrowIn();
  if (!taker) {
    AbandonRestart();
    return;
  }
  const auto force = [taker] { return taker->transform().forward() * kCornerForward + Vec3(0.0f, kCornerLift, 0.0f); };
  if (ReleaseAtHalfClip(*taker, "saque_esquina", force)) state = CORNER_DONE;
}

// --- goal kick ---

void InGameState_Script::UpdateGoalKick() {
  // Without a keeper to take it, the ball is put on the goal-kick spot and play simply goes on
  // from there.
  if (!goalKeeper) {
    if (goal_kick) sphere->transform().SetPosition(goal_kick->position());
    AbandonRestart();
    return;
  }
  ReleaseKeeperHold(goalKeeper);
  if (goal_kick) sphere->transform().SetPosition(goal_kick->position());
  MakeKinematic(*sphere);

  Transform& k = goalKeeper->transform();
  if (goal_kick) {
    k.SetRotation(goal_kick->rotation());
    // The rotation has to be set first, because forward() is read from it. The keeper ends up one
    // unit behind the spot, facing the way the kick goes.
    k.SetPosition(OnGround(goal_kick->position(), k) - k.forward());
  }
  if (auto* gk = goalKeeper->GetComponent<GoalKeeper_Script>()) gk->state = keeper_state::GOAL_KICK;

  // The field players head back to their places during the run-up instead of resting as they do
  // for throw-ins and corners.
  SetAllPlayersState(player_state::GO_ORIGIN);
  sphere->owner = nullptr;
  if (Animation* a = AnimOf(goalKeeper)) a->Play("backwards");
  state = GOAL_KICK_RUNNING;
}

void InGameState_Script::UpdateGoalKickRunning() {
  if (!goalKeeper) {
    AbandonRestart();
    return;
  }
  if (StepBackForRunUp(*goalKeeper)) state = GOAL_KICK_KICKING;
}

void InGameState_Script::UpdateGoalKickKicking() {
  if (!goalKeeper) {
    AbandonRestart();
    return;
  }
  Transform& k = goalKeeper->transform();
  // The keeper moves forward at the same one unit per second it used to step back, so it closes in
  // on the ball during the kick clip.
  k.SetPosition(k.position() + k.forward() * runtime().deltaTime());
  const auto force = [&] {
    // The strength is drawn once, when the ball goes. The lift is fixed, so harder kicks fly
    // flatter: about 31 degrees at 5000 and 14 degrees at 12000.
    return k.forward() * runtime().random().Range(kGoalKickMin, kGoalKickMax) + Vec3(0.0f, kGoalKickLift, 0.0f);
  };
  if (ReleaseAtHalfClip(*goalKeeper, "saque_esquina", force)) {
    // No closing phase is needed, since the taker is a keeper and is sent home here. UpdatePlaying
    // then sees that the last phase was GOAL_KICK_KICKING and releases the field players still
    // waiting.
    if (auto* gk = goalKeeper->GetComponent<GoalKeeper_Script>()) gk->state = keeper_state::GO_ORIGIN;
    state = PLAYING;
  }
}

}  // namespace kb
