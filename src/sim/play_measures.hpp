#pragma once
// Measures of how a match plays, taken from outside the match components by
// reading their fields after every frame (the simulate command reports them):
// how far the keepers stray, how long the ball sits on a player, how tired the
// carriers get, which shots were on target and which of those were saved, and
// the longest stoppage.
#include "platform/math.hpp"

namespace kb {
class InGameState_Script;
class Sphere;
}  // namespace kb

namespace kb::sim {

struct PlayFigures {
  float staminaMin[2] = {64.0f, 64.0f};  // lowest stamina of any carrier, per side
  double keeperAwaySeconds[2] = {0, 0};  // open play with the keeper over 20 units from its goal line
  double perchedSeconds = 0;             // the ball loose above 1 unit on top of a player
  double perchedLongestSeconds = 0;      // the longest such stretch
  int shotsOnTarget[2] = {0, 0};         // shots that scored or that the other side's keeper stopped
  int saves[2] = {0, 0};                 // shots on target each side's keeper stopped
  double longestStopSeconds = 0;         // the longest stretch of one phase other than PLAYING
  int longestStopPhase = -1;             // that phase (InGameState), -1 when there was none
  // The referee's figures.
  int wrongSideRestarts = 0;        // restarts given to the side that touched the ball last in play
  int deadBallTouches = 0;          // contacts with a dead ball (refused by the match, or a last touch that moved)
  double openPlaySeconds = 0;       // time in PLAYING
  double frozenSeconds[2] = {0, 0};  // open play that field players off the ball spend in a waiting state, summed
  double outOfBoundsSeconds = 0;    // the whole ball beyond a touchline or goal line (not in a goal) in PLAYING
  double outOfBoundsLongestSeconds = 0;
  int outsideStadiumFrames = 0;     // frames with a player or the ball beyond the boards or above the catch net
  float ballMaxHeight = 0.0f;
  int lateScoreChanges = 0;         // score changes after full time was called
};

class PlayMeasures {
 public:
  // How far from its goal line a keeper may be before it counts as away.
  static constexpr float kKeeperAwayDistance = 20.0f;
  // Above this the ball is off the ground and over a player's shoulders.
  static constexpr float kPerchHeight = 1.0f;
  // A shot not decided (goal, catch, block by the keeper, taken, out) within
  // this long is off target.
  static constexpr float kShotDecideSeconds = 4.0f;

  // One frame of play seen from outside; `dt` is the frame's scaled time.
  void AfterFrame(const InGameState_Script& match, const Sphere& ball, float dt);
  // A shot by `side` (0 home, 1 away) left its shooter this frame.
  void ShotReleased(int side);

  const PlayFigures& figures() const { return figures_; }

 private:
  void WatchStoppage(int phase, float dt);
  void WatchKeepers(const InGameState_Script& match, float dt);
  void WatchPerch(const InGameState_Script& match, const Sphere& ball, float dt);
  void WatchCarrier(const Sphere& ball);
  void WatchShot(const InGameState_Script& match, const Sphere& ball, float dt);
  void WatchRestartSide(const InGameState_Script& match);
  void WatchDeadBall(const InGameState_Script& match);
  void WatchFrozen(const InGameState_Script& match, const Sphere& ball, float dt);
  void WatchBounds(const InGameState_Script& match, const Sphere& ball, float dt);
  void WatchLateScore(const InGameState_Script& match);

  PlayFigures figures_;
  int phase_ = -1;
  double phaseSeconds_ = 0;
  double perchRun_ = 0;
  int score_[2] = {0, 0};
  int shotSide_ = -1;  // the shot being followed, -1 for none
  float shotAge_ = 0.0f;
  Vec3 lastBallVelocity_{0.0f};
  int lastInPlaySide_ = -1;          // side of the last toucher while the ball was live
  bool restartJudged_ = false;       // the current restart's taker has been compared
  bool deadSeen_ = false;            // the ball was dead in the last frame seen
  const void* deadToucher_ = nullptr;  // lastTouched when the ball went dead
  int movedDeadTouches_ = 0;           // changes of lastTouched while the ball was dead
  bool wasDead_ = false;
  double outRun_ = 0;
  int finalScore_[2] = {-1, -1};     // the score when full time was called
};

}  // namespace kb::sim
