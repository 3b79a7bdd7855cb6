/*
 * Holds the ladder of challenge levels as data and turns one entry of it into a playable scene.
 * Small factory functions fill a LevelSpec per challenge kind, MakeLevels lists the results in
 * playing order, and Levels() keeps that list for the life of the program. RegisterLevelScenes
 * gives the registry a callback per level index; when it runs, a short-lived LevelBuilder copies
 * the spec and creates pitch, ball, camera, people, props and panels in a fixed order, because
 * later steps use pointers saved by earlier ones. The last step hands those pointers and the rules
 * to a LevelChallenge component, which stays in the scene after the builder is gone.
 */
#include "content/levels.hpp"

#include <iterator>
#include <string>

#include "content/characters.hpp"
#include "content/match_scene.hpp"
#include "content/match_tuning.hpp"
#include "content/meshes.hpp"
#include "content/pitch_layout.hpp"
#include "content/pitch_pieces.hpp"
#include "content/shell_ui.hpp"
#include "content/sounds.hpp"
#include "content/stadium.hpp"
#include "frontend/pref_keys.hpp"
#include "match/Buttons.hpp"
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
#include "platform/audio.hpp"
#include "platform/render.hpp"
#include "platform/runtime.hpp"
#include "presentation/ui_kit.hpp"
#include "shell/Andriod_Sharing_Tarvo.hpp"
#include "shell/CollectCoinsAnimation.hpp"
#include "shell/Game_Manager_Tarvo.hpp"
#include "shell/KeyTriggerWithPlayer.hpp"
#include "shell/LevelPauseKey.hpp"
#include "shell/QuietFootballMusic.hpp"
#include "shell/Rateus_Code_Tarvo.hpp"
#include "shell/RewardWIthKeys.hpp"
#include "shell/shell_services.hpp"

