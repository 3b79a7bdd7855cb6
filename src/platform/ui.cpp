/*
 * Computes where UI elements lie on screen, the order they draw in and which one takes a click,
 * and applies clicks and typing to the widgets. ScreenRect resolves a rectangle through its
 * parents. UiRoots finds the tops of the trees, ForEachUiInDrawOrder flattens them into one list
 * and drops covered panels, and UiHitTest walks that same list, so clicks agree with what is
 * drawn. Widget methods store their new state before calling a handler, so the handler sees the
 * updated element.
 */
#include "platform/ui.hpp"

#include <algorithm>
#include <vector>

#include "platform/game_object.hpp"
#include "platform/runtime_services.hpp"

namespace kb {

Rect UiRect::ScreenRect(Vec2 screen) const {
  const UiRect* parent = nullptr;
  if (Transform* p = transform().parent()) parent = p->gameObject().GetComponent<UiRect>();
  // Only the direct parent counts: under a parent without a UiRect the element is laid out as a
  // root. fillsScreen has no effect once there is a parent rectangle.
  const Rect parentRect = parent        ? parent->ScreenRect(screen)
                          : fillsScreen ? Rect{0.0f, 0.0f, screen.x, screen.y}
                                        : services().SafeArea(screen);
  const float scale = UiScale(screen);
  // With the default anchors and offsets on a full 1920×1080 parent, scale is 1.5, so x0 = 960 -
  // 75 = 885 and x1 = 1035.
  const float x0 = parentRect.x + anchorMin.x * parentRect.width + offsetMin.x * scale;
  const float y0 = parentRect.y + anchorMin.y * parentRect.height + offsetMin.y * scale;
  const float x1 = parentRect.x + anchorMax.x * parentRect.width + offsetMax.x * scale;
  const float y1 = parentRect.y + anchorMax.y * parentRect.height + offsetMax.y * scale;
  // The transform moves (local y up) and scales the element about its centre:
  // what UI tweens (a coin's jump and shrink) animate.
  const Vec3 move = transform().localPosition();
  // A parent's scale reaches its children through the anchors alone, since their offsets use just
  // the screen's scale.
  const Vec3 size = transform().localScale();
  const float cx = (x0 + x1) * 0.5f + move.x * scale, cy = (y0 + y1) * 0.5f - move.y * scale;
  const float w = (x1 - x0) * size.x, h = (y1 - y0) * size.y;
  return {cx - w * 0.5f, cy - h * 0.5f, w, h};
}

bool Button::Click() {
  if (!isActiveAndEnabled() || !interactable) return false;
  // Stamped before the handler, so ShowsPressed already holds while it runs. An accepted click
  // returns true even with no handler set.
  pressedAt_ = services().time().realtimeSinceStartup;
  if (onClick) onClick();
  return true;
}

bool Button::ShowsPressed() const {
  // A negative time means never clicked; without this test a staysPressed button would look
  // pressed from the start.
  if (pressedAt_ < 0.0) return false;
  return staysPressed || services().time().realtimeSinceStartup - pressedAt_ < kPressedLookSeconds;
}

void Toggle::SetIsOn(bool on) {
  // Setting the current value is silent, which also stops a handler that sets the same value again
  // from recursing.
  if (on == isOn) return;
  isOn = on;
  if (onValueChanged) onValueChanged(on);
}

namespace {
// Bytes of the form 10xxxxxx continue a character: é is C3 A9, where only A9 matches, so it counts
// once.
bool IsUtf8Continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0u) == 0x80u; }
int CountCharacters(const std::string& utf8) {
  int n = 0;
  for (char c : utf8) n += IsUtf8Continuation(c) ? 0 : 1;
  return n;
}
}  // namespace

void InputField::Type(const std::string& chars) {
  // The limit counts characters, not bytes, and a character is taken whole, so
  // a name at the limit never ends in half of a multi-byte character.
  const std::size_t before = text.size();  // typing only appends
  int count = CountCharacters(text);
  for (std::size_t i = 0; i < chars.size();) {
    std::size_t end = i + 1;
    while (end < chars.size() && IsUtf8Continuation(chars[end])) ++end;
    // With limit 3 and "ab" present, typing "éx" adds é and drops x along with anything after it.
    if (characterLimit > 0 && count >= characterLimit) break;
    text.append(chars, i, end - i);
    ++count;
    i = end;
  }
  // Fires once per call however many characters went in, and not at all when none fitted.
  if (onValueChanged && text.size() != before) onValueChanged(text);
}

