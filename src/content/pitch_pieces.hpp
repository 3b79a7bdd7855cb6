#pragma once
// The pieces the match scene and the level scenes build alike: the turf with
// the stadium around it, the ball (body, look, shadow and the selection
// marker that goes with it) and a figure's animation clips.
#include <cstddef>

#include "content/match_tuning.hpp"
#include "platform/math.hpp"

namespace kb {
class Animation;
class GameObject;
class Scene;
class Sphere;
class Transform;
}  // namespace kb

namespace kb::content {

// "Pitch": the ground plane the ball bounces on, and the stadium dressed
// around it.
GameObject& BuildPitchGround(Scene& scene);

// Half the width (x) and length (z) of the ground the match cameras take
// their picture from: inside the boards by kCameraBoardClearance.
Vec2 CameraGround();

// "Ball" at `position`, with its physics, look, shadow and the selection
// marker under the user's controlled player.
Sphere& BuildBall(Scene& scene, Vec3 position);

// The ball's body and collider as the match scene has them (mass, drag,
// radius, bounce and friction from match_tuning.hpp).
void AddBallPhysics(GameObject& ball);
// The ball's shadow disc, which the ball places each frame.
void AddBallShadow(Scene& scene, Sphere& ball);
// The ring under the user's controlled player, with a tick for the stick's direction.
void AddSelectionMarker(Scene& scene);

// The head and hand a figure's rules turn and hold the ball by: children
// "<name>_Head" and "<name>_Hand" of `figure` at the given local offsets.
struct FigureBones {
  // Children of the figure, in the scene being built.
  Transform* head;
  Transform* hand;
};
FigureBones AddFigureBones(Scene& scene, GameObject& figure, Vec3 headOffset, Vec3 handOffset);

// Adds `count` clips from `clips` to `anim`, in order.
void AddClips(Animation& anim, const tuning::ClipTiming* clips, std::size_t count);

}  // namespace kb::content
