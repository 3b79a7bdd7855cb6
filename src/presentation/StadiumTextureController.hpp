#pragma once
// Swaps the stadium's stand and crowd textures by the stored letter
// "Stadium": "a".."e" pick index 0..4; any other value changes nothing.
//
// No scene creates it: nothing in the game calls StadiumSelection or writes
// "Stadium", so a stadium carrying it would never change.
#include <memory>
#include <vector>

#include "platform/assets.hpp"
#include "platform/component.hpp"

namespace kb {

class StadiumTextureController : public Component {
 public:
  // --- set in the scene ---
  std::vector<std::shared_ptr<Texture>> StdTexture;  // stand textures, by index
  std::vector<std::shared_ptr<Texture>> CrdTexture;  // crowd textures, by index
  // The material slots of the stadium renderer: slot 0 takes the stand
  // texture, slot 2 the crowd texture, slot 1 is left alone.
  std::vector<std::shared_ptr<Material>> StadiumFloor;

  // Applies the stored choice once the scene is up.
  void Start() override { StadiumSelection(); }
  void StadiumSelection();
};

}  // namespace kb
