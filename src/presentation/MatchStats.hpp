#pragma once
// What happened in the match so far, counted by watching the match components
// once per frame after all of them have moved: goals with their minute,
// restarts taken, halves played, shots, passes and possession. The half-time
// and full-time panels show it, and `simulate` reports it.
//
// The scene creates it last, so its late step runs after every other
// component's and sees the frame as finished (only the GUI pass, which moves
// nothing counted here, comes later).
#include <vector>

#include "match/match_types.hpp"
#include "platform/component.hpp"

namespace kb {

class GameManager;
class GameObject;
class InGameState_Script;

// The figures themselves, a plain value the panels and simulate can copy.
// Side 0 is the user's, 1 the opponent's.
struct MatchFigures {
  struct Goal {
    int minute = 0;  // the clock's whole minutes when the score moved
    int side = 0;
  };
  std::vector<Goal> goals;
  int halves = 0;  // 1 once half time is called, 2 at full time
  int kickOffs = 0, throwIns = 0, corners = 0, goalKicks = 0;
  int shots[2] = {0, 0};
  int passes[2] = {0, 0};
  // Frames of open play with the ball at a side's feet or in its keeper's hands.
  long long possessionFrames[2] = {0, 0};

  // Share of the possession frames, 0 before anyone has had the ball.
  double possession(int side) const;
};

class MatchStats : public Component {
 public:
  // A pass or shot counts when a player in PASSING or SHOOTING that held the
  // ball a frame ago has let it go and it flies off at least this fast.
  static constexpr float kKickSpeed = 10.0f;

  MatchFigures figures;

  void Start() override;
  void LateUpdate() override;

 private:
  void CountPlay();

  // Pointers into its own scene, set at build or on start: the scene frees
  // those objects only when it unloads, with this one (scene.hpp).
  InGameState_Script* match_ = nullptr;
  GameManager* clock_ = nullptr;
  int score_[2] = {0, 0};
  int lastState_ = -1;
  int lastHalf_ = 0;
  GameObject* lastOwner_ = nullptr;
  std::vector<Player_State> previous_[2];
};

}  // namespace kb
