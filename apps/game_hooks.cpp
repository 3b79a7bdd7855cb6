/*
 * Fills one GameHooks value with scene names, replay rules and small lambdas that forward to the
 * content and sim code, each working on the Runtime or the seed it is handed.
 */
#include "game_hooks.hpp"

#include "content/match_scene.hpp"
#include "content/scenes.hpp"
#include "content/shell_scenes.hpp"
#include "match/match_snapshot.hpp"
#include "platform/runtime.hpp"
#include "sim/match_panels.hpp"
#include "sim/replay_rules.hpp"
#include "sim/screen_shots.hpp"

namespace kb::apps {

desktop::GameHooks DesktopGame() {
  desktop::GameHooks game;
  game.install = [](Runtime& runtime) { content::InstallGame(runtime); };
  game.firstScene = content::kFirstSceneName;
  game.matchScene = content::kMatchSceneName;
  game.setUpDemoMatch = [](Runtime& runtime) { sim::SetUpDemoMatch(runtime.prefs()); };
  // The pilot has two owners: the Autoplay's first member and the callback's capture. It therefore
  // lives until both are gone, and the callback can use it after this lambda returns.
  game.makeAutoplay = [](std::uint64_t seed) {
    auto pilot = std::make_shared<sim::DemoPilot>(seed);
    return desktop::Autoplay{pilot, [pilot](Runtime& runtime) { pilot->AfterFrame(runtime); }};
  };
  game.setUpShot = [](Runtime& runtime, const std::string& shot, std::uint64_t seed) {
    return sim::SetUpShot(runtime, shot, seed);
  };
  game.replayRules = sim::GameReplayRules();
  game.menuScene = content::kShellExitScene;  // the football main menu
  game.debugLines = [](const Runtime& runtime) {
    // With no match to take a snapshot of, the result is an empty list.
    const std::optional<MatchSnapshot> match = TakeMatchSnapshot(runtime);
    return match ? SnapshotLines(*match) : std::vector<std::string>{};
  };
  return game;
}

}  // namespace kb::apps
