// A challenge level's scene: the match's pitch and goals, the ball and the
// camera, the players, keeper, cones, wall and keys the level lists, then its
// panels and the referee that judges the task.
#include <iterator>
#include <string>

#include "content/characters.hpp"
#include "content/level_panels.hpp"
#include "content/levels.hpp"
#include "content/match_scene.hpp"
#include "content/match_tuning.hpp"
#include "content/meshes.hpp"
#include "content/pitch_layout.hpp"
#include "content/pitch_pieces.hpp"
#include "content/sounds.hpp"
#include "content/stadium.hpp"
#include "game_base/pref_keys.hpp"
#include "match/Camera_Script.hpp"
#include "match/GoalKeeperJump.hpp"
#include "match/GoalKeeperJump_Down.hpp"
#include "match/GoalKeeper_Script.hpp"
#include "match/InGameState_Script.hpp"
#include "match/Player_Script.hpp"
#include "match/Sombra_Script.hpp"
#include "match/Sphere.hpp"
#include "match/match_types.hpp"
#include "platform/animation.hpp"
#include "platform/render.hpp"
#include "platform/runtime.hpp"
#include "shell/AimLine.hpp"
#include "shell/KeyTriggerWithPlayer.hpp"
#include "shell/LevelChallenge.hpp"
#include "shell/shell_ledger.hpp"

namespace kb::content {

namespace t = tuning;
namespace {

constexpr const PitchLayout& P = kPitch;
using K = ChallengeKind;

constexpr Vec4 kOpponentShirt{0.15f, 0.15f, 0.18f, 1.0f};
constexpr Vec4 kConeColour{1.0f, 0.45f, 0.05f, 1.0f};

// Builds one level scene in a single pass. Each step stores raw pointers to what it made in the
// members below, and later steps read them, so the order in Build matters. The ball feeds the
// camera, the camera's object carries the match state the players need, and the players, keeper
// and panels all end up in the referee.
class LevelBuilder {
 public:
  // The index must be a valid position in Levels(), because it is used here without a range check.
  // The design is copied into the builder.
  LevelBuilder(Scene& scene, int index) : scene_(scene), rt_(scene.runtime()), index_(index) {
    design_ = Levels()[static_cast<std::size_t>(index)];
  }

  void Build() {
    // Pitch, ball and camera come first, in this order: the camera is placed from the ball's
    // position, and each player is given the ball, the match state and a goal centre from these
    // steps.
    BuildPitch();
    BuildBall();
    BuildCamera();
    // One stored choice dresses the footballer and every mate alike. The number of characters goes
    // along with the read, and the result indexes Characters() in BuildPlayer.
    const int character = CharacterIndex(
        shell::ReadSelectedCharacter(rt_.prefs(), rt_.log(), static_cast<int>(Characters().size())));
    footballer_ = &BuildPlayer("Footballer", design_.start, true, character, 1.0f);
    for (std::size_t i = 0; i < design_.mates.size(); ++i)
      BuildPlayer("Mate" + std::to_string(i), design_.mates[i], true, character, 1.0f);
    // The 0 passed as character has no effect for opponents: BuildPlayer reads that argument only
    // on the user's side.
    for (std::size_t i = 0; i < design_.defenders.size(); ++i)
      BuildPlayer("Defender" + std::to_string(i), design_.defenders[i], false, 0, design_.defenderSpeed);
    // In every other kind of challenge attacker_ stays null, and the referee receives that null.
    if (design_.rules.kind == K::WinTheBall)
      attacker_ = &BuildPlayer("Attacker", design_.attacker, false, 0, design_.attackerSpeed);
    if (design_.keeper) BuildKeeper();
    for (const Vec3& g : design_.rules.gates) BuildGate(g, design_.rules.gateHalfWidth);
    if (design_.wall > 0) BuildWall();
    for (std::size_t i = 0; i < design_.keys.size(); ++i) BuildKey(design_.keys[i], static_cast<int>(i));
    CreateGameSoundManager(scene_);
    // The panels need the ball, and the referee copies its texts and manager out of panels_, so
    // this call stands between the two. HelpTheControls comes last because it uses the footballer,
    // the camera follow, the keeper and, for the aim line, the referee.
    panels_ = BuildLevelPanels(scene_, index_, design_, *sphere_);
    BuildReferee();
    HelpTheControls();
  }

