#include "content/match_scene.hpp"

#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "content/head_top.hpp"
#include "content/match_tuning.hpp"
#include "content/meshes.hpp"
#include "content/pitch_layout.hpp"
#include "content/sounds.hpp"
#include "content/stadium.hpp"
#include "content/teams.hpp"
#include "presentation/ui_kit.hpp"
#include "match/Area_Script.hpp"
#include "match/Banda_Script.hpp"
#include "match/Buttons.hpp"
#include "match/Camera_Script.hpp"
#include "match/Corner_Script.hpp"
#include "match/GoalKeeperJump.hpp"
#include "match/GoalKeeperJump_Down.hpp"
#include "match/GoalKeeper_Script.hpp"
#include "match/Goal_Script.hpp"
#include "match/InGameState_Script.hpp"
#include "match/Player_Script.hpp"
#include "match/Sombra_Script.hpp"
#include "match/Sphere.hpp"
#include "match/match_types.hpp"
#include "platform/render.hpp"
#include "platform/runtime.hpp"
#include "platform/ui.hpp"
#include "presentation/FullTime.hpp"
#include "presentation/GameManager.hpp"
#include "presentation/GameUIManager.hpp"
#include "presentation/HalfTime.hpp"
#include "presentation/KickOffPrompt.hpp"
#include "presentation/match_summary.hpp"
#include "presentation/MatchStats.hpp"
#include "presentation/TeamUniform.hpp"

namespace kb::content {

using namespace ui;

namespace {

namespace t = tuning;
constexpr const PitchLayout& P = kPitch;

// Signs of the two ends: the user's side defends z < 0 and attacks z > 0.
constexpr float kUserEnd = -1.0f;
constexpr float kOpponentEnd = 1.0f;

GameObject& MakeVolume(Scene& scene, const std::string& name, const char* tag, Vec3 centre, Vec3 size, bool trigger,
                    Transform* parent = nullptr) {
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
  auto* box = o.GetComponent<BoxCollider>();
  box->bounciness = bounciness;
  box->friction = 0.4f;
  return o;
}

GameObject& MakeMarker(Scene& scene, const std::string& name, Vec3 position, float yawDeg = 0.0f,
                       Transform* parent = nullptr) {
  GameObject& o = scene.CreateObject(name, "Untagged", parent);
  o.transform().SetPosition(position);
  o.transform().SetRotation(EulerDegrees({0.0f, yawDeg, 0.0f}));
  return o;
}

void AddClips(Animation& anim, const t::ClipSpec* clips, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) anim.AddClip(clips[i].name, clips[i].length, clips[i].loop);
}

// A kinematic body: the rules move players and keepers by their transforms.
void AddKinematicBody(GameObject& o) {
  auto& body = o.AddComponent<Rigidbody>();
  body.useGravity = false;
  body.SetKinematic(true);
}

void AddHeadTop(GameObject& o, float capHeight) {
  auto& top = o.AddComponent<HeadTop>();
  top.capHeight = capHeight;
  top.shedSpeed = t::kHeadTopShedSpeed;
}

Vec4 SkinTone(int i) {
  static constexpr Vec4 kTones[] = {
      {0.96f, 0.80f, 0.69f, 1.0f}, {0.87f, 0.67f, 0.52f, 1.0f}, {0.72f, 0.52f, 0.38f, 1.0f},
      {0.55f, 0.38f, 0.26f, 1.0f}, {0.40f, 0.27f, 0.18f, 1.0f},
  };
  return kTones[static_cast<std::size_t>(i * 3 + 1) % (sizeof kTones / sizeof kTones[0])];
}

struct ScoreBlock {
  Image* flagPlayer = nullptr;
  Image* flagOpponent = nullptr;
  Text* scorePlayer = nullptr;
  Text* scoreOpponent = nullptr;
  MatchSummaryTexts summary;
};

// A result panel: larger than a plain panel, with flags and score, the team
// names and the minutes each side scored in under its flag, and shots,
// possession and passes side by side. Offsets from the panel's centre.
// Kept clear of the scoreboard above and the pass and shoot buttons below.
constexpr Vec2 kResultPanelHalf{370.0f, 254.0f};
constexpr float kSideColumn = 247.0f;  // centre of each side's column
constexpr float kColumnHalf = 120.0f;
constexpr Vec4 kStatLabel{0.7f, 0.8f, 0.75f, 1.0f};

ScoreBlock MakeScoreBlock(Scene& scene, const std::string& prefix, GameObject& panel) {
  panel.GetComponent<UiRect>()->Set({0.5f, 0.5f}, {0.5f, 0.5f}, -kResultPanelHalf, kResultPanelHalf);
  Transform* p = &panel.transform();
  ScoreBlock b;
  const Vec2 mid{0.5f, 0.5f};
  const float c = kSideColumn, w = kColumnHalf;
  b.flagPlayer = &MakeImage(scene, prefix + "FlagPlayer", p, mid, mid, {-c - 52.0f, -172.0f}, {-c + 52.0f, -102.0f},
                            Vec4(1.0f));
  b.scorePlayer = &MakeText(scene, prefix + "ScorePlayer", p, mid, mid, {-110.0f, -177.0f}, {-20.0f, -97.0f}, "0",
                            64.0f, TextAlign::Center, true);
  MakeText(scene, prefix + "Dash", p, mid, mid, {-20.0f, -177.0f}, {20.0f, -97.0f}, "-", 64.0f);
  b.scoreOpponent = &MakeText(scene, prefix + "ScoreOpponent", p, mid, mid, {20.0f, -177.0f}, {110.0f, -97.0f}, "0",
                              64.0f, TextAlign::Center, true);
  b.flagOpponent = &MakeImage(scene, prefix + "FlagOpponent", p, mid, mid, {c - 52.0f, -172.0f}, {c + 52.0f, -102.0f},
                              Vec4(1.0f));
  auto column = [&](const std::string& name, float x, float y0, float y1, float size, bool bold) {
    return &MakeText(scene, prefix + name, p, mid, mid, {x - w, y0}, {x + w, y1}, "", size, TextAlign::Center, bold);
  };
  b.summary.namePlayer = column("NamePlayer", -c, -95.0f, -63.0f, 28.0f, true);
  b.summary.nameOpponent = column("NameOpponent", c, -95.0f, -63.0f, 28.0f, true);
  b.summary.goalsPlayer = column("GoalsPlayer", -c, -61.0f, -37.0f, 22.0f, false);
  b.summary.goalsOpponent = column("GoalsOpponent", c, -61.0f, -37.0f, 22.0f, false);
  struct Row {
    const char* label;
    Text** player;
    Text** opponent;
  };
  const Row rows[] = {
      {"Shots", &b.summary.shotsPlayer, &b.summary.shotsOpponent},
      {"Possession", &b.summary.possessionPlayer, &b.summary.possessionOpponent},
      {"Passes", &b.summary.passesPlayer, &b.summary.passesOpponent},
  };
  float y = -23.0f;
  for (const Row& r : rows) {
    MakeText(scene, prefix + r.label, p, mid, mid, {-110.0f, y}, {110.0f, y + 32.0f}, r.label, 24.0f).color =
        kStatLabel;
    *r.player = column(std::string(r.label) + "Player", -c, y, y + 32.0f, 28.0f, true);
    *r.opponent = column(std::string(r.label) + "Opponent", c, y, y + 32.0f, 28.0f, true);
    y += 34.0f;
  }
  return b;
}

// ---------------------------------------------------------------- the match

class MatchBuilder {
 public:
  explicit MatchBuilder(Scene& scene) : scene_(scene), rt_(scene.runtime()) {}

