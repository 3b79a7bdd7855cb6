#pragma once
// The builder behind BuildMatchScene, shared by the files that build each part
// of the match: match_scene_world.cpp (pitch, ball, cameras, touchlines and
// boards), match_scene_teams.cpp (keepers, players, kits),
// match_scene_ends.cpp (goals, dive volumes, boxes and goal lines),
// match_scene_panels.cpp (scoreboard, buttons and panels) and match_scene.cpp
// (the order of building and the state machine's wiring). Only those files
// include this header.
#include <memory>
#include <string>
#include <vector>

#include "content/match_tuning.hpp"
#include "content/pitch_layout.hpp"
#include "platform/math.hpp"

namespace kb {
class Banda_Script;
class Collider;
class Corner_Script;
class GameObject;
class GameUIManager;
class GoalKeeper_Script;
class Goal_Script;
class InGameState_Script;
class Material;
class MeshRenderer;
class Player_Script;
class Runtime;
class Scene;
class Sphere;
class Sprite;
class Texture;
class Transform;
}  // namespace kb

namespace kb::content::matchbuild {

namespace t = tuning;
inline constexpr const PitchLayout& P = kPitch;

// Signs of the two ends: the user's side defends z < 0 and attacks z > 0.
inline constexpr float kUserEnd = -1.0f;
inline constexpr float kOpponentEnd = 1.0f;

// A box volume; `trigger` volumes only report what enters them.
GameObject& MakeVolume(Scene& scene, const std::string& name, const char* tag, Vec3 centre, Vec3 size, bool trigger,
                       Transform* parent = nullptr);
// A static wall (posts, nets, boards): a box collider without a body.
GameObject& MakeWall(Scene& scene, const std::string& name, Vec3 centre, Vec3 size, float bounciness,
                     Transform* parent);
// An empty object that only marks a place (and a facing).
GameObject& MakeMarker(Scene& scene, const std::string& name, Vec3 position, float yawDeg = 0.0f,
                       Transform* parent = nullptr);

class MatchBuilder {
 public:
  explicit MatchBuilder(Scene& scene);

  void Build();

 private:
  // ------------------------------------------------ pitch, ball, cameras
  void BuildPitch();
  void BuildBall();
  void BuildCameras();
  void BuildTouchlines();
  // The judge that calls the ball out over the four lines, by where it is.
  void BuildLineJudge();
  void BuildBoards();
  void BuildWalls();
  // A wall collected for the players' walls as well as the ball's.
  GameObject& Wall(const std::string& name, Vec3 centre, Vec3 size, float bounciness);
  // A round bar of the goal frame along axis 0 (x) or 1 (y).
  GameObject& Bar(const std::string& name, Vec3 centre, int axis, float length);

  // ------------------------------------------------ people
  GoalKeeper_Script& BuildKeeper(float end);
  Player_Script& BuildPlayer(const t::PlayerSpot& spot, int index, bool home);
  void DressTeams(GameObject& ui);

  // ------------------------------------------------ one end of the pitch
  void BuildEnd(float end);
  void BuildGoalFrame(const std::string& side, float end);
  MeshRenderer& BuildNet(const std::string& side, float end, bool user);
  GameObject& BuildGoalParticles(const std::string& side, float end);
  void BuildGoalMouth(const std::string& side, float end, GoalKeeper_Script& keeper, MeshRenderer& net,
                      GameObject& particles);
  void BuildDiveVolumes(const std::string& side, float end, GoalKeeper_Script& keeper);
  void BuildPenaltyArea(const std::string& side, float end);
  void BuildGoalLine(const std::string& side, float end, bool user, GoalKeeper_Script& keeper);

  // ------------------------------------------------ the match UI
  void BuildUi();
  void BuildScoreboard(GameObject& ui, const std::vector<std::shared_ptr<Sprite>>& flags,
                       const std::vector<std::string>& names);
  void BuildPlayButtons(GameObject& ui);
  void BuildKickOffPrompt(GameObject& ui);
  GameObject& BuildPausePanel(GameUIManager& menu, Transform* root);
  GameObject& BuildHalfTimePanel(GameUIManager& menu, Transform* root,
                                 const std::vector<std::shared_ptr<Sprite>>& flags,
                                 const std::vector<std::string>& names);
  GameObject& BuildFullTimePanel(GameUIManager& menu, Transform* root,
                                 const std::vector<std::shared_ptr<Sprite>>& flags,
                                 const std::vector<std::string>& names);
  GameObject& BuildExtraTimeOffer(Transform* root);
  GameObject& BuildVideoNotice(Transform* root);
  GameObject& BuildGoalBanner(Transform* root);

  // ------------------------------------------------ wiring
  void WireStateMachine();

  // The scene being built and what was made in it: a MatchBuilder lives only
  // while the scene function runs.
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
  Banda_Script* touchlines_[2] = {nullptr, nullptr};  // at -x, +x
  Corner_Script* goalLines_[2] = {nullptr, nullptr};  // one script of each goal line, at -z, +z
  std::vector<Collider*> walls_;  // boards, nets and goal frames: solid for the players too
  GameObject* halfPanel_ = nullptr;
  GameObject* fullPanel_ = nullptr;
  GameObject* morePanel_ = nullptr;
  GameObject* videoPanel_ = nullptr;
};

}  // namespace kb::content::matchbuild