 private:
  // ------------------------------------------------ pitch and goals

  void BuildPitch() {
    BuildPitchGround(scene_);
    // Both goal centres exist in every level, even where only one goal frame is built, since
    // opponents take the home centre as their goal position. The user's side plays towards +z.
    goalUser_ = &scene_.CreateObject("HomeGoalCentre").transform();
    goalUser_->SetPosition({0.0f, 0.0f, -P.halfLength});
    goalOpponent_ = &scene_.CreateObject("AwayGoalCentre").transform();
    goalOpponent_->SetPosition({0.0f, 0.0f, P.halfLength});
    centre_ = &scene_.CreateObject("CentreSpot").transform();
    BuildGoalFrame(1.0f);
    // The home goal gets its posts and nets only in the kind of challenge that also has an
    // attacker.
    if (design_.rules.kind == K::WinTheBall) BuildGoalFrame(-1.0f);
  }

  // Adds a collider and nothing visible. The centre is the middle of the box, so callers shift it
  // by half a thickness to put a face where they want it.
  void Wall(const std::string& name, Vec3 centre, Vec3 size, float bounce) {
    GameObject& o = scene_.CreateObject(name);
    o.transform().SetPosition(centre);
    auto& box = o.AddComponent<BoxCollider>();
    box.size = size;
    box.bounciness = bounce;
    box.friction = 0.4f;
  }

  // Posts, bar and nets: solid, so a shot ends in the net.
  void BuildGoalFrame(float end) {
    // `end` is 1 or -1 and mirrors every z, so one set of sums serves both goals.
    const float L = P.halfLength, gw = P.goalHalfWidth, gh = P.goalHeight, gd = P.goalDepth, pt = t::kPostThickness;
    const std::string side = end > 0.0f ? "Away" : "Home";
    const float zPost = end * (L + pt * 0.5f);
    // Half a thickness is added so that the inner faces sit exactly on the goal mouth: a post
    // centred at gw + pt/2 and pt wide begins at gw. The bar likewise has its underside at gh, and
    // its extra width covers the tops of both posts.
    Wall(side + "PostLeft", {-(gw + pt * 0.5f), gh * 0.5f, zPost}, {pt, gh, pt}, 0.5f);
    Wall(side + "PostRight", {gw + pt * 0.5f, gh * 0.5f, zPost}, {pt, gh, pt}, 0.5f);
    Wall(side + "Crossbar", {0.0f, gh + pt * 0.5f, zPost}, {2.0f * (gw + pt), pt, pt}, 0.5f);
    // The nets are 0.1 thick, so the 0.05 puts their inner faces at the goal's depth, width and
    // height.
    Wall(side + "BackNet", {0.0f, gh * 0.5f, end * (L + gd + 0.05f)}, {2.0f * gw, gh, 0.1f}, 0.1f);
    Wall(side + "SideNetLeft", {-(gw + 0.05f), gh * 0.5f, end * (L + gd * 0.5f)}, {0.1f, gh, gd}, 0.1f);
    Wall(side + "SideNetRight", {gw + 0.05f, gh * 0.5f, end * (L + gd * 0.5f)}, {0.1f, gh, gd}, 0.1f);
    Wall(side + "RoofNet", {0.0f, gh + 0.05f, end * (L + gd * 0.5f)}, {2.0f * gw, 0.1f, gd}, 0.1f);
  }

  // ------------------------------------------------ ball and camera

  void BuildBall() {
    // The ball starts 0.7 ahead of the footballer, raised by its radius to rest on the grass. The
    // qualifier is needed: without it the name would find this member function, which takes no
    // arguments.
    sphere_ = &content::BuildBall(scene_, design_.start + Vec3(0.0f, t::kBallRadius, 0.7f));
  }

