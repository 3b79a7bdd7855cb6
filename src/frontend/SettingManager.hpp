#pragma once
// The settings screen: match length, difficulty mode, sound and goal replays,
// each chosen on a carousel of pictures, then the match or back to the main
// menu.
#include <string>
#include <vector>

#include "platform/component.hpp"

namespace kb {

class GameObject;
class Runtime;
class Image;

class SettingManager : public Component {
 public:
  // The current choices, shared by every settings screen of the run (they
  // live in the runtime's session); reloaded on start.
  static int& no_times(Runtime& rt);    // "time"
  static int& no_mode(Runtime& rt);     // "mode"
  static int& no_speaker(Runtime& rt);  // "sound": 0 = on, 1 = off
  static int& no_replays(Runtime& rt);  // "GoalReplays": 0 = on, 1 = off

  // --- set in the scene ---
  // One picture per choice; only the current one is shown. Each list's length
  // bounds its index.
  // Pointers into its own scene, set at build or on start: the scene frees
  // those objects only when it unloads, with this one (scene.hpp).
  std::vector<Image*> spriteTime;
  std::vector<Image*> spriteMode;
  std::vector<Image*> spriteSound;
  std::vector<Image*> spriteReplays;
  // The frames the pictures sit in.
  Image* imageTime = nullptr;
  Image* imageMode = nullptr;
  Image* imageSound = nullptr;
  Image* imageReplays = nullptr;
  GameObject* loading = nullptr;  // overlay while the match is prepared

  void Start() override;

  // Arrows: "next" or "prev"; any other text steps nothing.
  void setTime(const std::string& direction);
  void setMode(const std::string& direction);
  void setSound(const std::string& direction);
  // The window's goal replays (shown during the wait after a goal), or not.
  void setReplays(const std::string& direction);
  void PlayGame();
  void Back();

 private:
  Routine Wait_Match();
};

}  // namespace kb
