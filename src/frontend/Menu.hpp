#pragma once
// The start screen: play, rate, more games and the music toggle. Its music is
// the audio source on the object tagged "BGS", switched by the toggle and
// remembered under "Sound" (1 = on).
#include "platform/component.hpp"
#include "platform/routine.hpp"

namespace kb {

class GameObject;
class Toggle;

class Menu : public Component {
 public:
  // Pointers into its own scene, set at build or on start: the scene frees
  // those objects only when it unloads, with this one (scene.hpp).
  GameObject* loading = nullptr;
  Toggle* btnSound = nullptr;

  void Start() override;

  void PlayGame();
  void Rate();
  void More();
  void Exit();  // quits the application
  void ToggleSound();

  Routine Game();
};

}  // namespace kb
