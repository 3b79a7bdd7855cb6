/*
 * Covers an asynchronous scene load with an overlay built in code. The loader starts the load,
 * builds the overlay and hands it the shared operation; from then on the overlay polls that
 * operation on each update and destroys itself.
 */
#include "frontend/LoadingScreenLoader.hpp"

#include <utility>
#include <vector>

#include "presentation/ui_kit.hpp"
#include "platform/game_object.hpp"
#include "platform/scene.hpp"

namespace kb {

// A missing operation counts as finished, so an overlay without one goes at its first update.
void LoadingScreenOverlay::Update() {
  if (!operation || operation->isDone) runtime().Destroy(gameObject());
}

void LoadingScreenLoader::LoadScene(const std::string& name) {
  std::shared_ptr<AsyncOperation> op = runtime_.LoadSceneAsync(name);
  // An unknown scene is already "done" (and logged): nothing to cover.
  if (op->isDone) return;

  Scene* host = runtime_.activeScene();
  // The overlay needs a scene to be built in: the active one, else the last loaded, else a new
  // one.
  if (!host) {
    std::vector<Scene*> loaded = runtime_.loadedScenes();
    host = loaded.empty() ? &runtime_.CreateScene(kLoadingScreenObject) : loaded.back();
  }
  using ui::MakeImage;
  using ui::MakeText;
  using ui::MakeUi;
  GameObject& root = MakeUi(*host, kLoadingScreenObject, nullptr, {0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f});
  root.GetComponent<UiRect>()->sortOrder = 1000;  // above every screen
  root.AddComponent<Image>().color = {0.02f, 0.05f, 0.03f, 1.0f};
  MakeText(*host, "LoadingScreenTitle", &root.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {-400.0f, -90.0f},
           {400.0f, -10.0f}, "Kickabout", 64.0f, TextAlign::Center, true);
  MakeText(*host, "LoadingScreenText", &root.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {-400.0f, 10.0f},
           {400.0f, 60.0f}, "Loading...", 32.0f);
  root.AddComponent<LoadingScreenOverlay>().operation = std::move(op);
  // Without this the overlay would go with its host scene when that unloads.
  runtime_.DontDestroyOnLoad(root);
}

LoadingScreenLoader& LoadingScreenLoader::InstallOn(Runtime& runtime) {
  auto loader = std::make_unique<LoadingScreenLoader>(runtime);
  LoadingScreenLoader& ref = *loader;
  runtime.SetSceneLoader(std::move(loader));
  return ref;
}

}  // namespace kb
