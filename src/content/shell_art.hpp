#pragma once
// The challenges' pictures, drawn in code in the match's flat, bright style:
// a star (lit or dark), a coin, a key, a reward box shut or open, the gift
// (wrapped, or its dark outline that the wrapped one fills as levels are won)
// and a padlock; and the level HUD's button faces, a circular arrow (retry), a
// gear (settings) and two bars (pause). Each is drawn once per asset store and
// shared.
#include <memory>

#include "platform/assets.hpp"

namespace kb::content {

enum class ShellArt {
  StarLit,
  StarDark,
  Coin,
  Key,
  BoxShut,
  BoxOpen,
  GiftLit,
  GiftDark,
  Padlock,
  Retry,
  Gear,
  Pause,
  Close
};

std::shared_ptr<Sprite> ShellSprite(AssetStore& assets, ShellArt art);

}  // namespace kb::content