namespace kb::content {

namespace t = tuning;
using namespace shellui;

namespace {

// Goal frames, keeper, wall direction and the referee's limits read their sizes from here, so a
// changed pitch moves them together. The coordinates in the ladder are plain numbers and do not
// follow; they need checking by hand after such a change.
constexpr const PitchLayout& P = kPitch;
using K = ChallengeKind;

// ---------------------------------------------------------------- the ladder
//
// Six kinds, mixed so that no two levels in a row ask the same, and harder as
// the ladder climbs: less time, starts further out, more and faster
// defenders, more passes and gates, bigger walls. Keys sit on the natural
// route of every other level, so three keys (and the key boxes) come every
// five or six levels.

LevelSpec BeatTheKeeper(float time, Vec3 start) {
  // Positions have x across the pitch and z along it, with the goal to attack at +halfLength, so a
  // start at z 18 is closer to goal than one at z 0. The time limit is in seconds, as the pre-play
  // panel prints it.
  LevelSpec s;
  s.rules.kind = K::BeatTheKeeper;
  s.rules.goalText = "Score past the keeper";
  s.rules.timeLimit = time;
  s.start = start;
  return s;
}

// `gates` are centres on the ground and `gap` is half the opening, not the whole: 2.0 reaches two
// units to either side of the centre. With `keeper` false the goal stays empty; in the ladder only
// level 24 passes true.
LevelSpec Slalom(float time, Vec3 start, std::vector<Vec3> gates, float gap, bool keeper) {
  LevelSpec s;
  s.rules.kind = K::Slalom;
  s.rules.goalText = "Slalom through the gates, then score";
  s.rules.timeLimit = time;
  s.rules.gates = std::move(gates);
  s.rules.gateHalfWidth = gap;
  s.start = start;
  s.keeper = keeper;
  return s;
}

// `speed` is a fraction of the normal player speed, not a speed in units: BuildPlayer multiplies
// it by kPlayerSpeed, so 0.5 is half the pace of the user's footballer, who gets 1.0.
LevelSpec Defenders(float time, Vec3 start, std::vector<Vec3> defenders, float speed) {
  LevelSpec s;
  s.rules.kind = K::BeatDefenders;
  // The size has to be read before `defenders` is moved from below, or the text could be chosen
  // from an emptied vector. The wording says "both", so it fits two defenders; a level with three
  // would need another text.
  s.rules.goalText = defenders.size() > 1 ? "Beat both defenders, score" : "Beat the defender, score";
  s.rules.timeLimit = time;
  s.start = start;
  s.defenders = std::move(defenders);
  s.defenderSpeed = speed;
  return s;
}

// In the ladder `passes` equals the number of mates given. Leaving out `defenders` gives an empty
// list, and then the fixed 0.6 speed has nobody to act on.
LevelSpec Passing(float time, int passes, Vec3 start, std::vector<Vec3> mates, std::vector<Vec3> defenders = {}) {
  LevelSpec s;
  s.rules.kind = K::Passing;
  s.rules.goalText = "Pass to your team-mates, then score";
  s.rules.timeLimit = time;
  s.rules.passesNeeded = passes;
  s.start = start;
  s.mates = std::move(mates);
  s.defenders = std::move(defenders);
  s.defenderSpeed = 0.6f;
  return s;
}

// The keeper lines up beside the wall, as keepers do: `keeperX` across the goal.
LevelSpec FreeKick(float time, Vec3 spot, int wall, float distance, float keeperX) {
  // `distance` runs from the spot along the line to the middle of the goal, not along z, so the
  // wall stands square to the kick for spots off the centre line too.
  LevelSpec s;
  s.keeperX = keeperX;
  s.rules.kind = K::FreeKick;
  s.rules.goalText = "Free kick over the wall";
  s.rules.timeLimit = time;
  s.start = spot;
  s.wall = wall;
  s.wallDistance = distance;
  return s;
}

// The play runs the other way here: the attacker heads for the goal at -halfLength, and the ladder
// starts the footballer deeper than him, for example z -22 against -5, so the two begin face to
// face. This kind also makes the builder add the home goal frame.
LevelSpec WinTheBall(float time, Vec3 start, Vec3 attacker, float speed) {
  LevelSpec s;
  s.rules.kind = K::WinTheBall;
  s.rules.goalText = "Win the ball before he scores";
  s.rules.timeLimit = time;
  s.start = start;
  s.keeper = false;
  s.attacker = attacker;
  s.attackerSpeed = speed;
  return s;
}

// Takes the spec by value, changes that copy and returns it, so it can wrap a factory call inside
// the list. Wrapping twice adds two keys, since it appends.
LevelSpec WithKey(LevelSpec s, Vec3 key) {
  s.keys.push_back(key);
  return s;
}
// Only sets a flag in the rules for the referee. The continue panel is built in each level
// whatever the flag says, so nothing else has to change when a level gains or loses this wrapper.
LevelSpec WithContinue(LevelSpec s) {
  s.rules.offersContinue = true;
  return s;
}

// An entry's position is its level index: the first is index 0, shown to the player as "Level 1".
// Inserting or moving an entry renumbers those after it, and the number of entries, 28 now, has to
// cover kLevelCount because the scenes are registered up to that constant and the builder indexes
// without a check.
std::vector<LevelSpec> MakeLevels() {
  // To read an entry, take the second: 40 seconds, start at z -5, a gate centred at x -3, z 5 and
  // another at x 3, z 13, both with half-width 2, and no keeper. Its key has the same position as
  // the first gate, so running through the middle of the gate collects it.
  return {
      // 1-7: one thing at a time, plenty of time.
      BeatTheKeeper(30.0f, {0.0f, 0.0f, 18.0f}),
      WithKey(Slalom(40.0f, {0.0f, 0.0f, -5.0f}, {{-3.0f, 0.0f, 5.0f}, {3.0f, 0.0f, 13.0f}}, 2.0f, false),
              {-3.0f, 0.0f, 5.0f}),
      WithKey(BeatTheKeeper(25.0f, {-10.0f, 0.0f, 14.0f}), {-8.5f, 0.0f, 18.0f}),
      Defenders(35.0f, {0.0f, 0.0f, -5.0f}, {{5.0f, 0.0f, 12.0f}}, 0.5f),
      WithKey(Passing(40.0f, 1, {0.0f, 0.0f, -12.0f}, {{0.0f, 0.0f, -1.0f}}), {0.0f, 0.0f, -8.0f}),
      FreeKick(12.0f, {0.0f, 0.0f, 20.0f}, 3, 8.0f, 1.6f),
      WithKey(Slalom(40.0f, {0.0f, 0.0f, -10.0f}, {{-4.0f, 0.0f, 0.0f}, {4.0f, 0.0f, 8.0f}, {-2.0f, 0.0f, 16.0f}},
                     2.0f, false),
              {4.0f, 0.0f, 8.0f}),
      // 8-14: a defender, two passes, the first attacker to stop.
      WithContinue(WinTheBall(20.0f, {3.0f, 0.0f, -22.0f}, {0.0f, 0.0f, -5.0f}, 0.6f)),
      WithKey(Defenders(30.0f, {0.0f, 0.0f, -5.0f}, {{-3.0f, 0.0f, 12.0f}}, 0.65f), {0.0f, 0.0f, 2.0f}),
      Passing(40.0f, 2, {0.0f, 0.0f, -20.0f}, {{2.0f, 0.0f, -9.0f}, {-2.0f, 0.0f, 2.0f}}),
      WithKey(BeatTheKeeper(14.0f, {0.0f, 0.0f, 0.0f}), {0.0f, 0.0f, 6.0f}),
      FreeKick(12.0f, {4.0f, 0.0f, 20.0f}, 4, 7.5f, -1.5f),
      WithKey(Slalom(40.0f, {0.0f, 0.0f, -15.0f},
                     {{-4.0f, 0.0f, -6.0f}, {4.0f, 0.0f, 2.0f}, {-4.0f, 0.0f, 10.0f}, {2.0f, 0.0f, 17.0f}}, 1.8f,
                     false),
              {4.0f, 0.0f, 2.0f}),
      WithContinue(WinTheBall(20.0f, {-3.0f, 0.0f, -24.0f}, {4.0f, 0.0f, -4.0f}, 0.7f)),
      // 15-21: two defenders, passes with a defender about, bigger walls.
      WithKey(Defenders(30.0f, {0.0f, 0.0f, -10.0f}, {{4.0f, 0.0f, 2.0f}, {-4.0f, 0.0f, 14.0f}}, 0.55f),
              {0.0f, 0.0f, -4.0f}),
      Passing(40.0f, 2, {0.0f, 0.0f, -20.0f}, {{2.0f, 0.0f, -9.0f}, {-2.0f, 0.0f, 2.0f}}, {{10.0f, 0.0f, 8.0f}}),
      FreeKick(12.0f, {-5.0f, 0.0f, 21.0f}, 5, 7.0f, 1.4f),
      WithKey(Slalom(32.0f, {0.0f, 0.0f, -18.0f},
                     {{-4.0f, 0.0f, -9.0f}, {4.0f, 0.0f, -1.0f}, {-4.0f, 0.0f, 7.0f}, {4.0f, 0.0f, 14.0f},
                      {0.0f, 0.0f, 20.0f}},
                     1.8f, false),
              {4.0f, 0.0f, -1.0f}),
      WithKey(Defenders(30.0f, {0.0f, 0.0f, -10.0f}, {{-4.0f, 0.0f, 2.0f}, {4.0f, 0.0f, 13.0f}}, 0.65f),
              {0.0f, 0.0f, -5.0f}),
      WithContinue(WinTheBall(18.0f, {0.0f, 0.0f, -25.0f}, {-4.0f, 0.0f, -6.0f}, 0.8f)),
      WithKey(Passing(45.0f, 3, {0.0f, 0.0f, -28.0f}, {{2.0f, 0.0f, -17.0f}, {-2.0f, 0.0f, -6.0f}, {2.0f, 0.0f, 5.0f}}),
              {0.0f, 0.0f, -24.0f}),
      // 22-28: little time, faster defenders, the whole lot.
      BeatTheKeeper(8.0f, {0.0f, 0.0f, 8.0f}),
      FreeKick(10.0f, {0.0f, 0.0f, 21.0f}, 5, 7.0f, -1.2f),
      WithKey(Slalom(32.0f, {0.0f, 0.0f, -18.0f},
                     {{-4.0f, 0.0f, -9.0f}, {4.0f, 0.0f, -1.0f}, {-4.0f, 0.0f, 7.0f}, {3.0f, 0.0f, 14.0f},
                      {0.0f, 0.0f, 19.0f}},
                     1.6f, true),
              {-4.0f, 0.0f, 7.0f}),
      WithKey(Defenders(28.0f, {0.0f, 0.0f, -10.0f}, {{4.0f, 0.0f, 2.0f}, {-4.0f, 0.0f, 12.0f}}, 0.75f),
              {0.0f, 0.0f, -5.0f}),
      WithContinue(WinTheBall(16.0f, {4.0f, 0.0f, -26.0f}, {0.0f, 0.0f, -6.0f}, 0.9f)),
      WithKey(Passing(45.0f, 3, {0.0f, 0.0f, -28.0f}, {{2.0f, 0.0f, -17.0f}, {-2.0f, 0.0f, -6.0f}, {2.0f, 0.0f, 5.0f}},
                      {{-10.0f, 0.0f, 0.0f}}),
              {0.0f, 0.0f, -24.0f}),
      WithContinue(Defenders(22.0f, {0.0f, 0.0f, -8.0f}, {{3.0f, 0.0f, 3.0f}, {-3.0f, 0.0f, 13.0f}}, 0.8f)),
  };
}

// ---------------------------------------------------------------- the scene

constexpr Vec4 kOpponentShirt{0.15f, 0.15f, 0.18f, 1.0f};
constexpr Vec4 kConeColour{1.0f, 0.45f, 0.05f, 1.0f};
// Shared by the key on the pitch, the lit icons in the HUD and the icons in the reward panel, so
// the player sees them as the same thing.
constexpr Vec4 kKeyColour{1.0f, 0.82f, 0.15f, 1.0f};

// Builds one level and is then thrown away. The raw pointers it keeps do not own anything; they
// only carry objects from one build step to a later one. Because the builder is a temporary, the
// button callbacks must not capture `this`: they copy the pointer they need, such as `g` or `rw`,
// whose object belongs to the scene and lives on after Build returns.
class LevelBuilder {
 public:
  // The index is not checked, so it must lie between 0 and Levels().size() - 1. The spec is
  // copied, which leaves the shared list untouched whatever the builder does with its own.
  LevelBuilder(Scene& scene, int index) : scene_(scene), rt_(scene.runtime()), index_(index) {
    spec_ = Levels()[static_cast<std::size_t>(index)];
  }

