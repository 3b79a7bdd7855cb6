#pragma once
// The name panel: the player types a name and confirms it. Confirming an empty
// name shows the warning and stores nothing. No click sounds here.
#include <string>

#include "platform/component.hpp"

namespace kb {

class GameObject;
class InputField;

class SceneManagment : public Component {
 public:
  // Pointers into its own scene, set at build or on start: the scene frees
  // those objects only when it unloads, with this one (scene.hpp).
  InputField* InputText = nullptr;
  std::string NameText;              // the last accepted name
  GameObject* WarningText = nullptr;  // shown while the name is empty
  GameObject* User_Name = nullptr;    // the name panel
  GameObject* MainMenu = nullptr;     // shown once a name is accepted

  // Takes the typed text and marks the privacy policy as accepted ("PP").
  void NameInfo();
  // Stores the typed name under "Name" and moves on to the menu.
  void mainmenu();
  // The text changed as the player types: a warning about an empty name no
  // longer holds once there is something in the field.
  void NameTyped();
  // The link in the panel's note that a name accepts the privacy policy.
  void PrivacyPolicy();
};

}  // namespace kb
