#pragma once
// Asset paths the match and its presentation load kits and shields by; the
// content registers its art under the same paths.
#include <string>

namespace kb {

// "Textures/player_" + kit name + "_texture": a kit texture (clubs and nations).
inline std::string KitTexturePath(const std::string& kitName) { return "Textures/player_" + kitName + "_texture"; }
// "Textures/Shield_" + team name: a shield sprite.
inline std::string ShieldSpritePath(const std::string& teamName) { return "Textures/Shield_" + teamName; }

}  // namespace kb
