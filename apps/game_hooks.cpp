#include "game_hooks.hpp"

#include "content/match_scene.hpp"
#include "content/scenes.hpp"
#include "sim/autopilot.hpp"

namespace kb::apps {

desktop::GameHooks DesktopGame() {
  desktop::GameHooks game;
  game.install = [](Runtime& runtime) { content::InstallGame(runtime); };
  game.firstScene = content::kFirstSceneName;
  game.matchScene = content::kMatchSceneName;
  game.makeAutopilot = [](std::uint64_t seed) -> std::unique_ptr<InputSource> {
    return std::make_unique<sim::Autopilot>(seed);
  };
  return game;
}

}  // namespace kb::apps
