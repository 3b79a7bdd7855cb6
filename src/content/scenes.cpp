#include "content/scenes.hpp"

#include "content/kits.hpp"
#include "content/match_scene.hpp"
#include "content/teams.hpp"
#include "platform/runtime.hpp"

namespace kb::content {

void InstallGame(Runtime& runtime) {
  RegisterKitAssets(runtime.assets());
  NationalTeamFlags(runtime.assets());
  NationalTeamKits(runtime.assets());

  SceneRegistry& scenes = runtime.registry();
  if (!scenes.Find(kMatchSceneName)) {
    scenes.Add(kMatchSceneName, kMatchBuildIndex, [](Scene& scene) { BuildMatchScene(scene); });
    scenes.AddAlias(kMatchSceneAlias, kMatchSceneName);
  }
}

}  // namespace kb::content