  // The order matters. The camera is aimed at the ball and takes the centre marker, players need
  // the ball, the match script on the camera and the goal markers, and the HUD buttons need the
  // ball. The referee comes last because it collects pointers from nearly all of the steps before
  // it.
  void Build() {
    BuildPitch();
    BuildBall();
    BuildCamera();
    // The saved choice is turned into an index once and used for the footballer and his mates
    // alike, so the whole team wears the same kit.
    const int character = CharacterIndex(rt_.prefs().GetInt(prefkeys::kSelectedCharacter));
    footballer_ = &BuildPlayer("Footballer", spec_.start, true, character, 1.0f);
    for (std::size_t i = 0; i < spec_.mates.size(); ++i)
      BuildPlayer("Mate" + std::to_string(i), spec_.mates[i], true, character, 1.0f);
    for (std::size_t i = 0; i < spec_.defenders.size(); ++i)
      BuildPlayer("Defender" + std::to_string(i), spec_.defenders[i], false, 0, spec_.defenderSpeed);
    // Outside WinTheBall `attacker_` stays null, and the referee is handed that null.
    if (spec_.rules.kind == K::WinTheBall)
      attacker_ = &BuildPlayer("Attacker", spec_.attacker, false, 0, spec_.attackerSpeed);
    // Without a keeper `keeper_` stays null and the dive volumes are not created either, since
    // BuildKeeper makes both.
    if (spec_.keeper) BuildKeeper();
    for (const Vec3& g : spec_.rules.gates) BuildGate(g, spec_.rules.gateHalfWidth);
    if (spec_.wall > 0) BuildWall();
    for (std::size_t i = 0; i < spec_.keys.size(); ++i) BuildKey(spec_.keys[i], static_cast<int>(i));
    CreateGameSoundManager(scene_);
    BuildUi();
    BuildReferee();
  }

 private:
  // ------------------------------------------------ pitch and goals

  void BuildPitch() {
    BuildPitchGround(scene_);
    // Both goal centres exist in each level, even where the home goal has no frame, because
    // defenders take the home one as their goal position.
    goalUser_ = &scene_.CreateObject("HomeGoalCentre").transform();
    goalUser_->SetPosition({0.0f, 0.0f, -P.halfLength});
    goalOpponent_ = &scene_.CreateObject("AwayGoalCentre").transform();
    goalOpponent_->SetPosition({0.0f, 0.0f, P.halfLength});
    centre_ = &scene_.CreateObject("CentreSpot").transform();
    BuildGoalFrame(1.0f);
    // The home frame is needed only when somebody shoots at it; -1 mirrors the same frame to the
    // other end of the pitch.
    if (spec_.rules.kind == K::WinTheBall) BuildGoalFrame(-1.0f);
  }

  // An invisible, solid box: it gets a collider but no renderer and no rigid body. `centre` is the
  // middle of the box, so callers add half a thickness to place a face on a given line.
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
    // The inner faces sit exactly on the goal's dimensions: a post centred at gw + pt/2 with width
    // pt has its inner side at gw, and the bar centred at gh + pt/2 has its underside at gh.
    // Keeping the thickness outside leaves the opening as wide and high as the referee is told it
    // is.
    const float L = P.halfLength, gw = P.goalHalfWidth, gh = P.goalHeight, gd = P.goalDepth, pt = t::kPostThickness;
    const std::string side = end > 0.0f ? "Away" : "Home";
    // Puts the front of posts and bar on the goal line, with their thickness behind it.
    // Multiplying by `end` mirrors z only, so "Left" means -x at both ends.
    const float zPost = end * (L + pt * 0.5f);
    Wall(side + "PostLeft", {-(gw + pt * 0.5f), gh * 0.5f, zPost}, {pt, gh, pt}, 0.5f);
    Wall(side + "PostRight", {gw + pt * 0.5f, gh * 0.5f, zPost}, {pt, gh, pt}, 0.5f);
    // Longer than the opening by one post thickness at each side, so it covers the tops of the
    // posts and leaves no hole in the corners.
    Wall(side + "Crossbar", {0.0f, gh + pt * 0.5f, zPost}, {2.0f * (gw + pt), pt, pt}, 0.5f);
    // Nets bounce at 0.1 against 0.5 for the frame, so a ball comes back off a post but dies in
    // the net. The 0.05 is half the net's thickness and keeps its inner face at the full goal
    // depth.
    Wall(side + "BackNet", {0.0f, gh * 0.5f, end * (L + gd + 0.05f)}, {2.0f * gw, gh, 0.1f}, 0.1f);
    Wall(side + "SideNetLeft", {-(gw + 0.05f), gh * 0.5f, end * (L + gd * 0.5f)}, {0.1f, gh, gd}, 0.1f);
    Wall(side + "SideNetRight", {gw + 0.05f, gh * 0.5f, end * (L + gd * 0.5f)}, {0.1f, gh, gd}, 0.1f);
    Wall(side + "RoofNet", {0.0f, gh + 0.05f, end * (L + gd * 0.5f)}, {2.0f * gw, 0.1f, gd}, 0.1f);
  }

  // ------------------------------------------------ ball and camera

  void BuildBall() {
    // The ball starts 0.7 in front of the footballer, towards the away goal, and is raised by its
    // radius so that it rests on the grass: a start at z 18 puts it at z 18.7. The `content::` is
    // required, as this method's own name would hide the free function.
    sphere_ = &content::BuildBall(scene_, spec_.start + Vec3(0.0f, t::kBallRadius, 0.7f));
  }

  void BuildCamera() {
    GameObject& cam = scene_.CreateObject("MainCamera", tags::kMainCamera);
    const Vec3 ball = sphere_->transform().position();
    // The camera starts at the same offset from the ball that the follow script gets below, and
    // `oldPos` is set to that place as well, so following begins from where the camera already
    // stands.
    cam.transform().SetPosition(ball + t::kCameraOffset);
    cam.transform().LookAt(ball);
    cam.AddComponent<Camera>().fieldOfView = t::kCameraFieldOfView;
    // The match state lives on the camera object. BuildPlayer passes it to each player, which is
    // why the camera has to exist before the first of them.
    match_ = &cam.AddComponent<InGameState_Script>();
    match_->sphere = sphere_;
    match_->center = centre_;
    auto& follow = cam.AddComponent<Camera_Script>();
    follow.target = &sphere_->transform();
    follow.targetOffsetPos = t::kCameraOffset;
    follow.oldPos = cam.transform().position();
  }

  // ------------------------------------------------ people

  static void AddKinematicCapsule(GameObject& o, float radius, float height, float centreY) {
    auto& capsule = o.AddComponent<CapsuleCollider>();
    capsule.radius = radius;
    capsule.height = height;
    // `centreY` lifts the capsule from the object's origin, which is at the feet. For a field
    // player it is half the height, so the capsule's bottom touches the ground.
    capsule.center = {0.0f, centreY, 0.0f};
    capsule.SetDirection(1);
    auto& body = o.AddComponent<Rigidbody>();
    // Kinematic and without gravity: the scripts and animations place these bodies, while the
    // physics neither pulls them down nor pushes them away when the ball hits them.
    body.useGravity = false;
    body.SetKinematic(true);
  }

