/*
 * Forwards the front end's few requests to the content and simulation code, so that its callers
 * need none of their headers.
 */
#include "desktop/game_hooks.hpp"

#include "content/match_scene.hpp"
#include "content/scenes.hpp"
#include "sim/autopilot.hpp"

namespace kb::desktop {

void InstallContent(Runtime& runtime) { content::InstallGame(runtime); }

std::string FirstScene() { return content::kFirstSceneName; }

std::string MatchScene() { return content::kMatchSceneName; }

std::unique_ptr<InputSource> MakeAutopilot(std::uint64_t seed) { return std::make_unique<sim::Autopilot>(seed); }

}  // namespace kb::desktop
