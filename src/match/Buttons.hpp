#pragma once
// The on-screen pass and shoot buttons: they raise latches on the ball's Sphere
// and never lower them (the controlled player consumes them).
#include "platform/component.hpp"

namespace kb {

class GameObject;

class Buttons : public Component {
 public:
  GameObject* sphere = nullptr;  // scene: the ball's object

  void Start() override;
  void Pass();   // handler of the pass button
  void Shoot();  // handler of the shoot button
};

}  // namespace kb
