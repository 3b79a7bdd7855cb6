#pragma once
// A goal mouth: credits a goal, runs the celebration and bulges the net
// around the ball.
#include <vector>

#include "platform/component.hpp"
#include "platform/math.hpp"

namespace kb {

class Collider;
class GameObject;
class InGameState_Script;
class MeshRenderer;
class Sphere;

class Goal_Script : public Component {
 public:
  // Pointers into its own scene, set at build or on start: the scene frees
  // those objects only when it unloads, with this one (scene.hpp).
  Sphere* sphere = nullptr;              // the first Sphere in the scene, taken on start
  GameObject* goalKeeper = nullptr;      // scene: the keeper guarding this goal
  InGameState_Script* ingame = nullptr;  // scene; the main camera's state machine is preferred
  MeshRenderer* red = nullptr;           // scene: the net (its mesh and its transform)
  std::vector<Vec3> arrayOriginalVertices;  // the net's vertices at start (net's local frame)
  GameObject* goalTexture = nullptr;     // scene: the goal banner
  GameObject* goalParticles = nullptr;   // scene: object with a ParticleSystem

  // Vertices closer than this (world distance) to the ball may bulge.
  static constexpr float kNetReach = 3.0f;
  static constexpr float kCelebrationSeconds = 5.0f;

  void Start() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerStay(Collider& other) override;

  Routine GoalTexture();

 private:
  InGameState_Script* match() const;
};

}  // namespace kb
