/*
 * Calls the session's sound object through a member pointer, so the override runs.
 */
#include "match/match_services.hpp"

#include "platform/runtime.hpp"

namespace kb {

void PlayMatchSound(Runtime& rt, void (MatchSounds::*sound)()) {
  if (MatchSounds* sounds = rt.session().Get<MatchSession>().sounds) (sounds->*sound)();
}

}  // namespace kb
