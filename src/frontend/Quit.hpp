#pragma once
// The quit confirmation: yes quits the application, no goes back to the main menu.
#include "platform/component.hpp"
#include "platform/routine.hpp"

namespace kb {

class GameObject;

class Quit : public Component {
 public:
  // Pointers into its own scene, set at build or on start: the scene frees
  // those objects only when it unloads, with this one (scene.hpp).
  GameObject* loading = nullptr;

  void Start() override;
  void btnYes();
  void btnNo();
  Routine Wait_Main();
};

}  // namespace kb
