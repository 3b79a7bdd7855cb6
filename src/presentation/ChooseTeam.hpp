#pragma once
// The shield picker of one side: while the pointer is held, the shield under
// it becomes the choice; holding on the object tagged "playbutton" stores the
// choice under `localOrVisit` and loads the match.
//
// No scene creates it: no screen or scene change of the game opens a shield
// picker (the menus choose national teams, and the match dresses the sides by
// them), so it and its ShieldMenu stay ready for a scene that adds one.
#include <memory>
#include <string>
#include <vector>

#include "platform/assets.hpp"
#include "platform/component.hpp"
#include "platform/math.hpp"

namespace kb {

class BoxCollider2D;
class Camera;
class ShieldMenu;

class ChooseTeam : public Component {
 public:
  // --- set in the scene ---
  std::shared_ptr<Material> normalMaterial;
  std::shared_ptr<Material> selectMaterial;
  // Pointers into its own scene, set at build or on start: the scene frees
  // those objects only when it unloads, with this one (scene.hpp).
  std::vector<ShieldMenu*> shields;
  std::string localOrVisit = "Local";  // the preference key written: "Local" or "Visit"

  std::string Selected;  // the current choice

  void Start() override;
  void Update() override;

  // What a held pointer does over the 2D collider `hit` (null: nothing).
  void Pick(BoxCollider2D* hit);

  // The x/y of the world point under the screen point `pointer` (pixels, y
  // down, as the input reports it): the point where the camera's ray through
  // it meets the plane z = 0, where the picker's colliders lie.
  static Vec2 PointerToWorld2D(const Camera& camera, Vec2 pointer, Vec2 screen);
};

}  // namespace kb