namespace {
void BySortOrder(std::vector<GameObject*>& list) {
  // Objects without a UiRect sort as 0, and the stable sort keeps ties in their incoming order.
  std::stable_sort(list.begin(), list.end(), [](GameObject* a, GameObject* b) {
    const auto* ra = a->GetComponent<UiRect>();
    const auto* rb = b->GetComponent<UiRect>();
    return (ra ? ra->sortOrder : 0) < (rb ? rb->sortOrder : 0);
  });
}

// The nearest panel on the element's own chain (itself or an ancestor).
const GameObject* PanelOf(const GameObject& o) {
  // A disabled panel is passed over and the search continues upwards.
  for (const Transform* t = &o.transform(); t; t = t->parent())
    if (const auto* panel = t->gameObject().GetComponent<UiPanel>(); panel && panel->enabled()) return &t->gameObject();
  return nullptr;
}

bool Within(const GameObject& o, const GameObject& ancestor) {
  for (const Transform* t = &o.transform(); t; t = t->parent())
    if (&t->gameObject() == &ancestor) return true;
  return false;
}
}  // namespace

std::vector<GameObject*> UiRoots(RuntimeServices& runtime) {
  std::vector<GameObject*> roots;
  runtime.ForEachComponent([&](Component& c) {
    if (!c.isActiveAndEnabled() || !dynamic_cast<UiRect*>(&c)) return;
    GameObject& o = c.gameObject();
    const Transform* parent = o.transform().parent();
    // Same direct-parent rule as ScreenRect, so what is a root here is also laid out as one.
    if (parent && parent->gameObject().GetComponent<UiRect>()) return;
    if (std::find(roots.begin(), roots.end(), &o) == roots.end()) roots.push_back(&o);
  });
  return roots;
}

// Collects the whole list before visiting, because the top panel is the last one in it and is
// known only at the end.
void ForEachUiInDrawOrder(const std::vector<GameObject*>& roots, const UiVisitor& fn) {
  std::vector<GameObject*> shown;
  std::function<void(GameObject&)> collect = [&](GameObject& o) {
    // An inactive object cuts off its whole subtree, while an active one without a UiRect is left
    // out but its children are still walked.
    if (!o.activeInHierarchy()) return;
    if (o.GetComponent<UiRect>()) shown.push_back(&o);
    std::vector<GameObject*> kids;
    for (Transform* t : o.transform().children()) kids.push_back(&t->gameObject());
    BySortOrder(kids);
    for (GameObject* k : kids) collect(*k);
  };
  std::vector<GameObject*> sorted = roots;
  BySortOrder(sorted);
  for (GameObject* root : sorted) collect(*root);
  const GameObject* top = nullptr;
  for (GameObject* o : shown)
    if (const auto* panel = o->GetComponent<UiPanel>(); panel && panel->enabled()) top = o;
  for (GameObject* o : shown) {
    // With panel B nested in panel A, B is on top: A's own elements are skipped and B's subtree
    // stays. Elements outside any panel pass too.
    if (top && !Within(*o, *top) && PanelOf(*o)) continue;  // another panel, covered by the top one
    fn(*o, o == top);
  }
}

void ForEachUiInDrawOrder(RuntimeServices& runtime, const UiVisitor& fn) { ForEachUiInDrawOrder(UiRoots(runtime), fn); }

namespace {
Component* ClickableOn(GameObject& o) {
  for (const auto& owned : o.components()) {
    Component* c = owned.get();
    if (c->destroyed() || !c->isActiveAndEnabled()) continue;
    // A button that is not interactable still counts, so it catches the pointer and Click() then
    // refuses.
    if (dynamic_cast<Button*>(c) || dynamic_cast<Toggle*>(c) || dynamic_cast<InputField*>(c)) return c;
  }
  return nullptr;
}
}  // namespace

void InputField::Backspace() {
  if (text.empty()) return;
  // Strips continuation bytes up to and including the lead byte: é takes two passes, a plain
  // letter one.
  while (!text.empty()) {
    const char c = text.back();
    text.pop_back();
    if (!IsUtf8Continuation(c)) break;
  }
  if (onValueChanged) onValueChanged(text);
}

Component* UiHitTest(RuntimeServices& runtime, Vec2 p) {
  // The last catcher in draw order is the one on top.
  Component* hit = nullptr;
  const Vec2 screen = runtime.screenSize();
  ForEachUiInDrawOrder(runtime, [&](GameObject& o, bool isTopPanel) {
    if (isTopPanel) hit = nullptr;  // the dimmed screen under the top panel takes no click
    Component* clickable = ClickableOn(o);
    const Image* image = o.GetComponent<Image>();
    const bool catches = clickable || (image && image->isActiveAndEnabled() && image->raycastTarget);
    // The UiRect is there without a check because the walk visits only objects that have one.
    if (!catches || !o.GetComponent<UiRect>()->ScreenRect(screen).Contains(p)) return;
    // An image with no clickable stores null, which cancels a button found beneath it; a button
    // drawn later on that image sets the hit again.
    hit = clickable;
  });
  return hit;
}

}  // namespace kb
