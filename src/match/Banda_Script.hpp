#pragma once
// A touchline: reports a throw-in where the ball went out, and sends back
// field players who run over it.
#include "platform/component.hpp"

namespace kb {

class Collider;
class Sphere;

class Banda_Script : public Component {
 public:
  Sphere* sphere = nullptr;  // the first Sphere in the scene, taken on start

  void Start() override;
  void OnTriggerEnter(Collider& other) override;
};

}  // namespace kb
