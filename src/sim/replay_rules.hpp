#pragma once
// What replays need to know of this game: which scenes are recorded (the
// match and the challenge levels), when each is over, the hash of its state
// and the store's keys a scene may read as it starts.
#include "platform/replay.hpp"

namespace kb::sim {

replay::GameRules GameReplayRules();

}  // namespace kb::sim
