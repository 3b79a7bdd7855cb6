#pragma once
// A field player: possession, stamina, the user's control, passes, shots,
// tackles, kick-offs and the computer's positioning, chasing and attacking.
#include <vector>

#include "match/match_types.hpp"
#include "platform/assets.hpp"
#include "platform/component.hpp"
#include "platform/math.hpp"

namespace kb {

class GameObject;
class Transform;
class Sphere;
class InGameState_Script;
class GameManager;

class Player_Script : public Component {
 public:
  static constexpr float STAMINA_DIVIDER = 64.0f;
  static constexpr float STAMINA_MIN = 0.5f;
  static constexpr float STAMINA_MAX = 1.0f;
  static constexpr float initialDisplacement = 20.0f;

  TypePlayer type = DEFENDER;  // set in the scene
  float Speed = 1.0f;          // set in the scene
  GameManager* gameMode = nullptr;
  Vec3 actualVelocityPlayer{0.0f};
  Vec3 oldVelocityPlayer{0.0f};
  Sphere* sphere = nullptr;  // set in the scene
  std::vector<GameObject*> players;
  std::vector<GameObject*> oponents;
  Vec3 resetPosition{0.0f};    // kick-off position
  Vec3 initialPosition{0.0f};  // home position
  float inputSteer = 0.0f;
  Transform* goalPosition = nullptr;   // the goal this player attacks (scene)
  Transform* headTransform = nullptr;  // head bone (scene)
  bool temporallyUnselectable = true;
  float timeToBeSelectable = 1.0f;
  float maxDistanceFromPosition = 20.0f;
  Player_State state = player_state::PREPARE_TO_KICK_OFF;
  float timeToRemove = 3.0f;
  float timeToPass = 1.0f;
  Transform* hand_bone = nullptr;  // scene
  InGameState_Script* inGame = nullptr;  // scene
  std::shared_ptr<Texture> barTexture;
  std::shared_ptr<Texture> barStaminaTexture;
  int barPosition = 0;
  Quat initialRotation = IdentityQuat();
  float stamina = 64.0f;

  void Awake() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void OnGUI() override;
  void OnCollisionStay(const Collision& collision) override;

  void Case_Controlling();
  void Case_Oponent_Attack();
  // True as soon as one object of `list` lies in front of this player.
  bool NoOneInFront(const std::vector<GameObject*>& list) const;
};

}  // namespace kb
