#pragma once
// Help a scene can give the user's controls. Eight arrow-key directions or a
// thumb on a touch stick cannot aim a shot at a corner, line up a pass lane
// or turn with the ball as finely as the match's controls ask, so a challenge
// level switches these on; the match leaves them all off and plays as it
// always has.
#include <vector>

#include "platform/math.hpp"

namespace kb {

class GameObject;
class Transform;

struct PlayAssist {
  // A turn of more than a right angle with the ball keeps it at the feet
  // instead of turning around and knocking it the new way.
  bool closeControl = false;
  // Shoot charges while held and strikes when let go (or when full), harder
  // the longer the hold; the on-screen button's tap strikes at once.
  bool heldShot = false;
  // Shots within this many degrees of the goal go for a corner; passes within
  // it of a team-mate go to him. 0: off.
  float aimConeDeg = 0.0f;
  const Transform* goal = nullptr;    // the centre of the goal line attacked
  const Transform* keeper = nullptr;  // a shot straight on goes away from him
  float goalHalfWidth = 3.66f;
};

namespace assist {

// A full charge takes this long; the shot then goes by itself.
inline constexpr float kFullCharge = 0.75f;
// The on-screen button's tap strikes at this share of a full charge.
inline constexpr float kTapCharge = 0.6f;
// Aimed this far inside a post.
inline constexpr float kInsidePost = 0.6f;
// Passes reach a team-mate this far away at most (the match's pass lane
// reaches 15): further, the ball flies past everyone.
inline constexpr float kPassReach = 16.0f;

// 0..1 for a hold of `seconds`.
float Charge(float seconds);
// A shot's speed along the ground for a charge: forgiving, since even a tap
// is a real shot, and its lift stays the same so no charge clears the bar
// from the distances the levels shoot from.
float ShotSpeed(float charge);
inline constexpr float kShotLift = 6.0f;

// The flat direction a shot from `from` leaves in for a player facing
// `facing`: at a point just inside the post the facing leans to (straight on:
// away from the keeper), when the facing is within the cone of the goal;
// otherwise the facing itself.
Vec3 ShotDirection(const PlayAssist& a, Vec3 from, Vec3 facing);
// The team-mate of `mates` (other than `self`) nearest in angle to `facing`
// within the cone and the reach; null when none is.
GameObject* PassReceiver(const PlayAssist& a, const GameObject& self, Vec3 facing,
                         const std::vector<GameObject*>& mates);

}  // namespace assist
}  // namespace kb
