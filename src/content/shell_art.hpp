#pragma once
// The challenges' pictures, drawn in code in the match's flat, bright style:
// a star (lit or dark), a coin, a key, and a reward box shut or open. Each is
// drawn once per asset store and shared.
#include <memory>

#include "platform/assets.hpp"

namespace kb::content {

enum class ShellArt { StarLit, StarDark, Coin, Key, BoxShut, BoxOpen };

std::shared_ptr<Sprite> ShellSprite(AssetStore& assets, ShellArt art);

}  // namespace kb::content