  // Makes any field player of either side. `user` selects tag, facing, look, role and the goal to
  // attack; `character` is read only for the user's side, so the 0 passed for opponents has no
  // effect.
  GameObject& BuildPlayer(const std::string& name, Vec3 at, bool user, int character, float speed) {
    GameObject& o = scene_.CreateObject(name, user ? tags::kPlayerTeam1 : tags::kOponentTeam);
    o.transform().SetPosition(at);
    // The user's side looks along +z to the away goal, the opponents are turned round to face
    // them.
    o.transform().SetRotation(EulerDegrees({0.0f, user ? 0.0f : 180.0f, 0.0f}));
    AddClips(o.AddComponent<Animation>(), t::kFieldPlayerClips, std::size(t::kFieldPlayerClips));
    AddKinematicCapsule(o, t::kPlayerRadius, t::kPlayerHeight, t::kPlayerHeight * 0.5f);
    GameObject& head = scene_.CreateObject(name + "_Head", "Untagged", &o.transform());
    head.transform().SetLocalPosition(t::kPlayerHeadOffset);
    GameObject& hand = scene_.CreateObject(name + "_Hand", "Untagged", &o.transform());
    hand.transform().SetLocalPosition(t::kPlayerHandOffset);

    auto& fig = o.AddComponent<FigureRenderer>();
    fig.rig = "player";
    fig.head = &head.transform();
    if (user) {
      const Character& c = Characters()[static_cast<std::size_t>(character)];
      fig.kit = CharacterKit(rt_.assets(), character);
      fig.skin = c.skin;
      fig.hair = c.hair;
      fig.boots = c.boots;
      // The user's footballers carry the tag key pickups react to, on a
      // chest-high body above the ball's path.
      GameObject& body = scene_.CreateObject(name + "_Body", KeyTriggerWithPlayer::kCollectorTag, &o.transform());
      // The sphere spans heights 0.9 to 1.5, and a key's trigger reaches from the ground to 2.0,
      // so walking into a key makes them overlap. As a child it moves along with the player.
      body.transform().SetLocalPosition({0.0f, 1.2f, 0.0f});
      body.AddComponent<SphereCollider>().radius = 0.3f;
    } else {
      fig.kit = MakeMaterial(kOpponentShirt);
      fig.skin = {0.72f, 0.52f, 0.38f, 1.0f};
    }

    auto& p = o.AddComponent<Player_Script>();
    p.type = user ? ATTACKER : DEFENDER;
    p.Speed = t::kPlayerSpeed * speed;
    p.maxDistanceFromPosition = user ? 3.0f : 10.0f;
    p.sphere = sphere_;
    p.inGame = match_;
    // Needs BuildPitch to have run, as the markers would still be null before it. Mates share the
    // footballer's goal; defenders and the attacker aim at the home one.
    p.goalPosition = user ? goalOpponent_ : goalUser_;
    p.headTransform = &head.transform();
    p.hand_bone = &hand.transform();
    // Collects footballer, mates, defenders and attacker in the order they are built. The keeper
    // is not a Player_Script and does not appear in the list.
    holdHome_.push_back(&p);
    return o;
  }

