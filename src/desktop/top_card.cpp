#include "desktop/top_card.hpp"

#include "platform/game_object.hpp"

namespace kb::desktop {
namespace {

bool Clear(const Rect& a, const Rect& b, float gap) {
  return a.x + a.width + gap <= b.x || b.x + b.width + gap <= a.x || a.y + a.height + gap <= b.y ||
         b.y + b.height + gap <= a.y;
}

// The first of `taken` the card comes within `gap` of; null when clear of all.
const Rect* FirstInTheWay(const Rect& card, float gap, const std::vector<Rect>& taken) {
  for (const Rect& t : taken)
    if (!Clear(card, t, gap)) return &t;
  return nullptr;
}

}  // namespace

Rect PlaceTopCard(Vec2 card, Vec2 screen, float top, float gap, const std::vector<Rect>& taken) {
  const Rect centred{(screen.x - card.x) * 0.5f, top, card.x, card.y};
  // Each step clears one more rectangle, so as many steps as there are
  // rectangles, and one more to see it is clear, reach every place there is.
  Rect r = centred;
  for (std::size_t step = 0; step <= taken.size(); ++step) {
    const Rect* in = FirstInTheWay(r, gap, taken);
    if (!in) return r;
    r.x = in->x + in->width + gap;  // beside it, to the right
    if (r.x + r.width > screen.x - gap) break;
  }
  r = centred;
  for (std::size_t step = 0; step <= taken.size(); ++step) {
    const Rect* in = FirstInTheWay(r, gap, taken);
    if (!in) return r;
    r.y = in->y + in->height + gap;  // under it
    if (r.y + r.height > screen.y - gap) break;
  }
  return centred;
}

bool InTheCardsWay(const GameObject& o, const Rect& rect, Vec2 screen) {
  const auto* img = o.GetComponent<Image>();
  const auto* txt = o.GetComponent<Text>();
  const bool shows = (img && img->enabled() && img->color.a > 0.0f) || (txt && txt->enabled() && !txt->text.empty());
  return shows && (rect.width < screen.x * 0.9f || rect.height < screen.y * 0.9f);
}

Rect ViewportOnScreen(Vec4 viewport, Vec2 screen) {
  return {viewport.x * screen.x, (1.0f - viewport.y - viewport.w) * screen.y, viewport.z * screen.x,
          viewport.w * screen.y};
}

}  // namespace kb::desktop