  void BuildCamera() {
    GameObject& cam = scene_.CreateObject("MainCamera", tags::kMainCamera);
    const Vec3 ball = sphere_->transform().position();
    // The same offset is given to the follow script below, so the camera starts where its
    // following places it relative to the ball.
    cam.transform().SetPosition(ball + t::kCameraOffset);
    cam.transform().LookAt(ball);
    auto& camera = cam.AddComponent<Camera>();
    camera.fieldOfView = t::kCameraFieldOfView;
    camera.clearColor = kSkyHorizon;
    // The match state sits on the camera's object, and BuildPlayer hands match_ to each player, so
    // no player can be built before this.
    match_ = &cam.AddComponent<InGameState_Script>();
    match_->sphere = sphere_;
    match_->center = centre_;
    auto& follow = cam.AddComponent<Camera_Script>();
    follow_ = &follow;
    follow.target = &sphere_->transform();
    follow.targetOffsetPos = t::kCameraOffset;
    follow.oldPos = cam.transform().position();
    follow.viewBounds = CameraGround();
  }

  // ------------------------------------------------ people

  static void AddKinematicCapsule(GameObject& o, float radius, float height, float centreY) {
    // The body is kinematic and without gravity, so scripts move the figure and collisions do not
    // push it. The centre is lifted because the object's origin is at the feet: a field player
    // passes half its height, which makes the capsule start at ground level.
    auto& capsule = o.AddComponent<CapsuleCollider>();
    capsule.radius = radius;
    capsule.height = height;
    capsule.center = {0.0f, centreY, 0.0f};
    capsule.SetDirection(1);
    auto& body = o.AddComponent<Rigidbody>();
    body.useGravity = false;
    body.SetKinematic(true);
  }

  // `user` decides the tag, facing, look, role, roaming distance and goal. `speed` is a factor on
  // the shared player speed, so 1.0 is the normal pace. The scene owns the returned object.
  GameObject& BuildPlayer(const std::string& name, Vec3 at, bool user, int character, float speed) {
    GameObject& o = scene_.CreateObject(name, user ? tags::kPlayerTeam1 : tags::kOponentTeam);
    o.transform().SetPosition(at);
    o.transform().SetRotation(EulerDegrees({0.0f, user ? 0.0f : 180.0f, 0.0f}));
    AddClips(o.AddComponent<Animation>(), t::kFieldPlayerClips, std::size(t::kFieldPlayerClips));
    AddKinematicCapsule(o, t::kPlayerRadius, t::kPlayerHeight, t::kPlayerHeight * 0.5f);
    const FigureBones bones = AddFigureBones(scene_, o, t::kPlayerHeadOffset, t::kPlayerHandOffset);

    auto& fig = o.AddComponent<FigureRenderer>();
    fig.rig = "player";
    fig.head = bones.head;
    if (user) {
      const Character& c = Characters()[static_cast<std::size_t>(character)];
      fig.kit = CharacterKit(rt_.assets(), character);
      fig.skin = c.skin;
      fig.hair = c.hair;
      fig.boots = c.boots;
      // The user's footballers carry the tag key pickups react to, on a
      // chest-high body above the ball's path.
      GameObject& body = scene_.CreateObject(name + "_Body", KeyTriggerWithPlayer::kCollectorTag, &o.transform());
      body.transform().SetLocalPosition({0.0f, 1.2f, 0.0f});
      body.AddComponent<SphereCollider>().radius = 0.3f;
    } else {
      fig.kit = MakeMaterial(kOpponentShirt);
      fig.skin = {0.72f, 0.52f, 0.38f, 1.0f};
    }

    auto& p = o.AddComponent<Player_Script>();
    // The role follows the side and not the level's wording: the attacker of a WinTheBall level is
    // built with `user` false and so gets DEFENDER too.
    p.type = user ? ATTACKER : DEFENDER;
    p.Speed = t::kPlayerSpeed * speed;
    p.maxDistanceFromPosition = user ? 3.0f : 10.0f;
    p.sphere = sphere_;
    p.inGame = match_;
    p.goalPosition = user ? goalOpponent_ : goalUser_;
    p.headTransform = bones.head;
    p.hand_bone = bones.hand;
    // Everyone built here joins the list, the footballer and the attacker included; BuildReferee
    // passes it on.
    holdHome_.push_back(&p);
    return o;
  }

