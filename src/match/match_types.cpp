#include "match/match_types.hpp"

namespace kb {

const char* ToString(InGameState s) {
  switch (s) {
    case PLAYING: return "PLAYING";
    case PREPARE_TO_KICK_OFF: return "PREPARE_TO_KICK_OFF";
    case KICK_OFF: return "KICK_OFF";
    case GOAL: return "GOAL";
    case THROW_IN: return "THROW_IN";
    case THROW_IN_CHASING: return "THROW_IN_CHASING";
    case THROW_IN_DOING: return "THROW_IN_DOING";
    case THROW_IN_DONE: return "THROW_IN_DONE";
    case CORNER: return "CORNER";
    case CORNER_CHASING: return "CORNER_CHASING";
    case CORNER_DOING: return "CORNER_DOING";
    case CORNER_DOING_2: return "CORNER_DOING_2";
    case CORNER_DONE: return "CORNER_DONE";
    case GOAL_KICK: return "GOAL_KICK";
    case GOAL_KICK_RUNNING: return "GOAL_KICK_RUNNING";
    case GOAL_KICK_KICKING: return "GOAL_KICK_KICKING";
  }
  return "UNKNOWN";
}

const char* ToString(Player_State s) {
  using namespace player_state;
  switch (s) {
    case PREPARE_TO_KICK_OFF: return "PREPARE_TO_KICK_OFF";
    case KICK_OFFER: return "KICK_OFFER";
    case RESTING: return "RESTING";
    case GO_ORIGIN: return "GO_ORIGIN";
    case CONTROLLING: return "CONTROLLING";
    case PASSING: return "PASSING";
    case SHOOTING: return "SHOOTING";
    case MOVE_AUTOMATIC: return "MOVE_AUTOMATIC";
    case ONE_STEP_BACK: return "ONE_STEP_BACK";
    case STOLE_BALL: return "STOLE_BALL";
    case OPONENT_ATTACK: return "OPONENT_ATTACK";
    case PICK_BALL: return "PICK_BALL";
    case CHANGE_DIRECTION: return "CHANGE_DIRECTION";
    case THROW_IN: return "THROW_IN";
    case CORNER_KICK: return "CORNER_KICK";
    case TACKLE: return "TACKLE";
  }
  return "UNKNOWN";
}

const char* ToString(GoalKeeper_State s) {
  using namespace keeper_state;
  switch (s) {
    case RESTING: return "RESTING";
    case GO_ORIGIN: return "GO_ORIGIN";
    case STOLE_BALL: return "STOLE_BALL";
    case GET_BALL_DOWN: return "GET_BALL_DOWN";
    case UP_WITH_BALL: return "UP_WITH_BALL";
    case PASS_HAND: return "PASS_HAND";
    case GOAL_KICK: return "GOAL_KICK";
    case JUMP_LEFT: return "JUMP_LEFT";
    case JUMP_RIGHT: return "JUMP_RIGHT";
    case JUMP_LEFT_DOWN: return "JUMP_LEFT_DOWN";
    case JUMP_RIGHT_DOWN: return "JUMP_RIGHT_DOWN";
  }
  return "UNKNOWN";
}

}  // namespace kb
