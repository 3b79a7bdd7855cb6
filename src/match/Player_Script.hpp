#pragma once
// A field player: possession, stamina, the user's control, passes, shots,
// tackles, kick-offs and the computer's positioning, chasing and attacking.
#include <memory>
#include <vector>

#include "match/footballer.hpp"
#include "match/match_types.hpp"
#include "platform/assets.hpp"
#include "platform/component.hpp"
#include "platform/math.hpp"

namespace kb {

class GameObject;
class Transform;
class Sphere;
class MatchPhase;
class MatchClock;
class MatchPanels;
class Animation;
class CapsuleCollider;
class Rigidbody;

class Player_Script : public Footballer {
 public:
  static constexpr float STAMINA_DIVIDER = 64.0f;
  static constexpr float STAMINA_MIN = 0.5f;
  static constexpr float STAMINA_MAX = 1.0f;
  static constexpr float initialDisplacement = 20.0f;

  TypePlayer type = DEFENDER;  // set in the scene
  float Speed = 1.0f;          // set in the scene
  // Pointers into its own scene, set at build or on start: the scene frees
  // those objects only when it unloads, with this one (scene.hpp).
  MatchClock* gameMode = nullptr;
  MatchPanels* matchMenu = nullptr;  // found on start: its panels hide the bars
  Vec3 oldVelocityPlayer{0.0f};
  Sphere* sphere = nullptr;  // set in the scene
  std::vector<GameObject*> players;
  std::vector<GameObject*> oponents;
  Vec3 resetPosition{0.0f};    // kick-off position
  Vec3 initialPosition{0.0f};  // home position
  float inputSteer = 0.0f;
  Transform* goalPosition = nullptr;   // the goal this player attacks (scene)
  Transform* headTransform = nullptr;  // head bone (scene)
  float timeToBeSelectable = 1.0f;
  float maxDistanceFromPosition = 20.0f;
  float timeToRemove = 3.0f;
  float timeToPass = 1.0f;
  Transform* hand_bone = nullptr;  // scene
  MatchPhase* inGame = nullptr;  // scene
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

  // stamina / 64 limited to 0.5..1; scales every running speed.
  float StaminaFactor() const;
  // Sine of the bearing of `target` (positive: to the right). A target at the
  // player's own origin gives 0 (no turn). With `replaceBehind`, a target
  // exactly behind gives 10 (a sharp turn). Stores the value in inputSteer;
  // `local`, when given, receives the target in the player's local frame.
  float SteeringValue(const Vec3& target, bool replaceBehind, Vec3* local = nullptr);

 private:
  bool IsUserSide() const;
  bool IsOpponentSide() const;
  bool OwnsBall() const;
  Animation* anim() const;
  Rigidbody* ballBody() const;
  float dt() const;
  void Play(const char* clip);
  bool IsPlaying(const char* clip) const;
  void LookAtFlat(const Vec3& p);
  void FaceBall();
  void SteerTowards(const Vec3& target, float degreesPerUnit, bool replaceBehind);
  void MoveForward(float distance);
  void SetCapsuleEnabled(bool on);

  void Case_KickOffer();
  void Case_GoOrigin();
  void Case_Passing();
  void Case_Shooting();
  void Case_MoveAutomatic();
  void Case_OneStepBack();
  void Case_StoleBall();
  void Case_ChangeDirection();
  void Case_Tackle();
  GameObject* FindPassReceiver() const;
  // With a held shot: charge while shoot is held, strike on letting go.
  void ChargeShot();
  void StartShot(float charge);
  void DrawBar(const Texture* texture, float width, float height, float lift);

  // Set while this component keeps the capsule off for a turn-around, so it is
  // switched back on however the turn ends.
  bool capsuleOffForTurn_ = false;
  float shotHeld_ = 0.0f;        // seconds the shot has been charging (held shot)
  float shotSpeed_ = 30.0f;      // the next shot's speed along the ground
};

}  // namespace kb