  void BuildKeeper() {
    const float L = P.halfLength;
    GameObject& k = scene_.CreateObject("Keeper", tags::kGoalKeeperOponent);
    // The keeper stands a little in front of the goal line and is turned by 180 degrees to look
    // down the pitch.
    k.transform().SetPosition({design_.keeperX, 0.0f, L - t::kKeeperLineOffset});
    k.transform().SetRotation(EulerDegrees({0.0f, 180.0f, 0.0f}));
    AddClips(k.AddComponent<Animation>(), t::kKeeperClips, std::size(t::kKeeperClips));
    AddKinematicCapsule(k, t::kKeeperRadius, t::kKeeperHeight, t::kKeeperCentreY);
    const FigureBones bones = AddFigureBones(scene_, k, t::kKeeperHeadOffset, t::kKeeperHandOffset);
    auto& fig = k.AddComponent<FigureRenderer>();
    fig.rig = "keeper";
    fig.kit = MakeMaterial({0.2f, 0.8f, 0.3f, 1.0f});
    fig.head = bones.head;
    keeper_ = &k.AddComponent<GoalKeeper_Script>();
    keeper_->Name = "Keeper";
    keeper_->centro_campo = centre_;
    keeper_->sphere = sphere_;
    keeper_->hand_bone = bones.hand;
    // This lookup relies on AddKinematicCapsule having already put the capsule on the object.
    keeper_->capsuleCollider = k.GetComponent<CapsuleCollider>();

    // Dive volumes in front of the goal, as in the match: left is the keeper's
    // left, +x at this end.
    const float hw = P.goalHalfWidth + t::kDiveVolumeExtraWidth;
    // The clearance is taken off the depth and off the position, so the volumes reach from L -
    // kDiveVolumeDepth to L - kNetClearance and stop short of the goal line.
    const float depth = t::kDiveVolumeDepth - t::kNetClearance;
    const float z = L - t::kNetClearance - depth * 0.5f;
    for (int i = 0; i < 4; ++i) {
      // The index covers four cases: 0 is high left, 1 high right, 2 low left and 3 low right. The
      // low pair runs from the ground to kDiveLowTop, where the high pair begins.
      const bool left = i % 2 == 0, low = i >= 2;
      const float y0 = low ? 0.0f : t::kDiveLowTop, y1 = low ? t::kDiveLowTop : t::kDiveHighTop;
      GameObject& v = scene_.CreateObject("Dive" + std::to_string(i), left ? tags::kJumpLeft : tags::kJumpRight);
      // Each box is hw wide and centred at half of hw, so the left and right boxes meet at x = 0
      // without overlapping.
      v.transform().SetPosition({(left ? 1.0f : -1.0f) * hw * 0.5f, (y0 + y1) * 0.5f, z});
      auto& box = v.AddComponent<BoxCollider>();
      box.size = {hw, y1 - y0, depth};
      // As triggers they report the ball without stopping it; a solid box here would block shots
      // at the goal.
      box.isTrigger = true;
      if (low)
        v.AddComponent<GoalKeeperJump_Down>().goalKeeper = keeper_;
      else
        v.AddComponent<GoalKeeperJump>().goalKeeper = keeper_;
    }
  }

  // ------------------------------------------------ cones, wall, keys

