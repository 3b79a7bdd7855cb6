#pragma once
// The referee of a challenge level: it holds play until the tap to play,
// counts the time down, follows the ball (goals, out of play, the keeper's
// catch, possession) and the level's own task (cone gates in order, passes
// to team-mates, strikes from the free-kick spot, winning the ball back),
// and ends the level through the level play manager: Level_Complete on a win,
// Level_Faile on a loss, or first the continue offer where the level has one
// and a rewarded video can be shown. Within the time a shot saved or wide, a
// ball out of play or a goal before the task is done only costs time: the
// ball goes back to the start. A defender taking the ball, a goal conceded,
// the free kick's last strike missing and the time running out lose. A
// free kick's earlier misses send the ball back to the spot; each time "win
// the ball" starts, the attacker's start moves by the seeded random source.
//
// The pitch is the match's: the user attacks the goal at +z.
#include <string>
#include <vector>

#include "platform/component.hpp"
#include "platform/math.hpp"

namespace kb {

class Game_Manager_Tarvo;
class GameObject;
class GoalKeeper_Script;
class InGameState_Script;
class Player_Script;
class Sphere;
class Text;
class Image;

enum class ChallengeKind {
  BeatTheKeeper,  // score past the keeper in time
  Slalom,         // dribble through the cone gates in order, then score
  BeatDefenders,  // keep the ball past one or two defenders and score
  Passing,        // complete passes to team-mates, then score
  FreeKick,       // a few strikes from the spot, over the wall
  WinTheBall,     // take the ball off an attacker before he scores
};

// What a level asks: set in the scene.
struct ChallengeRules {
  ChallengeKind kind = ChallengeKind::BeatTheKeeper;
  std::string goalText;        // the task, as the pre-play panel (and the HUD) shows it
  float timeLimit = 30.0f;     // seconds of play
  int passesNeeded = 0;        // Passing
  std::vector<Vec3> gates;     // Slalom: gate centres, in order
  float gateHalfWidth = 1.5f;  // half the gap between a gate's cones
  float spotRadius = 1.5f;     // FreeKick: the ball may not be carried further from the spot
  int attempts = 1;            // FreeKick: strikes allowed within the time
  float attackerSpread = 0.0f; // WinTheBall: how far his start varies across the pitch
  bool offersContinue = false;
};

// How a level ended, for the HUD line and the logs.
enum class ChallengeEnd { None, Scored, WonTheBall, TimeUp, Out, Caught, Lost, Conceded, NotYet, Missed };
const char* ToString(ChallengeEnd end);

class LevelChallenge final : public Component {
 public:
  enum class Phase { Waiting, Playing, Resetting, OfferingContinue, Won, Lost };

  static constexpr float kBallRadius = 0.2f;
  static constexpr float kMinimumContinueTime = 10.0f;
  static constexpr float kStillAfterShot = 1.5f;  // FreeKick: a ball at rest this long is a miss
  static constexpr float kResetPause = 1.0f;      // after a miss, before the ball is back (clock held)

  ChallengeRules rules;
  // --- set in the scene ---
  // Pointers into its own scene (the placements and the last owner too), set at
  // build or on start: the scene frees those objects only when it unloads, with
  // this one (scene.hpp).
  Sphere* ball = nullptr;
  GameObject* footballer = nullptr;     // the user's player who starts with the ball
  GameObject* attacker = nullptr;       // WinTheBall: the opponent who starts with it
  GoalKeeper_Script* keeper = nullptr;  // the keeper of the goal the user attacks, if any
  InGameState_Script* match = nullptr;
  Game_Manager_Tarvo* manager = nullptr;
  Text* timeText = nullptr;
  Text* taskText = nullptr;
  Text* failReasonText = nullptr;        // on the level-failed panel: why
  Image* shotPowerBar = nullptr;         // the HUD's held-shot power, filled as the shot charges
  std::vector<Player_Script*> holdHome;  // players who keep to where the scene put them
  float halfLength = 40.0f, halfWidth = 22.0f, goalHalfWidth = 3.66f, goalHeight = 2.44f;

  // --- state ---
  Phase phase = Phase::Waiting;
  float timeLeft = 0.0f;
  int gatesPassed = 0;
  int passesMade = 0;
  int attemptsUsed = 0;  // misses that sent the ball back to the start
  ChallengeEnd end = ChallengeEnd::None;

  void Start() override;
  void Update() override;

  // The continue offer's outcome: play on from the start positions, or fail.
  void Continue();
  void Decline();

  // For a player (or the autopilot) following the task: the next gate to
  // dribble through, if any, and whether passes are still owed.
  bool NextWaypoint(Vec3& out) const;
  bool WantsPass() const { return rules.kind == ChallengeKind::Passing && passesMade < rules.passesNeeded; }
  bool playing() const { return phase == Phase::Playing; }
  // FreeKick: the ball has left the spot in this attempt.
  bool struck() const { return struck_; }
  // The task and its progress, short enough for the HUD line.
  std::string TaskLine() const;

 private:
  struct Placement {
    GameObject* object;
    Vec3 position;
    Quat rotation;
  };
  void BeginPlay();
  void ResetAttempt();
  void Finish(bool won, ChallengeEnd why);
  // A miss that only costs time: the ball goes back to the start.
  bool TriesAgainAfter(ChallengeEnd why) const;
  // One kind's part of the judging: progress of its task (may be null), its
  // own ends (None: play on), whether a goal can win it, and which misses
  // only cost time.
  struct KindJudge {
    void (LevelChallenge::*progress)(Vec3 ball, GameObject* owner);
    ChallengeEnd (LevelChallenge::*ends)(Vec3 ball, GameObject* owner);
    bool scores;
    bool (LevelChallenge::*triesAgain)(ChallengeEnd why) const;
  };
  static const KindJudge kJudges[];
  const KindJudge& judge() const;

  void Judge();
  ChallengeEnd BallEnd(Vec3 p) const;  // goals, out of play, the keeper's catch
  void CountPass(Vec3 p, GameObject* owner);
  void PassGate(Vec3 p, GameObject* owner);
  ChallengeEnd JudgeKeepBall(Vec3 p, GameObject* owner);
  ChallengeEnd JudgeWinBall(Vec3 p, GameObject* owner);
  ChallengeEnd JudgeStrike(Vec3 p, GameObject* owner);
  bool RetryShotsAndOuts(ChallengeEnd why) const;
  bool RetryStrikesLeft(ChallengeEnd why) const;
  bool RetryOuts(ChallengeEnd why) const;
  void ShowHud();
  void ShowFailReason();
  bool InGoal(Vec3 p, float sign) const;
  bool UserOwns() const;

  std::vector<Placement> placements_;
  Vec3 spot_{0.0f};
  GameObject* lastOwner_ = nullptr;
  bool struck_ = false;       // FreeKick: the ball has left the spot
  float stillTime_ = 0.0f;
  bool continueUsed_ = false;
  float resetIn_ = 0.0f;
};

}  // namespace kb
