#pragma once
// The quit confirmation: yes quits the application, no goes back to the main menu.
#include "platform/component.hpp"
#include "platform/routine.hpp"

namespace kb {

class GameObject;

class Quit : public Component {
 public:
  GameObject* loading = nullptr;

  void Start() override;
  void btnYes();
  void btnNo();
  Routine Wait_Main();
};

}  // namespace kb