  void Cone(Vec3 at) {
    GameObject& cone = scene_.CreateObject("Cone");
    // The lift is half of the 0.7 height, so `at` is the point on the ground where the cone
    // stands.
    cone.transform().SetPosition(at + Vec3(0.0f, 0.35f, 0.0f));
    cone.AddComponent<BoxCollider>().size = {0.3f, 0.7f, 0.3f};
    auto& look = cone.AddComponent<MeshRenderer>();
    look.mesh = MakeCylinder(0.15f, 0.7f, 10);
    look.material = MakeMaterial(kConeColour);
  }

  void BuildGate(Vec3 centre, float halfWidth) {
    // A cone is 0.15 from centre to side, so the 0.2 keeps the whole half width free. With a half
    // width of 1 the cones stand at 1.2 on either side and leave a gap of 2.1.
    Cone(centre + Vec3(-halfWidth - 0.2f, 0.0f, 0.0f));
    Cone(centre + Vec3(halfWidth + 0.2f, 0.0f, 0.0f));
  }

  // Training mannequins, low enough for a clean strike to clear.
  void BuildWall() {
    const Vec3 goal{0.0f, 0.0f, P.halfLength};
    const Vec3 toGoal = SafeNormalize(goal - design_.start);
    // Swapping x and z and negating one gives a direction at right angles to the shot, along which
    // the mannequins line up.
    const Vec3 across{toGoal.z, 0.0f, -toGoal.x};
    const Vec3 mid = design_.start + toGoal * design_.wallDistance;
    for (int i = 0; i < design_.wall; ++i) {
      // Centres the row on the line to the goal. Three mannequins get offsets -0.75, 0 and 0.75;
      // four get -1.125, -0.375, 0.375 and 1.125. At 0.6 wide each, they leave gaps of 0.15.
      const float offset = (static_cast<float>(i) - (design_.wall - 1) * 0.5f) * 0.75f;
      GameObject& m = scene_.CreateObject("WallMannequin" + std::to_string(i));
      m.transform().SetPosition(mid + across * offset + Vec3(0.0f, kWallHeight * 0.5f, 0.0f));
      m.transform().SetRotation(LookRotation(-toGoal));
      m.AddComponent<BoxCollider>().size = {0.6f, kWallHeight, 0.3f};
      auto& look = m.AddComponent<MeshRenderer>();
      look.mesh = MakeBox({0.6f, kWallHeight, 0.3f});
      look.material = MakeMaterial({0.85f, 0.2f, 0.15f, 1.0f});
    }
  }

  void BuildKey(Vec3 at, int i) {
    GameObject& key = scene_.CreateObject("Key" + std::to_string(i));
    key.transform().SetPosition(at + Vec3(0.0f, 1.0f, 0.0f));
    auto& box = key.AddComponent<BoxCollider>();
    // The trigger is much larger than the key that is drawn. For a key listed at ground level it
    // spans heights 0 to 2, which takes in the collector body centred at 1.2 on the user's
    // footballers.
    box.size = {1.6f, 2.0f, 1.6f};
    box.isTrigger = true;
    key.AddComponent<KeyTriggerWithPlayer>();
    auto& look = key.AddComponent<MeshRenderer>();
    look.mesh = MakeBox({0.5f, 0.25f, 0.12f});
    look.material = MakeMaterial(kKeyColour);
  }

  // ------------------------------------------------ the referee

  void BuildReferee() {
    GameObject& o = scene_.CreateObject("Challenge");
    auto& c = o.AddComponent<LevelChallenge>();
    challenge_ = &c;
    c.rules = design_.rules;
    c.ball = sphere_;
    c.footballer = footballer_;
    // The attacker and the keeper are null in levels that have none.
    c.attacker = attacker_;
    c.keeper = keeper_;
    c.match = match_;
    c.manager = panels_.manager;
    c.timeText = panels_.timeText;
    c.taskText = panels_.taskText;
    c.failReasonText = panels_.failReason;
    c.shotPowerBar = panels_.shotPower;
    c.holdHome = holdHome_;
    c.halfLength = P.halfLength;
    c.halfWidth = P.halfWidth;
    c.goalHalfWidth = P.goalHalfWidth;
    c.goalHeight = P.goalHeight;
    // Comes after the fields are filled, so the buttons are wired to a complete referee. Whether a
    // video is ready is asked once, while the scene is being built.
    WireLevelPanels(panels_, c, rt_.ads().RewardedVideoReady());
  }

