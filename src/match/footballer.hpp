#pragma once
// A field player as the ball sees it: its play state, whether it may be
// selected now, and how fast it runs. The ball reads these to pick the
// controlled player and the chaser and to roll with its carrier; the player's
// own behaviour (Player_Script) derives from this and sits above the ball.
#include "match/match_types.hpp"
#include "platform/component.hpp"
#include "platform/math.hpp"

namespace kb {

class Footballer : public Component {
 public:
  Vec3 actualVelocityPlayer{0.0f};
  bool temporallyUnselectable = true;
  Player_State state = player_state::PREPARE_TO_KICK_OFF;
};

}  // namespace kb
