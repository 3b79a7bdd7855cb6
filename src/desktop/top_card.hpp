#pragma once
// Where the window's own card at the top of the screen goes (the "REPLAY"
// label): top centre, where nothing the screen shows at its top is. On a
// narrow screen the scoreboard, the mini-map or a level's HUD bar reach the
// middle, so the card moves beside them to the right, or else under them;
// it keeps `gap` from each, as the HUD keeps from the screen's edges.
#include <vector>

#include "platform/ui.hpp"

namespace kb {
class GameObject;
}

namespace kb::desktop {

// A `card`-sized box at `top` pixels from the top of `screen`, clear of every
// rectangle in `taken` by `gap`. When no place clears them all (a screen full
// of panels) the card stays top centre, as it was.
Rect PlaceTopCard(Vec2 card, Vec2 screen, float top, float gap, const std::vector<Rect>& taken);

// Whether a UI element drawn over `rect` is in the card's way: it shows an
// image or a text, and is no background over the whole screen (the card is
// drawn over those).
bool InTheCardsWay(const GameObject& o, const Rect& rect, Vec2 screen);
// The screen box (y down) of a camera's viewport (fractions, y up).
Rect ViewportOnScreen(Vec4 viewport, Vec2 screen);

}  // namespace kb::desktop
