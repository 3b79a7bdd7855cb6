// One end of the match pitch: the goal frame and net, the goal mouth, the
// keeper's dive volumes, the penalty area and the goal line with its corner
// points.
#include <memory>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "content/match_scene_builder.hpp"
#include "content/meshes.hpp"
#include "match/Area_Script.hpp"
#include "match/Corner_Script.hpp"
#include "match/GoalKeeperJump.hpp"
#include "match/GoalKeeperJump_Down.hpp"
#include "match/GoalKeeper_Script.hpp"
#include "match/Goal_Script.hpp"
#include "match/match_types.hpp"
#include "platform/physics.hpp"
#include "platform/render.hpp"
#include "platform/scene.hpp"

namespace kb::content::matchbuild {

// The goal mouth with its frame and net, the dive volumes, the penalty
// area, the goal line with its corner points, corner area and goal-kick spot.
void MatchBuilder::BuildEnd(float end) {
  const bool user = end == kUserEnd;
  const std::string side = user ? "Home" : "Away";
  GoalKeeper_Script& keeper = user ? *keeperHome_ : *keeperAway_;
  BuildGoalFrame(side, end);
  MeshRenderer& net = BuildNet(side, end, user);
  GameObject& particles = BuildGoalParticles(side, end);
  BuildGoalMouth(side, end, keeper, net, particles);
  BuildDiveVolumes(side, end, keeper);
  BuildPenaltyArea(side, end);
  BuildGoalLine(side, end, user, keeper);
}

// Frame and net: static walls, so a shot ends up in the net.
void MatchBuilder::BuildGoalFrame(const std::string& side, float end) {
  const float L = P.halfLength, gw = P.goalHalfWidth, gh = P.goalHeight, gd = P.goalDepth;
  const float pt = t::kPostThickness;
  const float zPost = end * (L + pt * 0.5f);
  // Round posts and bar: a box's flat underside sent shots straight up out of
  // the stadium; a cylinder turns a ball by where on its curve it strikes.
  Bar(side + "GoalPostLeft", {-(gw + pt * 0.5f), gh * 0.5f, zPost}, 1, gh);
  Bar(side + "GoalPostRight", {gw + pt * 0.5f, gh * 0.5f, zPost}, 1, gh);
  Bar(side + "GoalCrossbar", {0.0f, gh + pt * 0.5f, zPost}, 0, 2.0f * (gw + pt));
  Wall(side + "GoalBackNet", {0.0f, gh * 0.5f, end * (L + gd + 0.05f)}, {2.0f * gw, gh, 0.1f}, 0.1f);
  Wall(side + "GoalSideNetLeft", {-(gw + 0.05f), gh * 0.5f, end * (L + gd * 0.5f)}, {0.1f, gh, gd}, 0.1f);
  Wall(side + "GoalSideNetRight", {gw + 0.05f, gh * 0.5f, end * (L + gd * 0.5f)}, {0.1f, gh, gd}, 0.1f);
  Wall(side + "GoalRoofNet", {0.0f, gh + 0.05f, end * (L + gd * 0.5f)}, {2.0f * gw, 0.1f, gd}, 0.1f);
}

GameObject& MatchBuilder::Wall(const std::string& name, Vec3 centre, Vec3 size, float bounciness) {
  GameObject& o = MakeWall(scene_, name, centre, size, bounciness, nullptr);
  walls_.push_back(o.GetComponent<BoxCollider>());
  return o;
}

GameObject& MatchBuilder::Bar(const std::string& name, Vec3 centre, int axis, float length) {
  GameObject& o = scene_.CreateObject(name);
  o.transform().SetPosition(centre);
  auto& bar = o.AddComponent<CylinderCollider>();
  bar.radius = t::kPostThickness * 0.5f;
  bar.height = length;
  bar.direction = axis;
  bar.bounciness = 0.5f;
  bar.friction = 0.4f;
  walls_.push_back(&bar);
  return o;
}

// The net mesh, in a frame whose +z points out of the pitch, with normals
// pointing into the goal (the side the ball comes from).
MeshRenderer& MatchBuilder::BuildNet(const std::string& side, float end, bool user) {
  const float L = P.halfLength, gw = P.goalHalfWidth, gh = P.goalHeight, gd = P.goalDepth;
  GameObject& net = MakeMarker(scene_, side + "GoalNet", {0.0f, 0.0f, end * L}, user ? 180.0f : 0.0f);
  auto netMesh = std::make_shared<Mesh>();
  netMesh->lines = true;
  auto place = [](Vec3 offset) { return glm::translate(Mat4(1.0f), offset); };
  AppendMesh(*netMesh, *MakeGrid(kUp, kRight, {gh, 2.0f * gw}, 5, 14, true), place({0.0f, gh * 0.5f, gd}));
  AppendMesh(*netMesh, *MakeGrid(kRight, kForward, {2.0f * gw, gd}, 14, 4, true), place({0.0f, gh, gd * 0.5f}));
  AppendMesh(*netMesh, *MakeGrid(kUp, kForward, {gh, gd}, 5, 4, true), place({-gw, gh * 0.5f, gd * 0.5f}));
  AppendMesh(*netMesh, *MakeGrid(kForward, kUp, {gd, gh}, 4, 5, true), place({gw, gh * 0.5f, gd * 0.5f}));
  netMesh->name = side + "GoalNet";
  auto& netLook = net.AddComponent<MeshRenderer>();
  netLook.mesh = netMesh;
  netLook.material = MakeMaterial({0.95f, 0.95f, 0.95f, 0.8f});
  netLook.castShadow = false;
  return netLook;
}

// Celebration particles at the goal.
GameObject& MatchBuilder::BuildGoalParticles(const std::string& side, float end) {
  GameObject& particles = MakeMarker(scene_, side + "GoalParticles", {0.0f, 1.5f, end * (P.halfLength - 1.0f)});
  particles.AddComponent<ParticleSystem>();
  particles.SetActive(false);
  return particles;
}

// The goal mouth volume: inside the frame, from where the whole ball is
// over the line to just inside the back net.
void MatchBuilder::BuildGoalMouth(const std::string& side, float end, GoalKeeper_Script& keeper, MeshRenderer& net,
                    GameObject& particles) {
  const float L = P.halfLength, gw = P.goalHalfWidth, gh = P.goalHeight, gd = P.goalDepth;
  const float start = 2.0f * t::kBallRadius;  // the whole ball over the line
  // Kept a little clear of the nets so the physics does not test it against them.
  const float gap = t::kNetClearance;
  const float mouthDepth = gd - start - gap;
  GameObject& mouth =
      MakeVolume(scene_, side + "GoalMouth", "Untagged", {0.0f, (gh - gap) * 0.5f, end * (L + start + mouthDepth * 0.5f)},
                 {2.0f * (gw - gap), gh - gap, mouthDepth}, true);
  auto& goal = mouth.AddComponent<Goal_Script>();
  goal.goalKeeper = &keeper.gameObject();
  goal.ingame = inGame_;
  goal.red = &net;
  goal.goalParticles = &particles;
  goals_.push_back(&goal);
}

// Dive volumes across the goal mouth; "left" is the keeper's left as it
// faces the pitch, which is −x at the user's end and +x at the other.
void MatchBuilder::BuildDiveVolumes(const std::string& side, float end, GoalKeeper_Script& keeper) {
  const float hw = P.goalHalfWidth + t::kDiveVolumeExtraWidth;
  // Volumes in front of the goal stop just short of the line, clear of the frame.
  const float lineGap = t::kNetClearance;
  const float diveDepth = t::kDiveVolumeDepth - lineGap;
  const float zDive = end * (P.halfLength - lineGap - diveDepth * 0.5f);
  // Each side's volumes run from the edge of the middle strip (where the
  // keeper stands its ground) out to hw.
  const float gap = t::kDiveMiddleStrip;
  const float width = hw - gap;
  const float leftX = end * (gap + width * 0.5f);
  struct DiveVolume {
    const char* suffix;
    const char* tag;
    float x;
    bool low;
  };
  const DiveVolume dives[] = {
      {"DiveLeftHigh", tags::kJumpLeft, leftX, false},
      {"DiveRightHigh", tags::kJumpRight, -leftX, false},
      {"DiveLeftLow", tags::kJumpLeft, leftX, true},
      {"DiveRightLow", tags::kJumpRight, -leftX, true},
  };
  for (const DiveVolume& d : dives) {
    const float y0 = d.low ? 0.0f : t::kDiveLowTop;
    const float y1 = d.low ? t::kDiveLowTop : t::kDiveHighTop;
    GameObject& v = MakeVolume(scene_, side + d.suffix, d.tag, {d.x, (y0 + y1) * 0.5f, zDive},
                            {width, y1 - y0, diveDepth}, true);
    if (d.low)
      v.AddComponent<GoalKeeperJump_Down>().goalKeeper = &keeper;
    else
      v.AddComponent<GoalKeeperJump>().goalKeeper = &keeper;
  }
}

// The penalty area, from its front edge to the goal line.
void MatchBuilder::BuildPenaltyArea(const std::string& side, float end) {
  const float lineGap = t::kNetClearance;
  const float A = P.penaltyAreaDepth - lineGap;
  GameObject& area =
      MakeVolume(scene_, side + "PenaltyArea", "Untagged", {0.0f, 3.0f, end * (P.halfLength - lineGap - A * 0.5f)},
                 {2.0f * P.penaltyAreaHalfWidth, 6.0f, A}, true);
  area.AddComponent<Area_Script>();
}

// The corner area, the corner points and goal-kick spot, and the goal line
// beyond the ball's width that sends the ball to them.
void MatchBuilder::BuildGoalLine(const std::string& side, float end, bool user, GoalKeeper_Script& keeper) {
  const float L = P.halfLength, W = P.halfWidth, gw = P.goalHalfWidth, gh = P.goalHeight;
  const float start = 2.0f * t::kBallRadius;  // the whole ball over the line
  const float H = t::kLineVolumeHeight, D = t::kLineVolumeDepth, pt = t::kPostThickness;

  // Where players gather for a corner at this end.
  const float cNear = t::kCornerAreaNear, cFar = t::kCornerAreaFar;
  GameObject& cornerArea =
      MakeVolume(scene_, side + "CornerArea", "Untagged", {0.0f, 1.0f, end * (L - (cNear + cFar) * 0.5f)},
              {2.0f * t::kCornerAreaHalfWidth, 2.0f, cFar - cNear}, true);
  // Only its bounds are read; kept out of the physics world.
  cornerArea.GetComponent<BoxCollider>()->SetEnabled(false);

  const float inset = t::kCornerPointInset;
  Transform& down = MakeMarker(scene_, side + "CornerLeft", {-(W - inset), 0.0f, end * (L - inset)}).transform();
  Transform& up = MakeMarker(scene_, side + "CornerRight", {W - inset, 0.0f, end * (L - inset)}).transform();
  Transform& goalKick =
      MakeMarker(scene_, side + "GoalKickSpot", {0.0f, 0.0f, end * (L - t::kGoalKickDistance)}, user ? 0.0f : 180.0f)
          .transform();

  // The goal line beyond the ball's width: wide of either post and above the
  // bar (the mouth itself belongs to the goal volume).
  const char* lineTag = user ? "Corner_Local" : tags::kCornerOponent;
  const float zLine = end * (L + start + D * 0.5f);
  // Each part stays clear of the frame and nets by a gap narrower than the ball.
  const float outer = W + start + D;  // covers the corner beyond the touchline too
  const float inner = gw + 0.1f + t::kNetClearance;
  const float sideWidth = outer - inner;
  const float barTop = gh + pt + t::kNetClearance;
  struct LinePart {
    const char* suffix;
    Vec3 centre;
    Vec3 size;
  };
  const LinePart parts[] = {
      {"GoalLineLeft", {-(inner + sideWidth * 0.5f), H * 0.5f, zLine}, {sideWidth, H, D}},
      {"GoalLineRight", {inner + sideWidth * 0.5f, H * 0.5f, zLine}, {sideWidth, H, D}},
      {"GoalLineOverBar", {0.0f, (barTop + H) * 0.5f, zLine}, {2.0f * inner, H - barTop, D}},
  };
  for (const LinePart& part : parts) {
    GameObject& line = MakeVolume(scene_, side + part.suffix, lineTag, part.centre, part.size, true);
    auto& corner = line.AddComponent<Corner_Script>();
    if (&part == &parts[0]) goalLines_[end < 0.0f ? 0 : 1] = &corner;  // every part of a line sets the same restart
    corner.downPosition = &down;
    corner.upPosition = &up;
    corner.area = &cornerArea;
    corner.point_goalkick = &goalKick;
    corner.goalKeeper = &keeper.gameObject();
  }
}

}  // namespace kb::content::matchbuild
