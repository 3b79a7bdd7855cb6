/*
 * Runs a challenge as a state machine stepped once per frame. While play is on, Update takes time
 * off the clock and calls Judge, which hands the first reason other than None to Finish; that
 * starts another attempt, offers a continue or ends the level. Start has to run first, since it
 * records the placements and the spot that later attempts are restored to and measured from.
 * ResetAttempt leaves the match held in KICK_OFF and BeginPlay releases it, so the two are called
 * in that order. What counts as progress, an end or a retry comes from the row of kJudges for the
 * level's kind.
 */
#include "shell/LevelChallenge.hpp"

#include <cmath>
#include <cstdio>
#include <iterator>

#include "match/GoalKeeper_Script.hpp"
#include "match/InGameState_Script.hpp"
#include "match/Player_Script.hpp"
#include "match/Sphere.hpp"
#include "match/match_types.hpp"
#include "platform/runtime.hpp"
#include "platform/ui.hpp"
#include "shell/Game_Manager_Tarvo.hpp"
#include "shell/shell_services.hpp"

namespace kb {

// Each text starts with a lowercase letter, which ShowFailReason relies on to capitalise it. The
// empty string is for a value outside the enumerators.
const char* ToString(ChallengeEnd end) {
  switch (end) {
    case ChallengeEnd::None: return "none";
    case ChallengeEnd::Scored: return "scored";
    case ChallengeEnd::WonTheBall: return "won the ball";
    case ChallengeEnd::TimeUp: return "time up";
    case ChallengeEnd::Out: return "ball out of play";
    case ChallengeEnd::Caught: return "the keeper caught it";
    case ChallengeEnd::Lost: return "ball lost";
    case ChallengeEnd::Conceded: return "conceded";
    case ChallengeEnd::NotYet: return "scored before the task was done";
    case ChallengeEnd::Missed: return "missed";
  }
  return "";
}

namespace {
// Goes by the team tag, so a team-mate's possession counts as the user's, and a loose ball (null
// owner) does not.
bool IsUser(const GameObject* o) { return o && o->CompareTag(tags::kPlayerTeam1); }
Vec3 Flat(Vec3 v) { return {v.x, 0.0f, v.z}; }
}  // namespace

void LevelChallenge::Start() {
  // Where everything stands, for a continued attempt.
  placements_.clear();
  runtime().ForEachComponent([this](Component& c) {
    // Other scenes can be loaded at the same time; their players must not be moved by this level's
    // resets.
    if (&c.gameObject().scene() != &gameObject().scene()) return;
    if (dynamic_cast<Player_Script*>(&c) || dynamic_cast<GoalKeeper_Script*>(&c) || dynamic_cast<Sphere*>(&c))
      placements_.push_back({&c.gameObject(), c.transform().position(), c.transform().rotation()});
  });
  // Taken once, before the ball has moved; JudgeStrike measures how far it was carried from here.
  if (ball) spot_ = ball->transform().position();
  // Team-mates and defenders guard the places the level gave them, not the
  // match's formation spots.
  for (Player_Script* p : holdHome)
    if (p) p->initialPosition = p->transform().position();
  // The clock is set here and not in ResetAttempt, so a retry goes on with the time that is left.
  timeLeft = rules.timeLimit;
  ResetAttempt();
  ShowHud();
}

// Restores positions, states and the progress of one attempt. It leaves phase, timeLeft,
// attemptsUsed and end alone, because those outlive an attempt and belong to the callers.
void LevelChallenge::ResetAttempt() {
  for (const Placement& p : placements_) {
    p.object->transform().SetPosition(p.position);
    p.object->transform().SetRotation(p.rotation);
    if (auto* player = p.object->GetComponent<Player_Script>()) player->state = player_state::PREPARE_TO_KICK_OFF;
    if (auto* gk = p.object->GetComponent<GoalKeeper_Script>()) gk->state = keeper_state::RESTING;
  }
  // The attacker never comes the same way twice: his start moves across
  // the pitch and along it, from the game's seeded random source.
  if (rules.kind == ChallengeKind::WinTheBall && attacker && rules.attackerSpread > 0.0f) {
    // The loop above has already put a recorded attacker back on his start, so shifts do not add
    // up over attempts. With a spread of 4 he moves up to 4 either way in x and up to 2 in z.
    Random& random = runtime().random();
    const Vec3 shift{random.Range(-rules.attackerSpread, rules.attackerSpread), 0.0f,
                     random.Range(-0.5f * rules.attackerSpread, 0.5f * rules.attackerSpread)};
    attacker->transform().SetPosition(attacker->transform().position() + shift);
  }
  if (ball) {
    if (auto* body = ball->GetComponent<Rigidbody>()) {
      // Without clearing both velocities the ball would carry the last shot's motion into the new
      // attempt.
      body->SetKinematic(false);
      body->SetVelocity(Vec3(0.0f));
      body->SetAngularVelocity(Vec3(0.0f));
    }
    // In WinTheBall the ball must not start with the user's team, or JudgeWinBall would report a
    // win on the first judged frame.
    ball->owner = rules.kind == ChallengeKind::WinTheBall ? attacker : footballer;
    ball->inputPlayer = nullptr;
  }
  gatesPassed = 0;
  passesMade = 0;
  struck_ = false;
  stillTime_ = 0.0f;
  // Starts as the first owner, so the footballer's opening possession is not taken for a pass.
  lastOwner_ = ball ? ball->owner : nullptr;
  // Held until the tap to play: no selection, no catches, no clock.
  if (match) match->state = KICK_OFF;
}

// Must follow ResetAttempt, which puts every recorded player, the attacker included, in
// PREPARE_TO_KICK_OFF; the other way round he would lose his attacking state.
void LevelChallenge::BeginPlay() {
  phase = Phase::Playing;
  if (match) match->state = PLAYING;
  if (rules.kind == ChallengeKind::WinTheBall && attacker)
    if (auto* p = attacker->GetComponent<Player_Script>()) p->state = player_state::OPONENT_ATTACK;
}

void LevelChallenge::Update() {
  switch (phase) {
    case Phase::Waiting:
      // Polled every frame: the play panel becoming active is the signal to start. Without a
      // manager the level stays in Waiting.
      if (manager && manager->GamePlay_dilogue_Tarvo && manager->GamePlay_dilogue_Tarvo->activeSelf()) BeginPlay();
      break;
    case Phase::Playing:
      timeLeft -= runtime().deltaTime();
      Judge();
      break;
    case Phase::Resetting:
      resetIn_ -= runtime().deltaTime();
      // The ball lies where the miss left it until the pause runs out; only then is everything put
      // back and play released in the same frame.
      if (resetIn_ <= 0.0f) {
        ResetAttempt();
        end = ChallengeEnd::None;
        BeginPlay();
      }
      break;
    default:
      break;
  }
  ShowHud();
}

bool LevelChallenge::InGoal(Vec3 p, float sign) const {
  return sign * p.z > halfLength + kBallRadius && std::fabs(p.x) < goalHalfWidth && p.y < goalHeight;
}

bool LevelChallenge::UserOwns() const { return ball && IsUser(ball->owner); }

// ---------------------------------------------------------------- the judges
//
// Every kind shares the ball's ends (a goal at either end, out of play, the
// keeper's catch) and the clock; each kind adds its own progress, taken first
// so the frame that completes the task counts, its own ends, and which misses
// only cost time.

void LevelChallenge::CountPass(Vec3, GameObject* owner) {
  // lastOwner_ keeps the last player who had the ball while it is loose, so A, nobody, B counts
  // one pass when B takes it. Judge then stores B, so the next frame does not count it again.
  if (IsUser(owner) && owner != lastOwner_ && IsUser(lastOwner_)) ++passesMade;
}

void LevelChallenge::PassGate(Vec3 p, GameObject*) {
  // With the last gate passed, gatesPassed equals the size and would index past the end.
  if (gatesPassed >= static_cast<int>(rules.gates.size())) return;
  const Vec3 g = rules.gates[static_cast<std::size_t>(gatesPassed)];
  // Only the next gate in order is tested. For a gate at x 2, z 10 with half width 1.5, a ball at
  // x 3.4, z 10.5 passes (1.4 and 0.5 off), while one at x 3.6 does not.
  if (std::fabs(p.x - g.x) < rules.gateHalfWidth && std::fabs(p.z - g.z) < 0.6f) ++gatesPassed;
}

ChallengeEnd LevelChallenge::JudgeKeepBall(Vec3, GameObject* owner) {
  // A loose ball is not lost; it takes an owner from outside the user's team.
  return owner && !IsUser(owner) ? ChallengeEnd::Lost : ChallengeEnd::None;
}

ChallengeEnd LevelChallenge::JudgeWinBall(Vec3, GameObject*) {
  return UserOwns() ? ChallengeEnd::WonTheBall : ChallengeEnd::None;
}

// Works in two stages split by struck_: before the strike it watches for the ball being carried
// too far, and the first frame without an owner marks the strike. After that a new owner or a ball
// at rest is a miss.
ChallengeEnd LevelChallenge::JudgeStrike(Vec3 p, GameObject* owner) {
  if (!struck_) {
    if (UserOwns() && Length(Flat(p - spot_)) > rules.spotRadius) return ChallengeEnd::Missed;
    if (!owner) struck_ = true;
    return ChallengeEnd::None;
  }
  if (owner) return ChallengeEnd::Missed;  // one strike only
  Vec3 v{0.0f};
  if (auto* body = ball->GetComponent<Rigidbody>()) v = body->velocity();
  // One faster frame sets the timer back to zero, so only an unbroken rest adds up to
  // kStillAfterShot.
  stillTime_ = Length(v) < 0.5f ? stillTime_ + runtime().deltaTime() : 0.0f;
  return stillTime_ > kStillAfterShot ? ChallengeEnd::Missed : ChallengeEnd::None;
}

// Lost, Conceded and TimeUp are left out, so they end the level for the kinds that use this rule.
bool LevelChallenge::RetryShotsAndOuts(ChallengeEnd why) const {
  return why == ChallengeEnd::Out || why == ChallengeEnd::Caught || why == ChallengeEnd::NotYet;
}
// Each strike that misses uses one of the level's attempts.
bool LevelChallenge::RetryStrikesLeft(ChallengeEnd) const { return attemptsUsed + 1 < rules.attempts; }
// He missed: he comes again.
bool LevelChallenge::RetryOuts(ChallengeEnd why) const { return why == ChallengeEnd::Out; }

// In the order of ChallengeKind.
const LevelChallenge::KindJudge LevelChallenge::kJudges[] = {
    {nullptr, &LevelChallenge::JudgeKeepBall, true, &LevelChallenge::RetryShotsAndOuts},                    // BeatTheKeeper
    {&LevelChallenge::PassGate, &LevelChallenge::JudgeKeepBall, true, &LevelChallenge::RetryShotsAndOuts},  // Slalom
    {nullptr, &LevelChallenge::JudgeKeepBall, true, &LevelChallenge::RetryShotsAndOuts},                    // BeatDefenders
    {&LevelChallenge::CountPass, &LevelChallenge::JudgeKeepBall, true, &LevelChallenge::RetryShotsAndOuts},  // Passing
    {nullptr, &LevelChallenge::JudgeStrike, true, &LevelChallenge::RetryStrikesLeft},                           // FreeKick
    {nullptr, &LevelChallenge::JudgeWinBall, false, &LevelChallenge::RetryOuts},                            // WinTheBall
};

const LevelChallenge::KindJudge& LevelChallenge::judge() const {
  // Checks the number of rows, not their order. WinTheBall has to stay the last enumerator for
  // this count to cover every kind.
  static_assert(std::size(kJudges) == static_cast<std::size_t>(ChallengeKind::WinTheBall) + 1);
  return kJudges[static_cast<std::size_t>(rules.kind)];
}

ChallengeEnd LevelChallenge::BallEnd(Vec3 p) const {
  // Goals come before the out test, because a ball in the goal is also past halfLength and would
  // otherwise be called Out.
  if (InGoal(p, 1.0f)) {
    // Kinds without gates or passes meet this at once, as 0 >= 0.
    const bool done = gatesPassed >= static_cast<int>(rules.gates.size()) && passesMade >= rules.passesNeeded;
    return judge().scores && done ? ChallengeEnd::Scored : ChallengeEnd::NotYet;
  }
  if (InGoal(p, -1.0f)) return ChallengeEnd::Conceded;
  if (std::fabs(p.x) > halfWidth + kBallRadius || std::fabs(p.z) > halfLength + kBallRadius) return ChallengeEnd::Out;
  if (keeper && (keeper->state == keeper_state::GET_BALL_DOWN || keeper->state == keeper_state::UP_WITH_BALL))
    return ChallengeEnd::Caught;
  return ChallengeEnd::None;
}

void LevelChallenge::Judge() {
  if (!ball) return;
  const Vec3 p = ball->transform().position();
  GameObject* owner = ball->owner;
  const KindJudge& kind = judge();
  // Progress has to run before lastOwner_ is updated, since CountPass compares the new owner with
  // the previous one.
  if (kind.progress) (this->*kind.progress)(p, owner);
  if (owner) lastOwner_ = owner;

  ChallengeEnd why = BallEnd(p);
  if (why == ChallengeEnd::None) why = (this->*kind.ends)(p, owner);
  // The clock is looked at last, so a goal or a won ball on the frame the time runs out still
  // counts.
  if (why == ChallengeEnd::None && timeLeft <= 0.0f) {
    timeLeft = 0.0f;
    why = ChallengeEnd::TimeUp;
  }
  if (why != ChallengeEnd::None) Finish(why == ChallengeEnd::Scored || why == ChallengeEnd::WonTheBall, why);
}

bool LevelChallenge::TriesAgainAfter(ChallengeEnd why) const {
  // With no time left nothing is retried, so TimeUp always ends the attempts, whatever the kind's
  // rule says.
  return timeLeft > 0.0f && (this->*judge().triesAgain)(why);
}

void LevelChallenge::Finish(bool won, ChallengeEnd why) {
  end = why;
  if (!won && TriesAgainAfter(why)) {
    runtime().log().Write(std::string("Challenge goes on: ") + ToString(why));
    // Counts only misses that are replayed. With 3 attempts, the first two misses raise it to 1
    // and 2; at the third, 2 + 1 < 3 fails and the level is lost.
    ++attemptsUsed;
    if (match) match->state = KICK_OFF;
    phase = Phase::Resetting;
    resetIn_ = kResetPause;
    return;
  }
  runtime().log().Write(std::string("Challenge ") + (won ? "won: " : "lost: ") + ToString(why));
  if (match) match->state = KICK_OFF;  // play stops: no more selections or catches
  if (won) {
    phase = Phase::Won;
    if (manager) manager->Level_Complete();
    return;
  }
  // continueUsed_ is never cleared, so the offer comes at most once per level. It needs a manager,
  // as only the panel's answer leads out of OfferingContinue.
  if (rules.offersContinue && !continueUsed_ && runtime().ads().RewardedVideoReady() && manager) {
    continueUsed_ = true;
    phase = Phase::OfferingContinue;
    manager->ShowContinuePanelWithVideo();
    return;
  }
  phase = Phase::Lost;
  ShowFailReason();
  if (manager) manager->Level_Faile();
}

void LevelChallenge::ShowFailReason() {
  if (!failReasonText) return;
  // Reads end, so Finish has to store the reason before this is called; Decline still finds it
  // there.
  std::string why = ToString(end);
  if (!why.empty()) why[0] = static_cast<char>(why[0] - 'a' + 'A');
  failReasonText->text = why;
}

void LevelChallenge::Continue() {
  if (phase != Phase::OfferingContinue) return;
  ResetAttempt();
  // Raises a short clock but never cuts a long one: 3 seconds left become 10, while 18 stay 18.
  if (timeLeft < kMinimumContinueTime) timeLeft = kMinimumContinueTime;
  end = ChallengeEnd::None;
  BeginPlay();
}

void LevelChallenge::Decline() {
  if (phase != Phase::OfferingContinue) return;
  phase = Phase::Lost;
  ShowFailReason();
  runtime().SetTimeScale(1.0f);
  if (manager) {
    SetShown(manager->WatchVideoToContinewPanel, false);
    manager->Level_Faile();
  }
}

// Leaves out untouched when it returns false.
bool LevelChallenge::NextWaypoint(Vec3& out) const {
  if (rules.kind != ChallengeKind::Slalom || gatesPassed >= static_cast<int>(rules.gates.size())) return false;
  out = rules.gates[static_cast<std::size_t>(gatesPassed)];
  return true;
}

std::string LevelChallenge::TaskLine() const {
  char line[96];
  switch (rules.kind) {
    case ChallengeKind::Slalom:
      std::snprintf(line, sizeof line, "Gates %d/%zu, then score", gatesPassed, rules.gates.size());
      return line;
    case ChallengeKind::Passing:
      // Extra passes are capped for display: 5 made of 3 needed reads 3/3.
      std::snprintf(line, sizeof line, "Passes %d/%d, then score",
                    passesMade < rules.passesNeeded ? passesMade : rules.passesNeeded, rules.passesNeeded);
      return line;
    case ChallengeKind::FreeKick:
      if (rules.attempts <= 1) return rules.goalText;
      std::snprintf(line, sizeof line, "Free kick %d/%d: over the wall", attemptsUsed + 1 < rules.attempts ? attemptsUsed + 1 : rules.attempts, rules.attempts);
      return line;
    default:
      return rules.goalText;
  }
}

void LevelChallenge::ShowHud() {
  if (timeText) {
    // Rounded up so that 0:00 shows only when the time is really gone: 29.2 reads 0:30, and 75
    // reads 1:15.
    const int s = static_cast<int>(std::ceil(timeLeft > 0.0f ? timeLeft : 0.0f));
    char t[16];
    std::snprintf(t, sizeof t, "%d:%02d", s / 60, s % 60);
    timeText->text = t;
  }
  if (taskText) taskText->text = TaskLine();
  if (shotPowerBar) shotPowerBar->fillAmount = ball ? ball->shotCharge : 0.0f;
}

}  // namespace kb
