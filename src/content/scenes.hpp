#pragma once
// The game's scenes and assets, registered with a runtime.
namespace kb {
class Runtime;
}

namespace kb::content {

// Build indices. The progression shell keeps 0 ("Splash"), 1 ("MenuManger")
// and 2.. (its levels, index + 2); the football screens start after them.
inline constexpr int kFootballBuildIndexBase = 40;
inline constexpr int kMatchBuildIndex = kFootballBuildIndexBase;

// The scene the application opens with: the loading splash.
inline constexpr const char* kFirstSceneName = "Loading";

// Registers every scene of the game (and their alternative spellings) and the
// shared assets (kits, shields, flags, stadium textures).
void InstallGame(Runtime& runtime);

}  // namespace kb::content
