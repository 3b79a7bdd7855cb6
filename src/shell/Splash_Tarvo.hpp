#pragma once
// The shell's splash, loaded over the shell menu the first time the menu
// opens in a run: a simulated loading percentage, then the scene named in
// `sceneToLoad` replaces everything loaded.
#include <string>

#include "platform/component.hpp"
#include "platform/routine.hpp"

namespace kb {

class Runtime;
class Text;

class Splash_Tarvo : public Component {
 public:
  static constexpr float kLoadMenuAfter = 2.8f;
  // False when the run starts; set by the first splash, never cleared (kept
  // in the runtime's session).
  static bool& isSplashLoaded(Runtime& rt);

  std::string sceneToLoad;
  // Pointers into its own scene, set at build or on start: the scene frees
  // those objects only when it unloads, with this one (scene.hpp).
  Text* loadingValuText = nullptr;

  void Start() override;
  void LoadMenu();

 private:
  Routine Percentages();
};

}  // namespace kb
