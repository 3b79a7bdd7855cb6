/*
 * Turns the pause keys into calls on the manager, chosen by which of its panels is active.
 */
#include "shell/LevelPauseKey.hpp"

#include "platform/runtime.hpp"
#include "shell/Game_Manager_Tarvo.hpp"

namespace kb {

void LevelPauseKey::Update() {
  if (!manager) return;
  const InputState& in = runtime().input();
  const bool toggle = in.GetKeyDown(Key::P), pause = in.GetKeyDown(Key::Escape);
  if (!toggle && !pause) return;
  const auto shown = [](const GameObject* o) { return o && o->activeSelf(); };
  // Tested first, so with both panels active P closes the dialogue rather than opening it again.
  if (shown(manager->Level_Pause_dilogue_Tarvo)) {
    if (toggle) manager->Puase_dialogue_oFF();
  } else if (shown(manager->GamePlay_dilogue_Tarvo)) {
    manager->Puase_dialogue_On();
  }
}

}  // namespace kb
