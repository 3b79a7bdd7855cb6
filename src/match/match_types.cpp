/*
 * Gives the text name of each phase, player state and keeper state, with the argument's type
 * choosing the overload. A number outside the enumeration, which a cast can produce, matches no
 * case and leaves the switch for UNKNOWN. The results are string literals, valid for the whole run
 * and never to be freed.
 */
#include "match/match_types.hpp"

namespace kb {

// With no default in the switch, compilers that check enum switches can warn when a new phase has
// no case.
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

// The qualifiers matter: a plain THROW_IN here would be the phase, value 4, and clash with
// CONTROLLING instead of naming 13. The text is the same for both, so output has to say which kind
// it shows.
const char* ToString(Player_State s) {
  switch (s) {
    case player_state::PREPARE_TO_KICK_OFF: return "PREPARE_TO_KICK_OFF";
    case player_state::KICK_OFFER: return "KICK_OFFER";
    case player_state::RESTING: return "RESTING";
    case player_state::GO_ORIGIN: return "GO_ORIGIN";
    case player_state::CONTROLLING: return "CONTROLLING";
    case player_state::PASSING: return "PASSING";
    case player_state::SHOOTING: return "SHOOTING";
    case player_state::MOVE_AUTOMATIC: return "MOVE_AUTOMATIC";
    case player_state::ONE_STEP_BACK: return "ONE_STEP_BACK";
    case player_state::STOLE_BALL: return "STOLE_BALL";
    case player_state::OPONENT_ATTACK: return "OPONENT_ATTACK";
    case player_state::PICK_BALL: return "PICK_BALL";
    case player_state::CHANGE_DIRECTION: return "CHANGE_DIRECTION";
    case player_state::THROW_IN: return "THROW_IN";
    case player_state::CORNER_KICK: return "CORNER_KICK";
    case player_state::TACKLE: return "TACKLE";
  }
  return "UNKNOWN";
}

// Here a plain GOAL_KICK would compile without clashing, but as the phase's 13; the keeper's 6
// would then fall through to UNKNOWN.
const char* ToString(GoalKeeper_State s) {
  switch (s) {
    case keeper_state::RESTING: return "RESTING";
    case keeper_state::GO_ORIGIN: return "GO_ORIGIN";
    case keeper_state::STOLE_BALL: return "STOLE_BALL";
    case keeper_state::GET_BALL_DOWN: return "GET_BALL_DOWN";
    case keeper_state::UP_WITH_BALL: return "UP_WITH_BALL";
    case keeper_state::PASS_HAND: return "PASS_HAND";
    case keeper_state::GOAL_KICK: return "GOAL_KICK";
    case keeper_state::JUMP_LEFT: return "JUMP_LEFT";
    case keeper_state::JUMP_RIGHT: return "JUMP_RIGHT";
    case keeper_state::JUMP_LEFT_DOWN: return "JUMP_LEFT_DOWN";
    case keeper_state::JUMP_RIGHT_DOWN: return "JUMP_RIGHT_DOWN";
  }
  return "UNKNOWN";
}

}  // namespace kb