  void Build() {
    BuildPitch();
    BuildBall();
    BuildCameras();
    keeperHome_ = &BuildKeeper(kUserEnd);
    keeperAway_ = &BuildKeeper(kOpponentEnd);
    for (int i = 0; i < t::kPlayersPerSide; ++i) home_.push_back(&BuildPlayer(t::kFormation[i], i, true));
    for (int i = 0; i < t::kPlayersPerSide; ++i) away_.push_back(&BuildPlayer(t::kFormation[i], i, false));
    BuildEnd(kUserEnd);
    BuildEnd(kOpponentEnd);
    BuildTouchlines();
    BuildBoards();
    BuildUi();
    CreateGameSoundManager(scene_);
    WireStateMachine();
    // Last, so its late step sees every other component's frame finished.
    scene_.CreateObject("MatchStats").AddComponent<MatchStats>();
  }

 private:
  // ------------------------------------------------ pitch, ball, cameras

  void BuildPitch() {
    GameObject& ground = scene_.CreateObject("Pitch");
    auto& plane = ground.AddComponent<PlaneCollider>();
    plane.bounciness = t::kGroundBounciness;
    plane.friction = t::kGroundFriction;
    DressStadium(scene_, P);

    centre_ = &MakeMarker(scene_, "CentreSpot", Vec3(0.0f)).transform();
    // The points the players' attack steers at (and shoots from 20 units of):
    // behind each goal, one to either side of its middle.
    const float attackZ = P.halfLength + t::kAttackTargetBehindLine, attackX = t::kAttackTargetSideways;
    for (int i = 0; i < 2; ++i) {
      const float x = i == 0 ? -attackX : attackX;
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
    homeKeeperKit_ = MakeMaterial({0.95f, 0.85f, 0.1f, 1.0f});
    awayKeeperKit_ = MakeMaterial({0.2f, 0.8f, 0.3f, 1.0f});

    barShot_ = MakeSolidTexture(1, 1, PackColor({1.0f, 0.85f, 0.1f, 1.0f}));
    barStamina_ = MakeSolidTexture(1, 1, PackColor({0.2f, 0.9f, 0.3f, 1.0f}));
    rt_.assets().Register("Textures/bar_shot", barShot_);
    rt_.assets().Register("Textures/bar_stamina", barStamina_);
  }

  void BuildBall() {
    GameObject& ball = scene_.CreateObject("Ball", tags::kBall);
    ball.transform().SetPosition({0.0f, t::kBallRadius, 0.0f});
    AddBallPhysics(ball);
    sphere_ = &ball.AddComponent<Sphere>();
    auto& look = ball.AddComponent<MeshRenderer>();
    look.mesh = MakeSphere(t::kBallRadius, 10, 16);
    look.material = MakeMaterial({0.97f, 0.97f, 0.97f, 1.0f});
    ball_ = &ball;

    AddBallShadow(scene_, *sphere_);
    AddSelectionMarker(scene_);
  }

  void BuildCameras() {
    GameObject& cam = scene_.CreateObject("MainCamera", tags::kMainCamera);
    const Vec3 ballStart = ball_->transform().position();
    cam.transform().SetPosition(ballStart + t::kCameraOffset);
    cam.transform().LookAt(ballStart);
    auto& camera = cam.AddComponent<Camera>();
    camera.fieldOfView = t::kCameraFieldOfView;
    camera.referenceAspect = t::kCameraReferenceAspect;
    inGame_ = &cam.AddComponent<InGameState_Script>();
    auto& follow = cam.AddComponent<Camera_Script>();
    follow.target = &ball_->transform();
    follow.targetOffsetPos = t::kCameraOffset;
    follow.oldPos = cam.transform().position();

    GameObject& map = scene_.CreateObject("MiniMapCamera");
    map.transform().SetPosition({0.0f, t::kMiniMapHeight, 0.0f});
    map.transform().SetRotation(LookRotation({0.0f, -1.0f, 0.0f}, kForward));
    auto& mapCamera = map.AddComponent<Camera>();
    mapCamera.orthographic = true;
    mapCamera.orthographicSize = P.halfLength + 2.0f;
    mapCamera.viewport = t::kMiniMapViewport;
    mapCamera.depth = 1;
    mapCamera.clearColor = {0.1f, 0.3f, 0.12f, 1.0f};
    miniMap_ = &map;
  }

  // ------------------------------------------------ people

  GoalKeeper_Script& BuildKeeper(float end) {
    const bool user = end == kUserEnd;
    GameObject& k = scene_.CreateObject(user ? "Home_GK" : "Away_GK",
                                        user ? tags::kGoalKeeper : tags::kGoalKeeperOponent);
    k.transform().SetPosition({0.0f, 0.0f, end * (P.halfLength - t::kKeeperLineOffset)});
    k.transform().SetRotation(EulerDegrees({0.0f, user ? 0.0f : 180.0f, 0.0f}));
    auto& anim = k.AddComponent<Animation>();
    AddClips(anim, t::kKeeperClips, std::size(t::kKeeperClips));
    auto& capsule = k.AddComponent<CapsuleCollider>();
    capsule.radius = t::kKeeperRadius;
    capsule.height = t::kKeeperHeight;
    capsule.center = {0.0f, t::kKeeperCentreY, 0.0f};
    capsule.SetDirection(1);
    AddKinematicBody(k);
    AddHeadTop(k, t::kKeeperHeadTopHeight);

    GameObject& head = scene_.CreateObject(k.name + "_Head", "Untagged", &k.transform());
    head.transform().SetLocalPosition(t::kKeeperHeadOffset);
    GameObject& hand = scene_.CreateObject(k.name + "_Hand", "Untagged", &k.transform());
    hand.transform().SetLocalPosition(t::kKeeperHandOffset);

    auto& fig = k.AddComponent<FigureRenderer>();
    fig.rig = "keeper";
    fig.kit = user ? homeKeeperKit_ : awayKeeperKit_;
    fig.skin = SkinTone(user ? 2 : 4);
    fig.head = &head.transform();

    auto& keeper = k.AddComponent<GoalKeeper_Script>();
    keeper.Name = user ? "Home keeper" : "Away keeper";
    keeper.centro_campo = centre_;
    keeper.sphere = sphere_;
    keeper.hand_bone = &hand.transform();
    keeper.capsuleCollider = &capsule;
    return keeper;
  }

  Player_Script& BuildPlayer(const t::PlayerSpot& spot, int index, bool home) {
    const std::string name = std::string(home ? "Home_" : "Away_") + spot.name;
    GameObject& o = scene_.CreateObject(name, home ? tags::kPlayerTeam1 : tags::kOponentTeam);
    // The opponent stands mirrored through the centre spot.
    const float s = home ? 1.0f : -1.0f;
    o.transform().SetPosition({s * spot.x, 0.0f, s * spot.z});
    o.transform().SetRotation(EulerDegrees({0.0f, home ? 0.0f : 180.0f, 0.0f}));

    auto& anim = o.AddComponent<Animation>();
    AddClips(anim, t::kFieldPlayerClips, std::size(t::kFieldPlayerClips));
    auto& capsule = o.AddComponent<CapsuleCollider>();
    capsule.radius = t::kPlayerRadius;
    capsule.height = t::kPlayerHeight;
    capsule.center = {0.0f, t::kPlayerHeight * 0.5f, 0.0f};
    capsule.SetDirection(1);
    AddKinematicBody(o);
    AddHeadTop(o, t::kPlayerHeadTopHeight);

    GameObject& head = scene_.CreateObject(name + "_Head", "Untagged", &o.transform());
    head.transform().SetLocalPosition(t::kPlayerHeadOffset);
    GameObject& hand = scene_.CreateObject(name + "_Hand", "Untagged", &o.transform());
    hand.transform().SetLocalPosition(t::kPlayerHandOffset);

    auto& fig = o.AddComponent<FigureRenderer>();
    fig.rig = "player";
    fig.kit = home ? homeKit_ : awayKit_;
    fig.skin = SkinTone(index + (home ? 0 : 1));
    fig.head = &head.transform();

    auto& p = o.AddComponent<Player_Script>();
    p.type = spot.role;
    p.Speed = t::kPlayerSpeed;
    p.maxDistanceFromPosition = spot.zone;
    p.sphere = sphere_;
    p.inGame = inGame_;
    // Players on the left of the formation go for the goal's far side.
    const int target = spot.x < 0.0f ? 1 : 0;
    p.goalPosition = home ? goalOpponent_[target] : goalUser_[target];
    p.headTransform = &head.transform();
    p.hand_bone = &hand.transform();
    p.barTexture = barShot_;
    p.barStaminaTexture = barStamina_;
    return p;
  }

  // ------------------------------------------------ one end of the pitch

  // The goal mouth with its frame and net, the dive volumes, the penalty
  // area, the goal line with its corner points, corner area and goal-kick spot.
  void BuildEnd(float end) {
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
  void BuildGoalFrame(const std::string& side, float end) {
    const float L = P.halfLength, gw = P.goalHalfWidth, gh = P.goalHeight, gd = P.goalDepth;
    const float pt = t::kPostThickness;
    const float zPost = end * (L + pt * 0.5f);
    MakeWall(scene_, side + "GoalPostLeft", {-(gw + pt * 0.5f), gh * 0.5f, zPost}, {pt, gh, pt}, 0.5f, nullptr);
    MakeWall(scene_, side + "GoalPostRight", {gw + pt * 0.5f, gh * 0.5f, zPost}, {pt, gh, pt}, 0.5f, nullptr);
    MakeWall(scene_, side + "GoalCrossbar", {0.0f, gh + pt * 0.5f, zPost}, {2.0f * (gw + pt), pt, pt}, 0.5f, nullptr);
    MakeWall(scene_, side + "GoalBackNet", {0.0f, gh * 0.5f, end * (L + gd + 0.05f)}, {2.0f * gw, gh, 0.1f}, 0.1f,
             nullptr);
    MakeWall(scene_, side + "GoalSideNetLeft", {-(gw + 0.05f), gh * 0.5f, end * (L + gd * 0.5f)}, {0.1f, gh, gd}, 0.1f,
             nullptr);
    MakeWall(scene_, side + "GoalSideNetRight", {gw + 0.05f, gh * 0.5f, end * (L + gd * 0.5f)}, {0.1f, gh, gd}, 0.1f,
             nullptr);
    MakeWall(scene_, side + "GoalRoofNet", {0.0f, gh + 0.05f, end * (L + gd * 0.5f)}, {2.0f * gw, 0.1f, gd}, 0.1f,
             nullptr);
  }

  // The net mesh, in a frame whose +z points out of the pitch, with normals
  // pointing into the goal (the side the ball comes from).
  MeshRenderer& BuildNet(const std::string& side, float end, bool user) {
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
  GameObject& BuildGoalParticles(const std::string& side, float end) {
    GameObject& particles = MakeMarker(scene_, side + "GoalParticles", {0.0f, 1.5f, end * (P.halfLength - 1.0f)});
    particles.AddComponent<ParticleSystem>();
    particles.SetActive(false);
    return particles;
  }

  // The goal mouth volume: inside the frame, from where the whole ball is
  // over the line to just inside the back net.
  void BuildGoalMouth(const std::string& side, float end, GoalKeeper_Script& keeper, MeshRenderer& net,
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
  void BuildDiveVolumes(const std::string& side, float end, GoalKeeper_Script& keeper) {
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
    struct DiveSpec {
      const char* suffix;
      const char* tag;
      float x;
      bool low;
    };
    const DiveSpec dives[] = {
        {"DiveLeftHigh", tags::kJumpLeft, leftX, false},
        {"DiveRightHigh", tags::kJumpRight, -leftX, false},
        {"DiveLeftLow", tags::kJumpLeft, leftX, true},
        {"DiveRightLow", tags::kJumpRight, -leftX, true},
    };
    for (const DiveSpec& d : dives) {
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
  void BuildPenaltyArea(const std::string& side, float end) {
    const float lineGap = t::kNetClearance;
    const float A = P.penaltyAreaDepth - lineGap;
    GameObject& area =
        MakeVolume(scene_, side + "PenaltyArea", "Untagged", {0.0f, 3.0f, end * (P.halfLength - lineGap - A * 0.5f)},
                   {2.0f * P.penaltyAreaHalfWidth, 6.0f, A}, true);
    area.AddComponent<Area_Script>();
  }

  // The corner area, the corner points and goal-kick spot, and the goal line
  // beyond the ball's width that sends the ball to them.
  void BuildGoalLine(const std::string& side, float end, bool user, GoalKeeper_Script& keeper) {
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
      corner.downPosition = &down;
      corner.upPosition = &up;
      corner.area = &cornerArea;
      corner.point_goalkick = &goalKick;
      corner.goalKeeper = &keeper.gameObject();
    }
  }

  void BuildTouchlines() {
    const float start = 2.0f * t::kBallRadius, D = t::kLineVolumeDepth, H = t::kLineVolumeHeight;
    const float L = P.halfLength + start;
    for (float s : {-1.0f, 1.0f}) {
      GameObject& line = MakeVolume(scene_, s < 0.0f ? "TouchlineLeft" : "TouchlineRight", "Untagged",
                                 {s * (P.halfWidth + start + D * 0.5f), H * 0.5f, 0.0f}, {D, H, 2.0f * L}, true);
      line.AddComponent<Banda_Script>();
    }
  }

  // The boards and the catch net on them are one wall for the ball.
  void BuildBoards() {
    const float b = t::kBoardDistance, h = t::kCatchNetHeight;
    const float x = P.halfWidth + b, z = P.halfLength + b;
    MakeWall(scene_, "BoardLeft", {-x, h * 0.5f, 0.0f}, {0.3f, h, 2.0f * z}, 0.4f, nullptr);
    MakeWall(scene_, "BoardRight", {x, h * 0.5f, 0.0f}, {0.3f, h, 2.0f * z}, 0.4f, nullptr);
    MakeWall(scene_, "BoardHome", {0.0f, h * 0.5f, -z}, {2.0f * x, h, 0.3f}, 0.4f, nullptr);
    MakeWall(scene_, "BoardAway", {0.0f, h * 0.5f, z}, {2.0f * x, h, 0.3f}, 0.4f, nullptr);
  }

  // ------------------------------------------------ the match UI

  void BuildUi() {
    GameObject& ui = MakeUi(scene_, "MatchUI", nullptr, {0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    Transform* root = &ui.transform();
    const auto flags = NationalTeamFlags(rt_.assets());
    const auto names = NationalTeamNames();

    BuildScoreboard(ui, flags, names);
    BuildPlayButtons(ui);
    auto& menu = ui.AddComponent<GameUIManager>();
    GameObject& pause = BuildPausePanel(menu, root);
    BuildKickOffPrompt(ui);
    GameObject& half = BuildHalfTimePanel(menu, root, flags, names);
    GameObject& full = BuildFullTimePanel(menu, root, flags, names);
    GameObject& more = BuildExtraTimeOffer(root);
    GameObject& video = BuildVideoNotice(root);
    GameObject& banner = BuildGoalBanner(root);
    DressTeams(ui);

    menu.pausePanel = &pause;
    menu.halfTime = &half;
    menu.mapCam = miniMap_;
    halfPanel_ = &half;
    fullPanel_ = &full;
    morePanel_ = &more;
    videoPanel_ = &video;
    for (GameObject* hidden : {&pause, &half, &full, &more, &video, &banner}) hidden->SetActive(false);
  }

  // Scoreboard, top left: flag, name, score - score, name, flag; clock below.
  void BuildScoreboard(GameObject& ui, const std::vector<std::shared_ptr<Sprite>>& flags,
                       const std::vector<std::string>& names) {
    Transform* root = &ui.transform();
    auto& gm = ui.AddComponent<GameManager>();
    gm.teamFlag = flags;
    gm.teamName = names;
    const Vec2 tl{0.0f, 0.0f};
    MakeImage(scene_, "ScoreboardBack", root, tl, tl, {12.0f, 12.0f}, {552.0f, 104.0f}, {0.0f, 0.0f, 0.0f, 0.55f});
    gm.teamFlagPlayer = &MakeImage(scene_, "HudFlagPlayer", root, tl, tl, {20.0f, 20.0f}, {68.0f, 52.0f}, Vec4(1.0f));
    gm.teamNamePlayer = &MakeText(scene_, "HudNamePlayer", root, tl, tl, {76.0f, 18.0f}, {236.0f, 54.0f}, "", 26.0f,
                                  TextAlign::Left, true);
    gm.teamScorePlayer = &MakeText(scene_, "HudScorePlayer", root, tl, tl, {236.0f, 16.0f}, {276.0f, 56.0f}, "0",
                                   34.0f, TextAlign::Center, true);
    MakeText(scene_, "HudDash", root, tl, tl, {276.0f, 16.0f}, {290.0f, 56.0f}, "-", 34.0f);
    gm.teamScoreOpponent = &MakeText(scene_, "HudScoreOpponent", root, tl, tl, {290.0f, 16.0f}, {330.0f, 56.0f}, "0",
                                     34.0f, TextAlign::Center, true);
    gm.teamNameOpponent = &MakeText(scene_, "HudNameOpponent", root, tl, tl, {336.0f, 18.0f}, {488.0f, 54.0f}, "",
                                    26.0f, TextAlign::Right, true);
    gm.teamFlagOpponent =
        &MakeImage(scene_, "HudFlagOpponent", root, tl, tl, {496.0f, 20.0f}, {544.0f, 52.0f}, Vec4(1.0f));
    gm.gameTime = &MakeText(scene_, "HudClock", root, tl, tl, {236.0f, 60.0f}, {330.0f, 98.0f}, "00:00", 28.0f);
    // The player's own name under their team.
    gm.playerName = &MakeText(scene_, "HudPlayerName", root, tl, tl, {20.0f, 60.0f}, {230.0f, 96.0f}, "", 22.0f,
                              TextAlign::Left);
    gm.playerName->color = {0.85f, 0.95f, 0.85f, 1.0f};
  }

  // Screen pass and shoot buttons, bottom right.
  void BuildPlayButtons(GameObject& ui) {
    Transform* root = &ui.transform();
    auto& buttons = ui.AddComponent<Buttons>();
    buttons.sphere = ball_;
    const Vec2 br{1.0f, 1.0f};
    // Play's own pads are never in the menu focus: Space passes, it does not press them.
    Button& pass = MakeButton(scene_, "PassButton", root, br, br, {-270.0f, -140.0f}, {-150.0f, -20.0f}, "Pass");
    pass.onClick = [&buttons] { buttons.Pass(); };
    pass.navigable = false;
    Button& shoot = MakeButton(scene_, "ShootButton", root, br, br, {-140.0f, -140.0f}, {-20.0f, -20.0f}, "Shoot");
    shoot.onClick = [&buttons] { buttons.Shoot(); };
    shoot.navigable = false;
  }

  // "Press PASS to kick off", low in the middle, while the user's side waits
  // to kick off.
  void BuildKickOffPrompt(GameObject& ui) {
    const Vec2 at{0.5f, 0.75f};
    GameObject& prompt = MakeUi(scene_, "KickOffPrompt", &ui.transform(), at, at, {-330.0f, -30.0f}, {330.0f, 30.0f});
    Image& back = prompt.AddComponent<Image>();
    back.color = {0.0f, 0.0f, 0.0f, 0.55f};
    back.raycastTarget = false;  // a notice: clicks go past it
    auto& kickOff = ui.AddComponent<KickOffPrompt>();
    kickOff.prompt = &prompt;
    kickOff.text = &MakeText(scene_, "KickOffPromptText", &prompt.transform(), {0.0f, 0.0f}, {1.0f, 1.0f},
                             {0.0f, 0.0f}, {0.0f, 0.0f}, KickOffPrompt::Line(InputDevice::Pointer), 32.0f,
                             TextAlign::Center, true);
  }

  // The pause button and its panel.
  GameObject& BuildPausePanel(GameUIManager& menu, Transform* root) {
    // Beside the scoreboard, so the two never meet on a narrower window (4:3).
    const Vec2 tl{0.0f, 0.0f};
    Button& pauseButton = MakeButton(scene_, "Pause", root, tl, tl, {564.0f, 12.0f}, {684.0f, 56.0f}, "Pause");
    pauseButton.navigable = false;  // P and the pad's Start pause
    menu.Bind(pauseButton, "Pause");
    GameObject& pause = MakePanel(scene_, kPausePanelName, root, "Paused");
    const Vec2 mid{0.5f, 0.5f};
    Button& resume = MakeButton(scene_, "Resume", &pause.transform(), mid, mid, {-120.0f, -40.0f}, {120.0f, 20.0f}, "Resume");
    resume.cancel = true;  // Escape or the pad's B resumes
    menu.Bind(resume, "Resume");
    menu.Bind(MakeButton(scene_, "Menu", &pause.transform(), mid, mid, {-120.0f, 50.0f}, {120.0f, 110.0f}, "Main menu"),
              "Menu");
    return pause;
  }

  // Half time: flags, score and "Next" to kick off the second half.
  GameObject& BuildHalfTimePanel(GameUIManager& menu, Transform* root,
                                 const std::vector<std::shared_ptr<Sprite>>& flags,
                                 const std::vector<std::string>& names) {
    const Vec2 mid{0.5f, 0.5f};
    GameObject& half = MakePanel(scene_, kHalfTimePanelName, root, "Half Time");
    ScoreBlock hb = MakeScoreBlock(scene_, "HalfTime", half);
    auto& halfTime = half.AddComponent<HalfTime>();
    halfTime.teamFlag = flags;
    halfTime.teamName = names;
    halfTime.teamFlagPlayer = hb.flagPlayer;
    halfTime.teamFlagOpponent = hb.flagOpponent;
    halfTime.teamScorePlayer = hb.scorePlayer;
    halfTime.teamScoreOpponent = hb.scoreOpponent;
    halfTime.summary = hb.summary;
    menu.Bind(MakeButton(scene_, "Next", &half.transform(), mid, mid, {-120.0f, 160.0f}, {120.0f, 220.0f}, "Next"),
              "Next");
    return half;
  }

  // Full time: flags, score, the result line, "Menu" and "Replay".
  GameObject& BuildFullTimePanel(GameUIManager& menu, Transform* root,
                                 const std::vector<std::shared_ptr<Sprite>>& flags,
                                 const std::vector<std::string>& names) {
    const Vec2 mid{0.5f, 0.5f};
    GameObject& full = MakePanel(scene_, kFullTimePanelName, root, "Full Time");
    ScoreBlock fb = MakeScoreBlock(scene_, "FullTime", full);
    auto& fullTime = full.AddComponent<FullTime>();
    fullTime.teamFlag = flags;
    fullTime.teamName = names;
    fullTime.teamFlagPlayer = fb.flagPlayer;
    fullTime.teamFlagOpponent = fb.flagOpponent;
    fullTime.teamScorePlayer = fb.scorePlayer;
    fullTime.teamScoreOpponent = fb.scoreOpponent;
    fullTime.summary = fb.summary;
    fullTime.matchStatus = &MakeText(scene_, "FullTimeResult", &full.transform(), mid, mid, {-340.0f, 84.0f},
                                     {340.0f, 120.0f}, "", 34.0f, TextAlign::Center, true);
    fullTime.tournamentResult = &MakeText(scene_, "FullTimeTournament", &full.transform(), mid, mid,
                                          {-340.0f, 122.0f}, {340.0f, 150.0f}, "", 24.0f);
    menu.Bind(MakeButton(scene_, "Menu", &full.transform(), mid, mid, {-260.0f, 158.0f}, {-20.0f, 214.0f}, "Main menu"),
              "Menu");
    menu.Bind(MakeButton(scene_, "Replay", &full.transform(), mid, mid, {20.0f, 158.0f}, {260.0f, 214.0f}, "Replay"),
              "Replay");
    return full;
  }

  // The extra-time offer and its notice: built hidden, never shown.
  GameObject& BuildExtraTimeOffer(Transform* root) {
    const Vec2 mid{0.5f, 0.5f};
    GameObject& more = MakePanel(scene_, "MoreTimePanel", root, "Extra Time?");
    MakeText(scene_, "MoreTimeText", &more.transform(), mid, mid, {-300.0f, -40.0f}, {300.0f, 20.0f},
             "Watch a video to play 10 more minutes", 28.0f);
    return more;
  }
  GameObject& BuildVideoNotice(Transform* root) {
    const Vec2 mid{0.5f, 0.5f};
    GameObject& video = MakeUi(scene_, "VideoNotAvailable", root, mid, mid, {-260.0f, -30.0f}, {260.0f, 30.0f});
    video.AddComponent<Image>().color = Vec4(0.0f, 0.0f, 0.0f, 0.8f);
    MakeText(scene_, "VideoNotAvailableText", &video.transform(), {0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f},
             {0.0f, 0.0f}, "Video not available", 30.0f);
    return video;
  }

  // The goal banner, shown by the goal celebration.
  GameObject& BuildGoalBanner(Transform* root) {
    GameObject& banner = MakeUi(scene_, "GoalBanner", root, {0.5f, 0.3f}, {0.5f, 0.3f}, {-300.0f, -60.0f},
                                {300.0f, 60.0f});
    auto& bannerText = banner.AddComponent<Text>();
    bannerText.text = "GOAL!";
    bannerText.fontSize = 110.0f;
    bannerText.bold = true;
    bannerText.color = {1.0f, 0.9f, 0.2f, 1.0f};
    for (Goal_Script* g : goals_) g->goalTexture = &banner;
    return banner;
  }

  // Both sides in their national kits, by the stored team indices; the away
  // side in its second kit when the first would clash, the keepers in colours
  // clear of both.
  void DressTeams(GameObject& ui) {
    auto& kits = ui.AddComponent<TeamUniform>();
    kits.uniform = NationalTeamKits(rt_.assets());
    kits.secondUniform = NationalTeamSecondKits(rt_.assets());
    kits.kitLooks = NationalKitLooks();
    kits.keeperColours = KeeperColours();
    kits.keeperPlayer = &keeperHome_->gameObject();
    kits.keeperOpponent = &keeperAway_->gameObject();
    for (Player_Script* p : home_) kits.player.push_back(&p->gameObject());
    for (Player_Script* p : away_) kits.opponent.push_back(&p->gameObject());
  }

  void WireStateMachine() {
    InGameState_Script& g = *inGame_;
    g.passer = home_[t::kPasserIndex];
    g.passed = home_[t::kPassedIndex];
    g.passer_oponent = away_[t::kPasserIndex];
    g.passed_oponent = away_[t::kPassedIndex];
    g.sphere = sphere_;
    g.center = centre_;
    g.localMaterial = homeKit_;
    g.visitMaterial = awayKit_;
    g.mapCam = miniMap_;
    g.halfTime = halfPanel_;
    g.fullTime = fullPanel_;
    g.moreTime = morePanel_;
    g.videoNotAvailable = videoPanel_;
  }

  Scene& scene_;
  Runtime& rt_;
  GameObject* ball_ = nullptr;
  Sphere* sphere_ = nullptr;
  Transform* centre_ = nullptr;
  Transform* goalUser_[2] = {nullptr, nullptr};
  Transform* goalOpponent_[2] = {nullptr, nullptr};
  InGameState_Script* inGame_ = nullptr;
  GameObject* miniMap_ = nullptr;
  std::shared_ptr<Material> homeKit_, awayKit_, homeKeeperKit_, awayKeeperKit_;
  std::shared_ptr<Texture> barShot_, barStamina_;
  GoalKeeper_Script* keeperHome_ = nullptr;
  GoalKeeper_Script* keeperAway_ = nullptr;
  std::vector<Player_Script*> home_, away_;
  std::vector<Goal_Script*> goals_;
  GameObject* halfPanel_ = nullptr;
  GameObject* fullPanel_ = nullptr;
  GameObject* morePanel_ = nullptr;
  GameObject* videoPanel_ = nullptr;
};

}  // namespace

void BuildMatchScene(Scene& scene) { MatchBuilder(scene).Build(); }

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
  blob.transform().SetLocalPosition({0.0f, 0.0f, -0.34f});
  blob.transform().SetLocalRotation(EulerDegrees({90.0f, 0.0f, 0.0f}));
  auto& blobLook = blob.AddComponent<MeshRenderer>();
  blobLook.mesh = MakeDisc(tuning::kBallRadius * 1.1f, 16);
  blobLook.material = MakeMaterial({0.0f, 0.0f, 0.0f, 0.45f});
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
  tick.transform().SetLocalPosition({0.0f, 0.0f, 0.95f});
  auto& tickLook = tick.AddComponent<MeshRenderer>();
  tickLook.mesh = MakeBox({0.18f, 0.02f, 0.35f});
  tickLook.material = ring.material;
  tickLook.castShadow = false;
}

}  // namespace kb::content
