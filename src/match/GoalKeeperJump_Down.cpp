/*
 * Starts a low dive to the side given by the volume's tag, which GoalKeeper_Script::Dive then
 * carries through.
 */
#include "match/GoalKeeperJump_Down.hpp"

#include "match/GoalKeeperJump.hpp"
#include "match/GoalKeeper_Script.hpp"
#include "match/match_types.hpp"
#include "platform/runtime.hpp"

namespace kb {

void GoalKeeperJump_Down::OnTriggerEnter(Collider& other) {
  if (!goalKeeper || !BallWarrantsDive(*goalKeeper, other)) return;
  Animation* anim = goalKeeper->GetComponent<Animation>();
  if (gameObject().CompareTag(tags::kJumpLeft)) {
    goalKeeper->state = keeper_state::JUMP_LEFT_DOWN;
    // This must be the clip Dive watches for JUMP_LEFT_DOWN, or the dive ends at once.
    if (anim) anim->Play("goalkeeper_clear_left_down");
  } else if (gameObject().CompareTag(tags::kJumpRight)) {
    goalKeeper->state = keeper_state::JUMP_RIGHT_DOWN;
    if (anim) anim->Play("goalkeeper_clear_right_down");
  }
}

}  // namespace kb
