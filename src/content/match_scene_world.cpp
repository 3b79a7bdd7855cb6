// The pitch, the ball, the cameras, the touchlines and the boards of the match.
#include <string>

#include "content/match_scene_builder.hpp"
#include "content/pitch_pieces.hpp"
#include "content/stadium.hpp"
#include "match/Walls_Script.hpp"
#include "match/Banda_Script.hpp"
#include "match/Camera_Script.hpp"
#include "match/InGameState_Script.hpp"
#include "match/LineJudge_Script.hpp"
#include "match/Sphere.hpp"
#include "match/match_types.hpp"
#include "platform/physics.hpp"
#include "platform/render.hpp"
#include "platform/runtime.hpp"
#include "content/meshes.hpp"

namespace kb::content::matchbuild {

// `size` is the full extent and `centre` the middle of the box, so a volume standing on the turf
// needs half its height as y. With `trigger` set the box reports what enters it instead of
// blocking it.
GameObject& MakeVolume(Scene& scene, const std::string& name, const char* tag, Vec3 centre, Vec3 size, bool trigger,
                       Transform* parent) {
  GameObject& o = scene.CreateObject(name, tag, parent);
  o.transform().SetPosition(centre);
  auto& box = o.AddComponent<BoxCollider>();
  box.size = size;
  box.isTrigger = trigger;
  return o;
}

// A static wall (posts, nets, boards): a box collider without a body.
GameObject& MakeWall(Scene& scene, const std::string& name, Vec3 centre, Vec3 size, float bounciness,
                     Transform* parent) {
  GameObject& o = MakeVolume(scene, name, "Untagged", centre, size, false, parent);
  // MakeVolume has just added the box, so the lookup finds it and needs no null check.
  auto* box = o.GetComponent<BoxCollider>();
  box->bounciness = bounciness;
  box->friction = 0.4f;
  return o;
}

// A bare transform without collider or renderer: only its place and heading matter to those who
// hold it.
GameObject& MakeMarker(Scene& scene, const std::string& name, Vec3 position, float yawDeg,
                       Transform* parent) {
  GameObject& o = scene.CreateObject(name, "Untagged", parent);
  o.transform().SetPosition(position);
  o.transform().SetRotation(EulerDegrees({0.0f, yawDeg, 0.0f}));
  return o;
}

// Besides the ground, this makes the markers, kit materials and bar textures that BuildKeeper and
// BuildPlayer later read from the fields, so it has to come before them.
void MatchBuilder::BuildPitch() {
  BuildPitchGround(scene_);

  centre_ = &MakeMarker(scene_, "CentreSpot", Vec3(0.0f)).transform();
  // The points the players' attack steers at (and shoots from 20 units of):
  // behind each goal, one to either side of its middle.
  const float attackZ = P.halfLength + t::kAttackTargetBehindLine, attackX = t::kAttackTargetSideways;
  for (int i = 0; i < 2; ++i) {
    const float x = i == 0 ? -attackX : attackX;
    // The two ends mirror each other through the centre spot, as the sides do, so one index suits
    // both: target 0 has x = -2.5 at the user's end and +2.5 at the opponent's. On an 80-unit
    // pitch they lie 40 + 10 = 50 units from the centre.
    goalUser_[i] = &MakeMarker(scene_, "HomeGoalTarget" + std::to_string(i), {x, 0.0f, kUserEnd * attackZ}).transform();
    goalOpponent_[i] =
        &MakeMarker(scene_, "AwayGoalTarget" + std::to_string(i), {-x, 0.0f, kOpponentEnd * attackZ}).transform();
  }

  // The side materials stay untinted: the kit textures carry every colour, and
  // a tint would turn a yellow shirt green (the renderer multiplies the two).
  homeKit_ = MakeMaterial({1.0f, 1.0f, 1.0f, 1.0f});
  homeKit_->name = "HomeKit";
  awayKit_ = MakeMaterial({1.0f, 1.0f, 1.0f, 1.0f});
  awayKit_->name = "AwayKit";
  // The keepers' materials start with a colour of their own, unlike the white ones of the field
  // players.
  homeKeeperKit_ = MakeMaterial({0.95f, 0.85f, 0.1f, 1.0f});
  awayKeeperKit_ = MakeMaterial({0.2f, 0.8f, 0.3f, 1.0f});

  // One texel is enough for a bar of a single colour. BuildPlayer passes these textures on
  // directly; the registration below also makes them known to the assets by name.
  barShot_ = MakeSolidTexture(1, 1, PackColor({1.0f, 0.85f, 0.1f, 1.0f}));
  barStamina_ = MakeSolidTexture(1, 1, PackColor({0.2f, 0.9f, 0.3f, 1.0f}));
  rt_.assets().Register("Textures/bar_shot", barShot_);
  rt_.assets().Register("Textures/bar_stamina", barStamina_);
}

void MatchBuilder::BuildBall() {
  // The content:: prefix is needed: inside this method the plain name would find the member
  // BuildBall and not the function. The centre starts one radius up, so the ball rests on the
  // turf.
  sphere_ = &content::BuildBall(scene_, {0.0f, t::kBallRadius, 0.0f});
  ball_ = &sphere_->gameObject();
}

// Reads ball_, so BuildBall comes first. It also sets inGame_, which BuildPlayer hands to the
// players, and miniMap_, which BuildUi gives to the menu.
void MatchBuilder::BuildCameras() {
  GameObject& cam = scene_.CreateObject("MainCamera", tags::kMainCamera);
  const Vec3 ballStart = ball_->transform().position();
  cam.transform().SetPosition(ballStart + t::kCameraOffset);
  // Turn only after placing, since the direction depends on the position: from (0, 10.2, -12)
  // towards the ball at (0, 0.2, 0).
  cam.transform().LookAt(ballStart);
  auto& camera = cam.AddComponent<Camera>();
  camera.fieldOfView = t::kCameraFieldOfView;
  camera.clearColor = kSkyHorizon;
  camera.referenceAspect = t::kCameraReferenceAspect;
  inGame_ = &cam.AddComponent<InGameState_Script>();
  auto& follow = cam.AddComponent<Camera_Script>();
  follow.target = &ball_->transform();
  follow.targetOffsetPos = t::kCameraOffset;
  // The follow script starts from the position set above, so its last known place matches the
  // camera's real one.
  follow.oldPos = cam.transform().position();
  follow.viewBounds = CameraGround();

  GameObject& map = scene_.CreateObject("MiniMapCamera");
  map.transform().SetPosition({0.0f, t::kMiniMapHeight, 0.0f});
  // Looking straight down, the usual up vector would be parallel to the view and leave the roll
  // undefined; taking forward as up puts +z at the top of the map.
  map.transform().SetRotation(LookRotation({0.0f, -1.0f, 0.0f}, kForward));
  auto& mapCamera = map.AddComponent<Camera>();
  mapCamera.orthographic = true;
  // The orthographic size is half the height of the view, so 40 + 2 shows 84 units: the pitch and
  // a margin of 2 beyond either goal line.
  mapCamera.orthographicSize = P.halfLength + 2.0f;
  mapCamera.viewport = t::kMiniMapViewport;
  mapCamera.depth = 1;
  mapCamera.clearColor = {0.1f, 0.3f, 0.12f, 1.0f};
  mapCamera.cullingMask = ~(1u << kStadiumLayer);  // the pitch alone
  miniMap_ = &map;
}

void MatchBuilder::BuildTouchlines() {
  const float start = 2.0f * t::kBallRadius, D = t::kLineVolumeDepth, H = t::kLineVolumeHeight;
  const float L = P.halfLength + start;
  for (float s : {-1.0f, 1.0f}) {
    // Half the depth is added because the box is placed by its centre. With a half width of 16
    // that centre is at 16 + 0.4 + 1.5 = 17.9, and the volume runs from 16.4 to 19.4, short of the
    // boards at 21.
    GameObject& line = MakeVolume(scene_, s < 0.0f ? "TouchlineLeft" : "TouchlineRight", "Untagged",
                               {s * (P.halfWidth + start + D * 0.5f), H * 0.5f, 0.0f}, {D, H, 2.0f * L}, true);
    touchlines_[s < 0.0f ? 0 : 1] = &line.AddComponent<Banda_Script>();
  }
}

// Run after the touchlines and goal lines exist, because their pointers are taken here. Index 0 is
// the left touchline, as BuildTouchlines stores it.
void MatchBuilder::BuildLineJudge() {
  auto& judge = scene_.CreateObject("LineJudge").AddComponent<LineJudge_Script>();
  const float pt = t::kPostThickness;
  // The values are matched by position, so their order must follow the fields of `lines`. The
  // goal's width and height include the posts and the bar.
  judge.lines = {P.halfWidth, P.halfLength, P.goalHalfWidth + pt, P.goalHeight + pt, P.goalDepth, t::kBallRadius};
  for (int i = 0; i < 2; ++i) {
    judge.touchline[i] = touchlines_[i];
    judge.goalLine[i] = goalLines_[i];
  }
}

// The boards and the catch net on them are one wall for the ball.
void MatchBuilder::BuildBoards() {
  const float b = t::kBoardDistance, h = t::kCatchNetHeight;
  const float x = P.halfWidth + b, z = P.halfLength + b;
  // Each board reaches the middle of the ones it meets, so the corners leave no gap. On an 80 by
  // 32 pitch the side boards are 90 long at x = 21 and the end boards 42 wide at z = 45.
  Wall("BoardLeft", {-x, h * 0.5f, 0.0f}, {0.3f, h, 2.0f * z}, 0.4f);
  Wall("BoardRight", {x, h * 0.5f, 0.0f}, {0.3f, h, 2.0f * z}, 0.4f);
  Wall("BoardHome", {0.0f, h * 0.5f, -z}, {2.0f * x, h, 0.3f}, 0.4f);
  Wall("BoardAway", {0.0f, h * 0.5f, z}, {2.0f * x, h, 0.3f}, 0.4f);
}

// The same walls for what the rules move by transform: players, keepers and a
// carried ball.
void MatchBuilder::BuildWalls() {
  // walls_ and sphere_ are handed over here, so the ball and every wall meant to hold the players
  // must be built before this call.
  auto& walls = scene_.CreateObject("Walls").AddComponent<Walls_Script>();
  walls.walls = walls_;
  walls.sphere = sphere_;
  walls.playerRadius = t::kPlayerRadius;
  walls.playerHeight = t::kPlayerHeight;
  walls.ballRadius = t::kBallRadius;
}

}  // namespace kb::content::matchbuild
