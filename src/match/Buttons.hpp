#pragma once
// The on-screen pass and shoot buttons: they raise latches on the ball's Sphere
// and never lower them (the controlled player consumes them). While they are
// shown the match asks for the on-screen stick too.
#include "platform/component.hpp"

namespace kb {

class GameObject;

class Buttons : public Component {
 public:
  // Pointers into its own scene, set at build or on start: the scene frees
  // those objects only when it unloads, with this one (scene.hpp).
  GameObject* sphere = nullptr;  // scene: the ball's object

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Pass();   // handler of the pass button
  void Shoot();  // handler of the shoot button
};

}  // namespace kb
