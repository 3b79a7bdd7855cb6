#pragma once
// Screens set up for pictures (the README's screenshots): each opens its
// scene and plays it headless, pressing buttons as a player would, up to the
// moment the picture shows. The window then draws that moment as it is.
#include <cstdint>
#include <string>
#include <vector>

namespace kb {
class Runtime;
}

namespace kb::sim {

// "match", "half-time", "corner", "shop", "levels", "level", "complete", "key-boxes".
const std::vector<std::string>& ShotNames();
// Sets the screen up on a runtime with the game installed and a fresh store;
// false for a name outside ShotNames or a screen that did not come up.
bool SetUpShot(Runtime& rt, const std::string& name, std::uint64_t seed);

}  // namespace kb::sim
