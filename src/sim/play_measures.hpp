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

  PlayFigures figures_;
  int phase_ = -1;
  double phaseSeconds_ = 0;
  double perchRun_ = 0;
  int score_[2] = {0, 0};
  int shotSide_ = -1;  // the shot being followed, -1 for none
  float shotAge_ = 0.0f;
  Vec3 lastBallVelocity_{0.0f};
};

}  // namespace kb::sim