  // Places the keeper just in front of the away goal line, facing the pitch, then adds four
  // trigger boxes that tell him which way to dive. `keeperX` shifts the man alone; the boxes stay
  // centred on the goal.
  void BuildKeeper() {
    const float L = P.halfLength;
    GameObject& k = scene_.CreateObject("Keeper", tags::kGoalKeeperOponent);
    k.transform().SetPosition({spec_.keeperX, 0.0f, L - t::kKeeperLineOffset});
    k.transform().SetRotation(EulerDegrees({0.0f, 180.0f, 0.0f}));
    AddClips(k.AddComponent<Animation>(), t::kKeeperClips, std::size(t::kKeeperClips));
    AddKinematicCapsule(k, t::kKeeperRadius, t::kKeeperHeight, t::kKeeperCentreY);
    GameObject& head = scene_.CreateObject("Keeper_Head", "Untagged", &k.transform());
    head.transform().SetLocalPosition(t::kKeeperHeadOffset);
    GameObject& hand = scene_.CreateObject("Keeper_Hand", "Untagged", &k.transform());
    hand.transform().SetLocalPosition(t::kKeeperHandOffset);
    auto& fig = k.AddComponent<FigureRenderer>();
    fig.rig = "keeper";
    fig.kit = MakeMaterial({0.2f, 0.8f, 0.3f, 1.0f});
    fig.head = &head.transform();
    keeper_ = &k.AddComponent<GoalKeeper_Script>();
    keeper_->Name = "Keeper";
    keeper_->centro_campo = centre_;
    keeper_->sphere = sphere_;
    keeper_->hand_bone = &hand.transform();
    // Looks up the capsule that AddKinematicCapsule has just added, so this line must stay after
    // that call.
    keeper_->capsuleCollider = k.GetComponent<CapsuleCollider>();

    // Dive volumes in front of the goal, as in the match: left is the keeper's
    // left, +x at this end.
    const float hw = P.goalHalfWidth + t::kDiveVolumeExtraWidth;
    // The boxes run from kDiveVolumeDepth in front of the goal line to kNetClearance short of it.
    // Taking the clearance off the depth and then shifting the middle by it keeps the far edge
    // where the full depth would put it.
    const float depth = t::kDiveVolumeDepth - t::kNetClearance;
    const float z = L - t::kNetClearance - depth * 0.5f;
    // Two bits of `i` give the four corners: 0 is high left, 1 high right, 2 low left and 3 low
    // right. The tag carries the side and the script type carries the height, so both have to
    // agree with the box's position.
    for (int i = 0; i < 4; ++i) {
      const bool left = i % 2 == 0, low = i >= 2;
      const float y0 = low ? 0.0f : t::kDiveLowTop, y1 = low ? t::kDiveLowTop : t::kDiveHighTop;
      GameObject& v = scene_.CreateObject("Dive" + std::to_string(i), left ? tags::kJumpLeft : tags::kJumpRight);
      // Each box is `hw` wide and centred at half of that, so the two sides meet at x 0 and reach
      // out to `hw`. In the same way the low boxes end at kDiveLowTop, where the high ones begin,
      // leaving no gap between them.
      v.transform().SetPosition({(left ? 1.0f : -1.0f) * hw * 0.5f, (y0 + y1) * 0.5f, z});
      auto& box = v.AddComponent<BoxCollider>();
      box.size = {hw, y1 - y0, depth};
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
    // Raised by half of its 0.7 height, so the cone stands on the ground. The solid box has the
    // same extents as the drawn cylinder.
    cone.transform().SetPosition(at + Vec3(0.0f, 0.35f, 0.0f));
    cone.AddComponent<BoxCollider>().size = {0.3f, 0.7f, 0.3f};
    auto& look = cone.AddComponent<MeshRenderer>();
    look.mesh = MakeCylinder(0.15f, 0.7f, 10);
    look.material = MakeMaterial(kConeColour);
  }

  // The cones stand 0.2 outside the half-width. A cone reaches 0.15 to each side, so the free
  // opening is 0.05 wider than the rule on either side: for a gate at x -3 with half-width 2 the
  // cones are at -5.2 and -0.8, with inner faces at -5.05 and -0.95.
  void BuildGate(Vec3 centre, float halfWidth) {
    Cone(centre + Vec3(-halfWidth - 0.2f, 0.0f, 0.0f));
    Cone(centre + Vec3(halfWidth + 0.2f, 0.0f, 0.0f));
  }

  // Training mannequins, low enough for a clean strike to clear.
  void BuildWall() {
    const Vec3 goal{0.0f, 0.0f, P.halfLength};
    // The spot must not be the goal centre itself, or there would be no direction to normalise.
    // Both points lie at height 0, so the direction is level and `across`, made by swapping its x
    // and z and negating one, has length 1 too.
    const Vec3 toGoal = SafeNormalize(goal - spec_.start);
    const Vec3 across{toGoal.z, 0.0f, -toGoal.x};
    const Vec3 mid = spec_.start + toGoal * spec_.wallDistance;
    for (int i = 0; i < spec_.wall; ++i) {
      // Centres the row on the line to the goal whatever the count: three mannequins stand at
      // -0.75, 0 and 0.75, four at -1.125, -0.375, 0.375 and 1.125. They are 0.6 wide, which
      // leaves gaps of 0.15 between neighbours.
      const float offset = (static_cast<float>(i) - (spec_.wall - 1) * 0.5f) * 0.75f;
      GameObject& m = scene_.CreateObject("WallMannequin" + std::to_string(i));
      m.transform().SetPosition(mid + across * offset + Vec3(0.0f, kWallHeight * 0.5f, 0.0f));
      // Turns the row to face the kicker, so its wide side blocks the shot for kicks from an angle
      // as well.
      m.transform().SetRotation(LookRotation(-toGoal));
      m.AddComponent<BoxCollider>().size = {0.6f, kWallHeight, 0.3f};
      auto& look = m.AddComponent<MeshRenderer>();
      look.mesh = MakeBox({0.6f, kWallHeight, 0.3f});
      look.material = MakeMaterial({0.85f, 0.2f, 0.15f, 1.0f});
    }
  }

  // The key floats at height 1, while its trigger is far larger than the drawn box: 1.6 square and
  // 2.0 high. A player only has to pass close by, and the ball is not blocked, since a trigger
  // stops nothing.
  void BuildKey(Vec3 at, int i) {
    GameObject& key = scene_.CreateObject("Key" + std::to_string(i));
    key.transform().SetPosition(at + Vec3(0.0f, 1.0f, 0.0f));
    auto& box = key.AddComponent<BoxCollider>();
    box.size = {1.6f, 2.0f, 1.6f};
    box.isTrigger = true;
    key.AddComponent<KeyTriggerWithPlayer>();
    auto& look = key.AddComponent<MeshRenderer>();
    look.mesh = MakeBox({0.5f, 0.25f, 0.12f});
    look.material = MakeMaterial(kKeyColour);
  }

  // ------------------------------------------------ the panels

  void BuildUi() {
    // The manager is created before the panels, because each of them stores its objects in the
    // manager's fields and its buttons call the manager's methods.
    Transform& root = Canvas(scene_, "LevelUI", 0, Vec4(0.0f));
    Transform* r = &root;
    GameObject& managerObject = scene_.CreateObject("GameManager");
    auto& gm = managerObject.AddComponent<Game_Manager_Tarvo>();
    managerObject.AddComponent<LevelPauseKey>().manager = &gm;
    gm_ = &gm;
    // Callbacks copy this pointer instead of capturing the reference or the builder. The manager
    // is a component in the scene, as the buttons are.
    Game_Manager_Tarvo* g = &gm;
    AssetStore& assets = rt_.assets();

    auto& click = scene_.CreateObject("ClickSound").AddComponent<AudioSource>();
    click.clip = GameSoundClip(assets, GameSound::Click);
    auto& music = scene_.CreateObject("LevelMusic").AddComponent<AudioSource>();
    // The music starts by itself when the scene wakes, at half volume. The manager gets both
    // sources, so the sound and music switches in the settings panel can go through it.
    music.clip = GameSoundClip(assets, GameSound::MenuMusic);
    music.loop = true;
    music.volume = 0.5f;
    music.playOnAwake = true;
    gm.Click_sounds_Tarvo = &click;
    gm.Bg_Sounds_Tarvo = &music;
    music.gameObject().AddComponent<QuietFootballMusic>();

    BuildHud(gm, r);
    BuildPrePlay(gm, r);

    // Pause and the in-level settings.
    GameObject& pause = Panel(scene_, "PausePanel", r, "Paused", 520, 400);
    gm.Level_Pause_dilogue_Tarvo = &pause;
    Transform* pp = &pause.transform();
    BackButton(ButtonAt(scene_, "PauseResume", pp, 640, 330, 280, 64, "Resume", [g] { g->Puase_dialogue_oFF(); }));
    ButtonAt(scene_, "PauseRetry", pp, 640, 410, 280, 64, "Retry", [g] { g->Retry_btn(); });
    ButtonAt(scene_, "PauseMenu", pp, 640, 490, 280, 64, "Challenges menu", [g] { g->Back_MainMenu_Btn(); });

    GameObject& settings = Panel(scene_, "SettingsPanel", r, "Settings", 620, 480);
    gm.Setting_pan_Tarvo = &settings;
    Transform* sp = &settings.transform();
    ButtonAt(scene_, "SoundOn", sp, 510, 250, 240, 56, "Sound on", [g] { g->Sound_On(); });
    ButtonAt(scene_, "SoundOff", sp, 770, 250, 240, 56, "Sound off", [g] { g->Sound_OFF(); });
    ButtonAt(scene_, "MusicOn", sp, 510, 320, 240, 56, "Music on", [g] { g->Music_On(); });
    ButtonAt(scene_, "MusicOff", sp, 770, 320, 240, 56, "Music off", [g] { g->Music_OFF(); });
    ButtonAt(scene_, "SettingsPrivacy", sp, 430, 400, 190, 56, "Privacy", [g] { g->pp_Btn_btn(); });
    ButtonAt(scene_, "SettingsRate", sp, 640, 400, 190, 56, "Rate us", [g] { g->RateUs_Button_Simple(); });
    ButtonAt(scene_, "SettingsMore", sp, 850, 400, 190, 56, "More games", [g] { g->MOreGames_Button(); });
    // The share script sits on the settings panel, but its message hangs from the canvas root, so
    // that the text does not depend on that panel being open.
    auto& share = settings.AddComponent<Andriod_Sharing_Tarvo>();
    Andriod_Sharing_Tarvo* sh = &share;
    ButtonAt(scene_, "SettingsShare", sp, 520, 480, 220, 56, "Share", [sh] { sh->OnAndroid_TextSharing_Click(); });
    BackButton(ButtonAt(scene_, "SettingsClose", sp, 760, 480, 220, 56, "Close", [g] { g->settingtogameplaypanel(); }));
    GameObject& copied = ImageAt(scene_, "SharedMessage", r, 640, 640, 620, 50, kDim).gameObject();
    copied.GetComponent<UiRect>()->sortOrder = 60;
    ui::MakeText(scene_, "SharedMessageText", &copied.transform(), {0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f},
                 {0.0f, 0.0f}, "Invitation copied: paste it to a friend", 24.0f);
    // Hidden until the share script shows it through `copiedMessage`, the handle assigned next.
    copied.SetActive(false);
    share.copiedMessage = &copied;

    BuildComplete(gm, r);
    BuildGift(gm, r);
    BuildKeyReward(gm, r);

    GameObject& fail = Panel(scene_, "FailPanel", r, "Level failed", 560, 360);
    gm.Level_Fail_dilogue_Tarvo = &fail;
    // Left empty here; the referee receives this text in BuildReferee and can state the reason
    // when a level is lost.
    failReason_ = &TextAt(scene_, "FailReason", &fail.transform(), 640, 320, 500, 40, "", 28.0f);
    ButtonAt(scene_, levelui::kRetry, &fail.transform(), 520, 430, 200, 64, "Retry", [g] { g->Retry_btn(); });
    ButtonAt(scene_, levelui::kMenu, &fail.transform(), 760, 430, 200, 64, "Menu", [g] { g->Back_MainMenu_Btn(); });

    BuildRateUs(gm, r);

    GameObject& cont = Panel(scene_, "ContinuePanel", r, "Another go?", 560, 340);
    gm.WatchVideoToContinewPanel = &cont;
    // Both continue buttons start with an empty callback, as they have to call the LevelChallenge,
    // which does not exist yet. BuildReferee fills them in, which is why they are kept in fields.
    continueVideo_ = &ButtonAt(scene_, levelui::kContinueVideo, &cont.transform(), 640, 350, 420, 64,
                               "Watch a video to continue", {});
    continueNo_ = &ButtonAt(scene_, levelui::kContinueNo, &cont.transform(), 640, 440, 260, 56, "No thanks", {});

    gm.Loading_GamePlay_dilogue_Tarvo = &LoadingCover(scene_, r);
  }

  // One line along the top: caption, coins, keys, time and the task; the
  // pause, settings and retry buttons and the pass and shoot buttons.
  void BuildHud(Game_Manager_Tarvo& gm, Transform* root) {
    Game_Manager_Tarvo* g = &gm;
    // The HUD is placed by anchors and offsets instead of the fixed coordinates used in the
    // panels: anchor 0,0 is the top left, 1,1 the bottom right. Negative offsets from the right or
    // bottom edge keep the buttons in their corners when the screen has another shape.
    GameObject& hud = ui::MakeUi(scene_, "Hud", root, {0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    // Starts hidden, since the pre-play panel comes first; the manager holds the handle to show
    // it.
    hud.SetActive(false);
    gm.GamePlay_dilogue_Tarvo = &hud;
    Transform* h = &hud.transform();
    GameObject& bar = ui::MakeImage(scene_, "HudBar", h, {0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 56.0f}, kDim)
                          .gameObject();
    Transform* b = &bar.transform();
    const Vec2 tl{0.0f, 0.0f};
    gm.current_Levl_Text_Tarvo =
        &ui::MakeText(scene_, "HudCaption", b, tl, tl, {16, 8}, {186, 48}, "", 28.0f, TextAlign::Left, true);
    ui::MakeImage(scene_, "HudCoinIcon", b, tl, tl, {196, 16}, {220, 40}, kGold);
    gm.TotalCash_GamePLay_Tarvo =
        &ui::MakeText(scene_, "HudCoins", b, tl, tl, {226, 8}, {320, 48}, "0", 28.0f, TextAlign::Left, true);
    GameObject& keys = ui::MakeUi(scene_, "HudKeys", b, tl, tl, {330, 12}, {430, 44});
    auto& keyAnim = keys.AddComponent<Animation>();
    keyAnim.AddClip("ShowKeys", 0.6f);
    gm.key_Bar_Gameplay_Tarvo = &keys;
    // Lights the icons for keys saved from earlier levels: with two held, icons 0 and 1 are on and
    // 2 shows its grey slot. A count above three simply lights all three.
    const int held = rt_.prefs().GetInt(prefkeys::kTotalKeys);
    for (int i = 0; i < 3; ++i) {
      ui::MakeImage(scene_, "HudKeySlot" + std::to_string(i), &keys.transform(), tl, tl, {i * 34.0f, 0.0f},
                    {i * 34.0f + 28.0f, 32.0f}, {0.3f, 0.3f, 0.3f, 0.8f});
      GameObject& icon = ui::MakeImage(scene_, "HudKey" + std::to_string(i), &keys.transform(), tl, tl,
                                       {i * 34.0f, 0.0f}, {i * 34.0f + 28.0f, 32.0f}, kKeyColour)
                             .gameObject();
      icon.SetActive(i < held);
      // Added in slot order, so an index in this list is also the position on the bar.
      gm.allActiveKeys.push_back(&icon);
    }
    timeText_ = &ui::MakeText(scene_, "HudTime", b, tl, tl, {440, 8}, {530, 48}, "", 30.0f, TextAlign::Center, true);
    // Anchored to both edges, so it takes what is left of the bar: it starts 540 from the left,
    // after the time, and ends 16 before the right edge.
    taskText_ = &ui::MakeText(scene_, "HudTask", b, {0.0f, 0.0f}, {1.0f, 0.0f}, {540, 8}, {-16, 48}, "", 24.0f,
                              TextAlign::Left);
    // The buttons sit under the line, at the right.
    const Vec2 tr{1.0f, 0.0f};
    HudButton(ui::MakeButton(scene_, "HudRetry", h, tr, tr, {-400, 64}, {-280, 108}, "Retry")).onClick = [g] {
      g->Retry_gameplay_btn();
    };
    HudButton(ui::MakeButton(scene_, "HudSettings", h, tr, tr, {-270, 64}, {-140, 108}, "Settings")).onClick = [g] {
      g->Setting_Btn();
    };
    HudButton(ui::MakeButton(scene_, "HudPause", h, tr, tr, {-130, 64}, {-10, 108}, "Pause")).onClick = [g] {
      g->Puase_dialogue_On();
    };
    auto& buttons = hud.AddComponent<Buttons>();
    // The pass and shoot script works on the ball's object, so BuildBall has to come before the
    // panels.
    buttons.sphere = &sphere_->gameObject();
    const Vec2 br{1.0f, 1.0f};
    Buttons* bt = &buttons;
    HudButton(ui::MakeButton(scene_, "PassButton", h, br, br, {-270, -140}, {-150, -20}, "Pass")).onClick = [bt] {
      bt->Pass();
    };
    HudButton(ui::MakeButton(scene_, "ShootButton", h, br, br, {-140, -140}, {-20, -20}, "Shoot")).onClick = [bt] {
      bt->Shoot();
    };
  }

  // The first panel of a level: number, task and time, with the button that starts play. The index
  // counts from 0 and the title from 1, hence the + 1.
  void BuildPrePlay(Game_Manager_Tarvo& gm, Transform* root) {
    Game_Manager_Tarvo* g = &gm;
    GameObject& pre = Panel(scene_, "PrePlayPanel", root, "Level " + std::to_string(index_ + 1), 640, 380);
    gm.GamePlay_Menu_dilogue_Tarvo = &pre;
    Transform* p = &pre.transform();
    TextAt(scene_, "PrePlayTask", p, 640, 290, 600, 44, spec_.rules.goalText, 30.0f);
    char limit[64];
    // The cast drops any fraction, so a limit of 12.5 would read as 12 seconds.
    std::snprintf(limit, sizeof limit, "Time: %d seconds", static_cast<int>(spec_.rules.timeLimit));
    TextAt(scene_, "PrePlayTime", p, 640, 340, 600, 36, limit, 26.0f);
    ButtonAt(scene_, levelui::kTapToPlay, p, 640, 440, 320, 76, "Tap to play", [g] { g->Tap_Play_btn(); });
  }

  void BuildComplete(Game_Manager_Tarvo& gm, Transform* root) {
    Game_Manager_Tarvo* g = &gm;
    GameObject& done = Panel(scene_, "CompletePanel", root, "Level complete!", 640, 460);
    gm.Level_Complete_dilogue_Tarvo = &done;
    Transform* d = &done.transform();
    TextAt(scene_, "CompleteRewardLabel", d, 560, 250, 200, 44, "Reward", 30.0f, TextAlign::Right);
    gm.RandomCash_text_Tarvo = &TextAt(scene_, "CompleteReward", d, 720, 250, 140, 44, "", 36.0f, TextAlign::Left, true);
    TextAt(scene_, "CompleteBalanceLabel", d, 560, 305, 200, 40, "Coins", 28.0f, TextAlign::Right);
    gm.Total_Cash_Txt_Complete_Tarvo =
        &TextAt(scene_, "CompleteBalance", d, 720, 305, 140, 40, "", 30.0f, TextAlign::Left, true);
    Button& triple = ButtonAt(scene_, levelui::kTripleReward, d, 640, 380, 360, 60, "x3", {});
    // The coins are not granted by the click but in the callback, which passes the video's result
    // on to the manager.
    triple.onClick = [g] { shell::WatchVideoFor(*g, [g](int result) { g->videoRewardLC(result); }); };
    // Fetches the label that ButtonAt made inside the button, so the manager can write the amount
    // into it. The same is done for the collect button, whose label starts out empty.
    gm.LC_3XCoinText = triple.gameObject().GetComponentInChildren<Text>();
    tripleOffer_ = &triple.gameObject();
    Button& collect = ButtonAt(scene_, levelui::kCollect, d, 640, 460, 300, 60, "", [g] { g->AddSimple_LC_Coins(); });
    gm.LC_SimpleCoinText = collect.gameObject().GetComponentInChildren<Text>();
    // The plain collect button starts hidden and is given to the manager, which can bring it up
    // later.
    collect.gameObject().SetActive(false);
    gm.LC_simpleCoinButton = &collect.gameObject();
    gm.lc_simpleCoin_LC_Anim = &CoinBurst(scene_, "SimpleCoinBurst", d, 640, 460, 80, 150);
    gm.lc_3X_Coin_Anim = &CoinBurst(scene_, "TripleCoinBurst", d, 640, 380, 80, 75);
  }

  void BuildGift(Game_Manager_Tarvo& gm, Transform* root) {
    Game_Manager_Tarvo* g = &gm;
    GameObject& box = Panel(scene_, "GiftBoxPanel", root, "Gift box", 560, 460);
    gm.giftboxpanel = &box;
    Transform* b = &box.transform();
    GameObject& frame = ImageAt(scene_, "GiftFrame", b, 640, 290, 150, 150, {0.25f, 0.12f, 0.3f, 1.0f}).gameObject();
    Image& fill = ui::MakeImage(scene_, "GiftFill", &frame.transform(), {0.0f, 0.0f}, {1.0f, 1.0f}, {8, 8}, {-8, -8},
                                {0.85f, 0.3f, 0.85f, 1.0f});
    fill.fill = FillMethod::Vertical;
    // Shows the progress saved so far before the manager touches it. One step is a fifth, so a
    // stored 3 gives 0.6, and 5 fills the picture.
    fill.fillAmount = 0.2f * static_cast<float>(rt_.prefs().GetInt(prefkeys::kGiftFill));
    gm.giftImage = &fill;
    gm.fillGiftText = &TextAt(scene_, "GiftPercent", b, 640, 395, 200, 40, "", 32.0f, TextAlign::Center, true);
    TextAt(scene_, "GiftHint", b, 640, 430, 520, 30, "Five levels fill the gift: 1000 coins", 22.0f);
    Button& boost = ButtonAt(scene_, levelui::kGiftBoost, b, 520, 495, 220, 56, "Boost (video)", {});
    boost.onClick = [g] { shell::WatchVideoFor(*g, [g](int result) { g->videoRewardGiftBox(result); }); };
    // Remembered so that BuildReferee can hide the boost when no video is ready.
    giftOffer_ = &boost.gameObject();
    ButtonAt(scene_, levelui::kGiftNext, b, 760, 495, 220, 56, "Next", [g] { g->Next_Level_btn(); });

    GameObject& opened = Panel(scene_, "GiftOpenedPanel", root, "Gift opened!", 500, 340, 20);
    gm.LC_Gift_dilogue_Tarvo = &opened;
    Transform* o = &opened.transform();
    TextAt(scene_, "GiftPrize", o, 640, 300, 400, 50, "1000 coins", 40.0f, TextAlign::Center, true);
    TextAt(scene_, "GiftBalanceLabel", o, 570, 350, 140, 36, "Coins", 26.0f, TextAlign::Right);
    gm.totalCash_giftPanel_Tarvo = &TextAt(scene_, "GiftBalance", o, 700, 350, 140, 36, "", 26.0f, TextAlign::Left);
    ButtonAt(scene_, levelui::kClaim, o, 640, 430, 240, 60, "Claim", [g] { g->ClaimGiftCoins(1); });
    gm.lc_GiftCoin_Anim = &CoinBurst(scene_, "GiftCoinBurst", o, 640, 430, 0, 130, 10);
  }

  // Three key icons and three boxes to open. The box and its coin burst are pushed in the same
  // pass of the loop, so the number handed to OpenBoxToGetReward fits both lists; keep them in
  // step when changing the count.
  void BuildKeyReward(Game_Manager_Tarvo& gm, Transform* root) {
    GameObject& panel = Panel(scene_, "KeyRewardPanel", root, "Key boxes", 760, 480, 30);
    gm.LC_KeyReward_dialogue_Tarvo = &panel;
    Transform* p = &panel.transform();
    auto& reward = panel.AddComponent<RewardWIthKeys>();
    RewardWIthKeys* rw = &reward;
    for (int i = 0; i < 3; ++i)
      reward.keys.push_back(&ImageAt(scene_, "KeyIcon" + std::to_string(i), p, 590 + i * 50.0f, 230, 36, 36, kKeyColour)
                                 .gameObject());
    for (int i = 0; i < 3; ++i) {
      const float cx = 440 + i * 200.0f;
      Button& box = ButtonAt(scene_, levelui::kKeyBoxPrefix + std::to_string(i), p, cx, 340, 150, 130, "",
                             [rw, i] { rw->OpenBoxToGetReward(i); });
      // Children: 0 the label (left empty), 1 "Text" with the reward, 2 the lid.
      Transform* bt = &box.transform();
      // ButtonAt has already made child 0, so the order of the next two calls is what gives the
      // reward text index 1 and the lid index 2. A further child belongs after the lid. The "?"
      // hangs from the lid itself and disappears with it.
      ui::MakeText(scene_, "Text", bt, {0.0f, 0.0f}, {1.0f, 1.0f}, {0, 0}, {0, 0}, "", 40.0f, TextAlign::Center, true);
      GameObject& lid = ui::MakeImage(scene_, "Lid", bt, {0.0f, 0.0f}, {1.0f, 1.0f}, {6, 6}, {-6, -6},
                                      {0.55f, 0.35f, 0.15f, 1.0f})
                            .gameObject();
      ui::MakeText(scene_, "LidMark", &lid.transform(), {0.0f, 0.0f}, {1.0f, 1.0f}, {0, 0}, {0, 0}, "?", 48.0f,
                   TextAlign::Center, true);
      reward.allBoxes.push_back(&box.gameObject());
      reward.allCoinAnimations.push_back(&CoinBurst(scene_, "BoxCoinBurst" + std::to_string(i), p, cx, 340, 0, 60, 6));
    }
    reward.totalCashText = &TextAt(scene_, "KeyRewardCoins", p, 640, 430, 300, 36, "", 28.0f);
    Button& refill = ButtonAt(scene_, levelui::kKeysRefill, p, 520, 490, 240, 56, "3 more keys (video)", {});
    refill.onClick = [rw] { shell::WatchVideoFor(*rw, [rw](int) { rw->VideoReward(); }); };
    reward.rewardVideoBtn = &refill.gameObject();
    // The callback copies a pointer to the panel, as the local reference is gone by the time the
    // button is pressed.
    GameObject* panelObject = &panel;
    reward.continueBtn =
        &ButtonAt(scene_, levelui::kKeysContinue, p, 770, 490, 200, 56, "Continue", [panelObject] {
          SetShown(panelObject, false);
        }).gameObject();
    keyRefill_ = &refill.gameObject();
    keyReward_ = &reward;
  }

  void BuildRateUs(Game_Manager_Tarvo& gm, Transform* root) {
    Game_Manager_Tarvo* g = &gm;
    GameObject& rate = Panel(scene_, "RateUsPanel", root, "Enjoying the challenges?", 640, 400);
    gm.Rate_Us_dilogue_Tarvo = &rate;
    Transform* p = &rate.transform();
    auto& stars = rate.AddComponent<Rateus_Code_Tarvo>();
    Rateus_Code_Tarvo* s = &stars;
    // Pairs the five separate star fields with the five separate methods, so that one loop can
    // make the stars. Both arrays have to stay in the same order: entry 2 is Star3 and Star_Three.
    GameObject** lit[] = {&stars.Star1, &stars.Star2, &stars.Star3, &stars.Star4, &stars.Star5};
    void (Rateus_Code_Tarvo::*ops[])() = {&Rateus_Code_Tarvo::Star_one, &Rateus_Code_Tarvo::Star_Two,
                                          &Rateus_Code_Tarvo::Star_Three, &Rateus_Code_Tarvo::Star_Four,
                                          &Rateus_Code_Tarvo::Star_Five};
    for (int i = 0; i < 5; ++i) {
      // A copy per star: the callback must keep the method of its own star after the loop has
      // moved on.
      auto op = ops[i];
      Button& star = ButtonAt(scene_, levelui::kStarPrefix + std::to_string(i + 1), p, 440 + i * 100.0f, 290, 80, 80,
                              "", [s, op] { (s->*op)(); });
      star.GetComponent<Image>()->color = {0.3f, 0.3f, 0.3f, 1.0f};
      // The lit picture lies over the grey star, leaving a border of 6, and starts hidden. Its
      // address goes into the matching star field, so the rating script can switch it on.
      GameObject& on = ui::MakeImage(scene_, "StarLit", &star.transform(), {0.0f, 0.0f}, {1.0f, 1.0f}, {6, 6},
                                     {-6, -6}, kGold)
                           .gameObject();
      on.SetActive(false);
      *lit[i] = &on;
    }
    stars.Rate_Us = &ButtonAt(scene_, levelui::kRate, p, 520, 420, 220, 60, "Rate us", [g] { g->RateusButton(); })
                         .gameObject();
    stars.Later = &ButtonAt(scene_, levelui::kLater, p, 760, 420, 220, 60, "Later", [g] { g->Later_Button(); })
                       .gameObject();
    stars.Thanks = &ButtonAt(scene_, levelui::kThanks, p, 640, 420, 260, 60, "Thanks!", [g] { g->Thanks_Button(); })
                        .gameObject();
    // Rate and Later stand side by side while Thanks takes the middle, overlapping both, so they
    // are not meant to be seen together. They begin hidden and the rating script holds a handle to
    // each.
    for (GameObject* o : {stars.Rate_Us, stars.Later, stars.Thanks}) o->SetActive(false);
  }

  // ------------------------------------------------ the referee

  void BuildReferee() {
    // Gathers what the earlier steps saved into the component that runs the challenge, then
    // finishes the parts of the panels that had to wait for it. The pitch measures are copied in
    // as well, so its limits match the goals built above.
    GameObject& o = scene_.CreateObject("Challenge");
    auto& c = o.AddComponent<LevelChallenge>();
    c.rules = spec_.rules;
    c.ball = sphere_;
    c.footballer = footballer_;
    c.attacker = attacker_;
    c.keeper = keeper_;
    c.match = match_;
    c.manager = gm_;
    c.timeText = timeText_;
    c.taskText = taskText_;
    c.failReasonText = failReason_;
    c.holdHome = holdHome_;
    c.halfLength = P.halfLength;
    c.halfWidth = P.halfWidth;
    c.goalHalfWidth = P.goalHalfWidth;
    c.goalHeight = P.goalHeight;
    // Offers behind a rewarded video are shown only where one can be shown.
    const bool videos = rt_.ads().RewardedVideoReady();
    // Runs once, while the scene is built: a video that becomes ready later does not bring these
    // buttons back in this level.
    for (GameObject* offer : {tripleOffer_, giftOffer_}) offer->SetActive(videos);
    if (!videos) {
      keyRefill_->SetActive(false);
      // Hiding the refill button is not enough, as the reward script could show it again through
      // its own pointer. Clearing that pointer takes the button out of its hands, so this has to
      // come after BuildKeyReward has set it.
      keyReward_->rewardVideoBtn = nullptr;
    }
    LevelChallenge* ch = &c;
    Game_Manager_Tarvo* g = gm_;
    // After the video the manager's panels are dealt with first and the challenge resumes second.
    // Both pointers are copied through the outer and inner callback, since the inner one runs when
    // this function has long returned.
    continueVideo_->onClick = [g, ch] {
      shell::WatchVideoFor(*g, [g, ch](int) {
        g->ContinueReward();
        ch->Continue();
      });
    };
    continueNo_->onClick = [ch] { ch->Decline(); };
  }

  // Height of the free-kick mannequins, used for collider, mesh and position alike, so that what
  // is seen is also what the ball hits.
  static constexpr float kWallHeight = 0.8f;

  Scene& scene_;
  Runtime& rt_;
  int index_;
  // This level's own copy of its entry; the build steps read positions and rules from it.
  LevelSpec spec_;
  Sphere* sphere_ = nullptr;
  InGameState_Script* match_ = nullptr;
  Transform* goalUser_ = nullptr;
  Transform* goalOpponent_ = nullptr;
  Transform* centre_ = nullptr;
  GameObject* footballer_ = nullptr;
  // Set only in WinTheBall levels, null in the rest.
  GameObject* attacker_ = nullptr;
  std::vector<Player_Script*> holdHome_;
  // Null when the spec asks for no keeper.
  GoalKeeper_Script* keeper_ = nullptr;
  Game_Manager_Tarvo* gm_ = nullptr;
  Text* timeText_ = nullptr;
  Text* taskText_ = nullptr;
  Text* failReason_ = nullptr;
  GameObject* tripleOffer_ = nullptr;
  GameObject* giftOffer_ = nullptr;
  // Kept apart from the reward script's own pointer, because BuildReferee has to hide the button
  // and clear that pointer.
  GameObject* keyRefill_ = nullptr;
  RewardWIthKeys* keyReward_ = nullptr;
  Button* continueVideo_ = nullptr;
  Button* continueNo_ = nullptr;
};

}  // namespace

// The list is built on the first call and once only, as a function-local static. The reference
// stays valid until the program ends, so callers may hold on to it.
const std::vector<LevelSpec>& Levels() {
  static const std::vector<LevelSpec> kLevels = MakeLevels();
  return kLevels;
}

// The name is the build index written as a number, not the level number the player sees.
// RegisterLevelScenes uses the same sum for the index it registers, so the two cannot drift apart.
std::string LevelSceneName(int levelIndex) { return std::to_string(levelIndex + kFirstLevelBuildIndex); }

// The builder lives for this one statement; what remains afterwards belongs to the scene.
void BuildLevelScene(Scene& scene, int levelIndex) { LevelBuilder(scene, levelIndex).Build(); }

// Registers recipes, not scenes: nothing is built until the registry runs a callback. Each
// callback captures its `i` by value, as the loop variable is gone by then.
void RegisterLevelScenes(SceneRegistry& registry) {
  for (int i = 0; i < kLevelCount; ++i) {
    const std::string name = LevelSceneName(i);
    // A name that is already taken is left alone, so a second call adds no duplicates and a scene
    // registered earlier under that name keeps its place.
    if (!registry.Find(name))
      registry.Add(name, i + kFirstLevelBuildIndex, [i](Scene& scene) { BuildLevelScene(scene, i); });
  }
}

}  // namespace kb::content
