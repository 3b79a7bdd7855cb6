/*
 * Sets a keeper of either side to GO_ORIGIN as its collider leaves the volume, whatever state it
 * was in, a chase or dive included.
 */
#include "match/Area_Script.hpp"

#include "match/GoalKeeper_Script.hpp"
#include "match/match_types.hpp"
#include "platform/runtime.hpp"

namespace kb {

void Area_Script::OnTriggerExit(Collider& other) {
  GameObject& object = other.gameObject();
  if (!object.CompareTag(tags::kGoalKeeper) && !object.CompareTag(tags::kGoalKeeperOponent)) return;
  if (GoalKeeper_Script* keeper = object.GetComponent<GoalKeeper_Script>()) keeper->state = keeper_state::GO_ORIGIN;
}

}  // namespace kb