  // ------------------------------------------------ help for the controls

  // A level is played with eight arrow-key directions or a thumb on a touch
  // stick: turns keep the ball at the feet, shots charge while held (the HUD
  // shows the power) and go for a corner when roughly on goal, passes find
  // the team-mate roughly in front, a free kick shows its aim on the grass,
  // and a chase keeps the user's own footballer in view.
  void HelpTheControls() {
    // A reference, so these settings are written straight into the ball's own assist.
    PlayAssist& a = sphere_->assist;
    a.closeControl = true;
    a.heldShot = true;
    a.aimConeDeg = kAimConeDeg;
    a.goal = goalOpponent_;
    a.keeper = keeper_ ? &keeper_->transform() : nullptr;
    a.goalHalfWidth = P.goalHalfWidth;
    if (design_.rules.kind == K::WinTheBall) follow_->keepInView = &footballer_->transform();
    if (design_.rules.kind == K::FreeKick) BuildAimLine();
  }

  void BuildAimLine() {
    GameObject& holder = scene_.CreateObject("AimLineHolder");
    GameObject& line = scene_.CreateObject(levelui::kAimLine, "Untagged", &holder.transform());
    auto& look = line.AddComponent<MeshRenderer>();
    look.mesh = MakeBox({0.25f, 0.02f, AimLine::kLength});
    look.material = MakeMaterial({1.0f, 0.85f, 0.1f, 1.0f});
    look.castShadow = false;
    line.SetActive(false);
    // The script sits on the parent, which stays active, while the line starts hidden. Switching
    // the line off therefore does not switch off the script that holds it.
    auto& aim = holder.AddComponent<AimLine>();
    aim.challenge = challenge_;
    aim.ball = sphere_;
    aim.footballer = footballer_;
    aim.line = &line;
  }

  // The eight stick directions lie 45 degrees apart (about 52 on the grass
  // ahead, under the level camera): a cone a little wider than half that
  // catches the nearest one, and no more.
  static constexpr float kAimConeDeg = 35.0f;
  // Shared by the mannequins' position, collider and mesh, so that they stand on the ground and
  // look as tall as they are.
  static constexpr float kWallHeight = 0.8f;

  Scene& scene_;
  Runtime& rt_;
  int index_;
  // Lives only as long as the builder. BuildLevelPanels receives it by reference, so nothing that
  // outlasts the build may keep that reference.
  LevelDesign design_;
  Sphere* sphere_ = nullptr;
  InGameState_Script* match_ = nullptr;
  Transform* goalUser_ = nullptr;
  Transform* goalOpponent_ = nullptr;
  Transform* centre_ = nullptr;
  GameObject* footballer_ = nullptr;
  GameObject* attacker_ = nullptr;
  std::vector<Player_Script*> holdHome_;
  GoalKeeper_Script* keeper_ = nullptr;
  LevelPanels panels_;
  Camera_Script* follow_ = nullptr;
  LevelChallenge* challenge_ = nullptr;
};

}  // namespace

// The builder is a temporary that is gone when this returns; the objects it made stay with the
// scene.
void BuildLevelScene(Scene& scene, int levelIndex) { LevelBuilder(scene, levelIndex).Build(); }

void RegisterLevelScenes(SceneRegistry& registry) {
  for (int i = 0; i < kLevelCount; ++i) {
    const std::string name = LevelSceneName(i);
    // A name that is already registered keeps its entry. The lambda captures the index by value
    // because it runs after the loop has ended; level 3, for example, gets build index
    // kFirstLevelBuildIndex + 3.
    if (!registry.Find(name))
      registry.Add(name, i + kFirstLevelBuildIndex, [i](Scene& scene) { BuildLevelScene(scene, i); });
  }
}

}  // namespace kb::content
