#pragma once
// A free kick's aim: a line on the grass from the ball along where a shot
// struck now would go (the aim assist included), shown while the footballer
// stands over the ball before the strike. Its mesh is a child, hidden and
// shown; the component stays on a parent that is always active.
#include "platform/component.hpp"

namespace kb {

class GameObject;
class LevelChallenge;
class Sphere;

class AimLine : public Component {
 public:
  static constexpr float kLength = 12.0f;

  // --- set in the scene ---
  const LevelChallenge* challenge = nullptr;
  const Sphere* ball = nullptr;
  const GameObject* footballer = nullptr;
  GameObject* line = nullptr;  // a flat strip kLength long along its local +z, centred

  void LateUpdate() override;
};

}  // namespace kb
