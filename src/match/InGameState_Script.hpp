#pragma once
// The match hub on the main camera: the phase of play, the scores, the last
// toucher and the restart data (kick-offs, throw-ins, corners, goal kicks,
// goals, half and full time).
#include <functional>
#include <vector>

#include "match/match_phase.hpp"
#include "match/match_types.hpp"
#include "platform/assets.hpp"
#include "platform/component.hpp"
#include "platform/math.hpp"

namespace kb {

class Animation;
class GameObject;
class Transform;
class Player_Script;
class Sphere;
class MatchClock;

class InGameState_Script : public MatchPhase {
 public:
  // Pointers into its own scene, set at build or on start: the scene frees
  // those objects only when it unloads, with this one (scene.hpp). The toucher
  // and the restart taker, which change during play, are handles (MatchPhase).
  // --- set in the scene ---
  Player_Script* passer = nullptr;          // the user's kick-off taker
  Player_Script* passed = nullptr;          // the user's first receiver
  Player_Script* passer_oponent = nullptr;  // the opponent's kick-off taker
  Player_Script* passed_oponent = nullptr;  // the opponent's first receiver
  Sphere* sphere = nullptr;
  Transform* center = nullptr;  // centre spot
  std::shared_ptr<Material> localMaterial;
  std::shared_ptr<Material> visitMaterial;
  GameObject* mapCam = nullptr;
  GameObject* halfTime = nullptr;
  GameObject* fullTime = nullptr;
  GameObject* moreTime = nullptr;           // extra-time offer: hidden, never shown
  GameObject* videoNotAvailable = nullptr;  // hidden, never shown

  // --- phase and score ---
  bool scoredbylocal = false;
  bool scoredbyvisiting = true;  // the user's side takes the first kick-off
  std::vector<GameObject*> players;   // "PlayerTeam1", taken on start
  std::vector<GameObject*> oponents;  // "OponentTeam", taken on start
  GameObject* keeper = nullptr;
  GameObject* keeper_oponent = nullptr;
  float timeToChangeState = 0.0f;  // hold-off: phases run only while below 0
  Vec3 positionSide{0.0f};         // where the ball crossed a touchline
  Vec3 target_throw_in{0.0f};
  float timeToSaqueOponent = 3.0f;
  Transform* cornerSource = nullptr;  // corner flag point
  GameObject* areaCorner = nullptr;   // object with a box collider
  Transform* goal_kick = nullptr;     // goal-kick spot
  GameObject* goalKeeper = nullptr;   // keeper taking the goal kick
  GameObject* cornerTrigger = nullptr;
  float timeToKickOff = 4.0f;
  int score_local = 0;
  int score_visiting = 0;
  MatchClock* gameTime = nullptr;
  int bFirstHalf = 0;  // 0 first half, 1 minute 44 reached, 2 second half, 3 over
  float gameHalfTime = 45.0f;
  float gameFullTime = 90.0f;
  bool lastKickOffByLocal = true;  // side of the last kick-off taker: the last toucher while nobody has touched the ball

  // The ball has left play: it goes dead, the players stop going for it and a
  // keeper holding it lets it go. The triggers call this as they set the phase.
  void BallOutOfPlay();
  // Full time has been called: the score is final.
  bool FullTimeCalled() const { return bFirstHalf >= 3; }

  void Start() override;
  void Update() override;

  void LoadTeams();
  // Nearest selectable player of `list` to the ball (distance in the ball's
  // local frame, below 1000); earlier entries win ties. Null if none.
  GameObject* SearchPlayerNearBall(const std::vector<GameObject*>& list);
  void PutPlayersInCornerArea(const std::vector<GameObject*>& list, TypePlayer role);
  Routine MatchHalfTimeAdShow();
  Routine MatchFullTimeAdShow();

  // Restart forces, added to the ball as continuous forces for one physics step.
  static constexpr float kThrowForward = 4000.0f;
  static constexpr float kThrowLift = 1300.0f;
  static constexpr float kCornerForward = 7000.0f;
  static constexpr float kCornerLift = 3300.0f;
  static constexpr float kGoalKickMin = 5000.0f;
  static constexpr float kGoalKickMax = 12000.0f;
  static constexpr float kGoalKickLift = 3000.0f;

 private:
  void RunPhase();
  void UpdatePlaying();
  void UpdateKickOff();
  void UpdateGoal();
  void UpdateThrowIn();
  void UpdateThrowInChasing();
  void UpdateThrowInDoing();
  void UpdateCorner();
  void UpdateCornerChasing();
  void UpdateCornerDoing();
  void UpdateCornerDoing2();
  void UpdateGoalKick();
  void UpdateGoalKickRunning();
  void UpdateGoalKickKicking();

  GameObject* ResolveLastToucher() const;
  GameObject* ChooseTaker(const std::vector<GameObject*>& side);
  void FaceTaker(GameObject& taker, bool userSide);
  void SetAllPlayersState(Player_State s);
  void AbandonRestart();
  void SetBallDead(bool dead);
  // Keepers other than `taker` that hold or throw the ball drop it and go home.
  void ReleaseKeeperHold(const GameObject* taker);
  // Open play: every field player still waiting from a restart plays on.
  void ReleaseWaitingPlayers();
  void LaunchBall(const Vec3& force, const GameObject& taker);
  // The taker's run-up: steps back along its facing while "backwards" plays;
  // true once it is over and the kick clip "saque_esquina" has started.
  bool StepBackForRunUp(GameObject& taker);
  // Releases the held ball with force() from half-way through `clip`, or when
  // the clip stops short of that; true once the clip (or the taker's animation)
  // is gone. force() is asked only when the ball goes.
  bool ReleaseAtHalfClip(GameObject& taker, const char* clip, const std::function<Vec3()>& force);
  bool OpponentCountdownDone();

  InGameState phaseSeen_ = PLAYING;  // the phase the last run of the phases started in
};

}  // namespace kb
