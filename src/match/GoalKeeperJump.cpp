#include "match/GoalKeeperJump.hpp"

#include <algorithm>
#include <cmath>

#include "match/GoalKeeper_Script.hpp"
#include "match/match_types.hpp"
#include "platform/runtime.hpp"

namespace kb {

namespace {
constexpr float kMinDiveSpeed = 5.0f;
constexpr float kRoughDegreesPerRadian = 57.0f;  // deliberately not 57.2958
}  // namespace

bool BallWarrantsDive(const GoalKeeper_Script& keeper, Collider& ball) {
  if (!ball.gameObject().CompareTag(tags::kBall)) return false;
  Rigidbody* body = ball.attachedRigidbody();
  if (!body || body->isKinematic()) return false;
  const Vec3 velocity = body->velocity();
  if (Length(velocity) <= kMinDiveSpeed) return false;
  // Rounding can push the dot product of two unit vectors just past ±1, where
  // acos gives NaN and a ball coming straight at the keeper would be ignored.
  const float cosine = std::clamp(glm::dot(keeper.transform().forward(), SafeNormalize(velocity)), -1.0f, 1.0f);
  const float angle = std::acos(cosine) * kRoughDegreesPerRadian;
  return angle > 90.0f && angle < 270.0f;
}

void GoalKeeperJump::OnTriggerEnter(Collider& other) {
  if (!goalKeeper || !BallWarrantsDive(*goalKeeper, other)) return;
  Animation* anim = goalKeeper->GetComponent<Animation>();
  if (gameObject().CompareTag(tags::kJumpLeft)) {
    goalKeeper->state = keeper_state::JUMP_LEFT;
    if (anim) anim->Play("goalkeeper_clear_left_up");
    runtime().log().Write("Left");
  } else if (gameObject().CompareTag(tags::kJumpRight)) {
    goalKeeper->state = keeper_state::JUMP_RIGHT;
    if (anim) anim->Play("goalkeeper_clear_right_up");
    runtime().log().Write("Right");
  }
}

}  // namespace kb
