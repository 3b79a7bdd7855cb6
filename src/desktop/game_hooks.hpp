#pragma once
// What the front end needs from the game: its scenes and the autopilot.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/input.hpp"

namespace kb {
class Runtime;
}

namespace kb::desktop {

// Registers the game's scenes with the runtime.
void InstallContent(Runtime& runtime);
// The scene a fresh window opens: the loading splash, which leads through the
// menus to a match.
std::string FirstScene();
// The scene a screenshot or demo run opens when none is named: the match.
std::string MatchScene();
// An input source that plays the user's side.
std::unique_ptr<InputSource> MakeAutopilot(std::uint64_t seed);

}  // namespace kb::desktop
