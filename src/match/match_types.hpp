#pragma once
// The match's enumerations. Their integer values are part of the game's data
// (scene set-up, logs, the simulation's event output): keep them.

namespace kb {

enum InGameState : int {
  PLAYING = 0,
  PREPARE_TO_KICK_OFF = 1,
  KICK_OFF = 2,  // declared, entered by no transition
  GOAL = 3,
  THROW_IN = 4,
  THROW_IN_CHASING = 5,
  THROW_IN_DOING = 6,
  THROW_IN_DONE = 7,
  CORNER = 8,
  CORNER_CHASING = 9,
  CORNER_DOING = 10,
  CORNER_DOING_2 = 11,
  CORNER_DONE = 12,
  GOAL_KICK = 13,
  GOAL_KICK_RUNNING = 14,
  GOAL_KICK_KICKING = 15,
};

// Field-player states live in their own scope: several names (PREPARE_TO_KICK_OFF,
// THROW_IN, GO_ORIGIN, ...) are shared with the phases and the keeper's states.
namespace player_state {
enum Player_State : int {
  PREPARE_TO_KICK_OFF = 0,
  KICK_OFFER = 1,
  RESTING = 2,
  GO_ORIGIN = 3,
  CONTROLLING = 4,
  PASSING = 5,
  SHOOTING = 6,
  MOVE_AUTOMATIC = 7,
  ONE_STEP_BACK = 8,
  STOLE_BALL = 9,
  OPONENT_ATTACK = 10,
  PICK_BALL = 11,  // declared, entered by no transition
  CHANGE_DIRECTION = 12,
  THROW_IN = 13,
  CORNER_KICK = 14,
  TACKLE = 15,
};
// The states a field player stands in while a restart is set up. Play
// releases everyone from them when the ball is live again, so none of them
// lasts into open play.
constexpr bool IsRestartWait(Player_State s) {
  return s == PREPARE_TO_KICK_OFF || s == KICK_OFFER || s == RESTING || s == THROW_IN || s == CORNER_KICK;
}
}  // namespace player_state
using player_state::Player_State;

enum TypePlayer : int { DEFENDER = 0, MIDDLER = 1, ATTACKER = 2 };

namespace keeper_state {
enum GoalKeeper_State : int {
  RESTING = 0,
  GO_ORIGIN = 1,
  STOLE_BALL = 2,
  GET_BALL_DOWN = 3,
  UP_WITH_BALL = 4,
  PASS_HAND = 5,
  GOAL_KICK = 6,
  JUMP_LEFT = 7,
  JUMP_RIGHT = 8,
  JUMP_LEFT_DOWN = 9,
  JUMP_RIGHT_DOWN = 10,
};
}  // namespace keeper_state
using keeper_state::GoalKeeper_State;

const char* ToString(InGameState s);
const char* ToString(Player_State s);
const char* ToString(GoalKeeper_State s);

// Tags the match components recognise each other by (compared exactly).
namespace tags {
inline constexpr const char* kBall = "Ball";
inline constexpr const char* kPlayerTeam1 = "PlayerTeam1";
inline constexpr const char* kOponentTeam = "OponentTeam";
inline constexpr const char* kGoalKeeper = "GoalKeeper";
inline constexpr const char* kGoalKeeperOponent = "GoalKeeper_Oponent";
inline constexpr const char* kJumpLeft = "GoalKeeper_Jump_Left";
inline constexpr const char* kJumpRight = "GoalKeeper_Jump_Right";
inline constexpr const char* kCornerOponent = "Corner_Oponent";
inline constexpr const char* kMainCamera = "MainCamera";
inline constexpr const char* kPlayerSelected = "PlayerSelected";
}  // namespace tags

}  // namespace kb
