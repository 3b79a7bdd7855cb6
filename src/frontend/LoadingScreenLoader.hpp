#pragma once
// The scene loader with a loading screen: puts a full-screen "LoadingScreen"
// overlay into the objects that survive loads, loads the scene asynchronously
// and removes the overlay once the new scene is in.
#include <memory>
#include <string>

#include "platform/component.hpp"
#include "platform/runtime.hpp"

namespace kb {

class LoadingScreenLoader final : public SceneLoader {
 public:
  explicit LoadingScreenLoader(Runtime& runtime) : runtime_(runtime) {}
  void LoadScene(const std::string& name) override;

  // Creates the loader for `runtime` (kept for the rest of the process, one per
  // runtime) and makes it the runtime's scene loader.
  static LoadingScreenLoader& InstallOn(Runtime& runtime);

 private:
  // The runtime that owns this loader (SetSceneLoader) and outlives it.
  Runtime& runtime_;
};

// On the overlay: removes its object once the load it covers has finished.
class LoadingScreenOverlay : public Component {
 public:
  std::shared_ptr<AsyncOperation> operation;
  void Update() override;
};

inline constexpr const char* kLoadingScreenObject = "LoadingScreen";

}  // namespace kb
