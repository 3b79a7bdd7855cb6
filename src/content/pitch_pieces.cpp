/*
 * Assembles scene objects from components, using sizes from kPitch and physical values from the
 * tuning constants. BuildBall is the main path: it creates the ball, gives it physics, its Sphere
 * and a mesh, then adds the shadow and the selection marker as separate objects. The ball's
 * collider, mesh and shadow share one radius constant, so they change size together. The objects
 * belong to the scene, and callers get references or pointers into it.
 */
#include "content/pitch_pieces.hpp"

#include "content/meshes.hpp"
#include "content/pitch_layout.hpp"
#include "content/stadium.hpp"
#include "match/Sombra_Script.hpp"
#include "match/Sphere.hpp"
#include "match/match_types.hpp"
#include "platform/animation.hpp"
#include "platform/physics.hpp"
#include "platform/render.hpp"
#include "platform/scene.hpp"

namespace kb::content {

Vec2 CameraGround() {
  // How far past the lines the camera ground reaches on each side. If this were 3, the result
  // would be (19, 43) for the 16 by 40 half pitch; the second component is z.
  const float in = tuning::kBoardDistance - tuning::kCameraBoardClearance;
  return {kPitch.halfWidth + in, kPitch.halfLength + in};
}

GameObject& BuildPitchGround(Scene& scene) {
  // This object gets only a collider here; DressStadium is called for the surroundings with the
  // same kPitch dimensions.
  GameObject& ground = scene.CreateObject("Pitch");
  auto& plane = ground.AddComponent<PlaneCollider>();
  plane.bounciness = tuning::kGroundBounciness;
  plane.friction = tuning::kGroundFriction;
  DressStadium(scene, kPitch);
  return ground;
}

Sphere& BuildBall(Scene& scene, Vec3 position) {
  GameObject& ball = scene.CreateObject("Ball", tags::kBall);
  ball.transform().SetPosition(position);
  AddBallPhysics(ball);
  Sphere& sphere = ball.AddComponent<Sphere>();
  auto& look = ball.AddComponent<MeshRenderer>();
  look.mesh = MakeSphere(tuning::kBallRadius, 10, 16);
  look.material = MakeMaterial({0.97f, 0.97f, 0.97f, 1.0f});
  // Needs the Sphere added above, because it stores the shadow's transform in it.
  AddBallShadow(scene, sphere);
  // The marker comes with the ball, so a second BuildBall in a scene would add a second marker.
  AddSelectionMarker(scene);
  return sphere;
}

void AddBallPhysics(GameObject& ball) {
  auto& body = ball.AddComponent<Rigidbody>();
  body.mass = tuning::kBallMass;
  body.drag = tuning::kBallDrag;
  body.angularDrag = tuning::kBallAngularDrag;
  auto& collider = ball.AddComponent<SphereCollider>();
  collider.radius = tuning::kBallRadius;
  collider.bounciness = tuning::kBallBounciness;
  collider.friction = tuning::kBallFriction;
}

void AddBallShadow(Scene& scene, Sphere& ball) {
  // The ball writes the shadow's position (at height 0.35) and clears its
  // rotation; Sombra_Script, made later and so run later, lays it at -90
  // degrees about x. The disc is a child placed so that, under that rotation,
  // it lies flat just above the turf.
  GameObject& shadow = scene.CreateObject("BallShadow");
  shadow.transform().SetPosition({0.0f, 0.35f, 0.0f});
  shadow.AddComponent<Sombra_Script>();
  GameObject& blob = scene.CreateObject("BallShadowBlob", "Untagged", &shadow.transform());
  // The -90 degree turn carries local -z to world -y, so the disc ends up at 0.35 - 0.34 = 0.01
  // above the ground.
  blob.transform().SetLocalPosition({0.0f, 0.0f, -0.34f});
  // Cancels the parent's -90 degrees, so the disc's normal points up again.
  blob.transform().SetLocalRotation(EulerDegrees({90.0f, 0.0f, 0.0f}));
  auto& blobLook = blob.AddComponent<MeshRenderer>();
  blobLook.mesh = MakeDisc(tuning::kBallRadius * 1.1f, 16);
  blobLook.material = MakeMaterial({0.0f, 0.0f, 0.0f, 0.45f});
  // The disc stands in for a shadow and must not cast one itself.
  blobLook.castShadow = false;
  ball.shadowBall = &shadow.transform();
}

void AddSelectionMarker(Scene& scene) {
  GameObject& marker = scene.CreateObject("SelectionMarker", tags::kPlayerSelected);
  marker.transform().SetPosition({0.0f, 0.1f, 0.0f});
  auto& ring = marker.AddComponent<MeshRenderer>();
  ring.mesh = MakeRing(0.55f, 0.75f, 24);
  ring.material = MakeMaterial({1.0f, 0.95f, 0.2f, 0.9f});
  ring.castShadow = false;
  // A tick in front of the ring shows the stick's direction.
  GameObject& tick = scene.CreateObject("SelectionMarkerArrow", "Untagged", &marker.transform());
  // The tick is 0.35 long, so centred at 0.95 it spans 0.775 to 1.125 and starts just outside the
  // ring's outer radius of 0.75. As a child it turns with the marker.
  tick.transform().SetLocalPosition({0.0f, 0.0f, 0.95f});
  auto& tickLook = tick.AddComponent<MeshRenderer>();
  tickLook.mesh = MakeBox({0.18f, 0.02f, 0.35f});
  // Shared with the ring, so a change to this material shows on both.
  tickLook.material = ring.material;
  tickLook.castShadow = false;
}

FigureBones AddFigureBones(Scene& scene, GameObject& figure, Vec3 headOffset, Vec3 handOffset) {
  // The child names are built from figure.name, so the figure must have its final name before this
  // call.
  GameObject& head = scene.CreateObject(figure.name + "_Head", "Untagged", &figure.transform());
  head.transform().SetLocalPosition(headOffset);
  GameObject& hand = scene.CreateObject(figure.name + "_Hand", "Untagged", &figure.transform());
  hand.transform().SetLocalPosition(handOffset);
  return {&head.transform(), &hand.transform()};
}

void AddClips(Animation& anim, const tuning::ClipTiming* clips, std::size_t count) {
  // `clips` must hold at least `count` entries; a count of zero adds nothing.
  for (std::size_t i = 0; i < count; ++i) anim.AddClip(clips[i].name, clips[i].length, clips[i].loop);
}

}  // namespace kb::content
