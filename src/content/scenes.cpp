/*
 * Fills a runtime with the shared kit, flag and team assets, then registers the match and the
 * other screens' scenes, and finally installs the loading screen loader on it.
 */
#include "content/scenes.hpp"

#include "content/kits.hpp"
#include "content/match_scene.hpp"
#include "content/screens_menu.hpp"
#include "content/screens_settings.hpp"
#include "content/screens_team_choice.hpp"
#include "content/shell_scenes.hpp"
#include "content/teams.hpp"
#include "frontend/LoadingScreenLoader.hpp"
#include "platform/runtime.hpp"

namespace kb::content {

void InstallGame(Runtime& runtime) {
  RegisterKitAssets(runtime.assets());
  NationalTeamFlags(runtime.assets());
  NationalTeamKits(runtime.assets());

  SceneRegistry& scenes = runtime.registry();
  // Skips the match scene if that name is already registered. The alias is added only along with
  // the scene it refers to.
  if (!scenes.Find(kMatchSceneName)) {
    scenes.Add(kMatchSceneName, kMatchBuildIndex, [](Scene& scene) { BuildMatchScene(scene); });
    scenes.AddAlias(kMatchSceneAlias, kMatchSceneName);
  }
  RegisterMenuScenes(scenes);
  RegisterTeamChoiceScenes(scenes);
  RegisterSettingsScenes(scenes);
  RegisterShellScenes(scenes);
  LoadingScreenLoader::InstallOn(runtime);
}

}  // namespace kb::content
