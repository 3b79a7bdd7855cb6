#pragma once
// "Press PASS to kick off": shown while the user's side waits to take a
// kick-off, a throw-in or a corner, naming the key or button of the device
// used last.
#include <string>

#include "platform/component.hpp"
#include "platform/input.hpp"

namespace kb {

class GameObject;
class GameUIManager;
class InGameState_Script;
class Text;

class KickOffPrompt : public Component {
 public:
  // The restarts the user's taker holds until Pass is pressed.
  enum class Restart { None, KickOff, ThrowIn, Corner };

  // --- set in the scene ---
  // Pointers into its own scene, set at build or on start: the scene frees
  // those objects only when it unloads, with this one (scene.hpp).
  GameObject* prompt = nullptr;  // shown and hidden; carries `text` or a parent of it
  Text* text = nullptr;

  // The line for a device: "Press PASS (Space) to kick off", ... .
  static std::string Line(InputDevice device);
  // The same for any restart: "Press PASS (A) to take the corner", ... .
  static std::string Line(InputDevice device, Restart restart);

  void Start() override;
  void Update() override;

 private:
  Restart Waiting() const;

  InGameState_Script* inGame_ = nullptr;
  GameUIManager* menu_ = nullptr;
};

}  // namespace kb
