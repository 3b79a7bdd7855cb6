#pragma once
// Dresses both sides in their national team's kit on start, by
// "flag_player_no" and "flag_oplayer_no".
#include <memory>
#include <vector>

#include "platform/assets.hpp"
#include "platform/component.hpp"

namespace kb {

class GameObject;

class TeamUniform : public Component {
 public:
  // --- set in the scene ---
  std::vector<std::shared_ptr<Texture>> uniform;  // kit texture by national-team index
  std::vector<GameObject*> player;                 // body objects of the user's side
  std::vector<GameObject*> opponent;               // body objects of the opposing side

  int teamno = 0;  // the index being applied

  void Start() override;

 private:
  void Dress(const std::vector<GameObject*>& bodies);
};

// The renderer material of `body` (its figure's kit, else its mesh material),
// made the body's own copy first so that bodies sharing one material asset
// are changed one by one. Null when the body has no renderer.
std::shared_ptr<Material> OwnMaterial(GameObject& body);

}  // namespace kb
