#pragma once
// The challenges' pictures, drawn in code in the match's flat, bright style:
// a star (lit or dark), a coin, a key, and a reward box shut or open. Each is
// drawn once per asset store and shared.
#include <memory>

#include "platform/assets.hpp"

namespace kb::content {

enum class ShellArt { StarLit, StarDark, Coin, Key, BoxShut, BoxOpen };

std::shared_ptr<Sprite> ShellSprite(AssetStore& assets, ShellArt art);

struct Character;
// Footballer `index` standing in his kit, skin, hair and boots (the shop's
// preview of the chosen one).
std::shared_ptr<Sprite> FootballerSprite(AssetStore& assets, const Character& c, int index);

}  // namespace kb::content
