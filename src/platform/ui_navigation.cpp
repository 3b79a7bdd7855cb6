#include "platform/ui_navigation.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/game_object.hpp"
#include "platform/input.hpp"
#include "platform/runtime_services.hpp"
#include "platform/ui.hpp"

namespace kb {

struct UiNavigation::Candidate {
  Component* element;
  Rect rect;
  int row = 0;  // reading-order row: Left and Right keep to it
};

namespace {

enum Direction { kDirUp, kDirDown, kDirLeft, kDirRight, kDirections };
constexpr Key kDirectionKeys[kDirections] = {Key::Up, Key::Down, Key::Left, Key::Right};

using Candidate = UiNavigation::Candidate;

// A Tab stop only: the arrows and Space belong to the game under it.
bool TabOnly(const Component* element) {
  const auto* b = dynamic_cast<const Button*>(element);
  return b && b->tabOnly;
}

// The Button, Toggle or InputField of an object that the focus can rest on.
Component* SelectableOn(const GameObject& o) {
  if (auto* b = o.GetComponent<Button>(); b && b->isActiveAndEnabled() && b->interactable && b->navigable) return b;
  if (auto* t = o.GetComponent<Toggle>(); t && t->isActiveAndEnabled()) return t;
  if (auto* f = o.GetComponent<InputField>(); f && f->isActiveAndEnabled()) return f;
  return nullptr;
}

// The highest sortOrder on the way from the element up to its root: a panel
// lifts everything in it above the screen underneath.
int LayerOf(const GameObject& o) {
  int layer = 0;
  for (const Transform* t = &o.transform(); t; t = t->parent())
    if (const auto* r = t->gameObject().GetComponent<UiRect>()) layer = std::max(layer, r->sortOrder);
  return layer;
}

Vec2 Centre(const Rect& r) { return {r.x + r.width / 2, r.y + r.height / 2}; }

// The shown selectable elements of the top-most layer, in reading order
// (rows from the top, each row left to right).
std::vector<Candidate> Candidates(const RuntimeServices& rt) {
  struct Layered {
    Candidate c;
    int layer;
  };
  std::vector<Layered> all;
  const Vec2 screen = rt.screenSize();
  rt.ForEachOfClass<UiRect>([&](UiRect& rect) {
    GameObject& o = rect.gameObject();
    if (!o.activeInHierarchy()) return;
    Component* element = SelectableOn(o);
    if (!element) return;
    const Rect r = rect.ScreenRect(screen);
    if (r.width <= 0.0f || r.height <= 0.0f) return;
    all.push_back({{element, r}, LayerOf(o)});
  });
  int top = 0;
  for (const Layered& l : all) top = std::max(top, l.layer);
  std::vector<Candidate> out;
  for (const Layered& l : all)
    if (l.layer == top) out.push_back(l.c);

  std::stable_sort(out.begin(), out.end(),
                   [](const Candidate& a, const Candidate& b) { return Centre(a.rect).y < Centre(b.rect).y; });
  // Elements whose centres lie within half a height of a row's first element
  // share its row (arrows beside a flag, a row of small buttons).
  std::size_t rowStart = 0;
  int row = 0;
  for (std::size_t i = 1; i <= out.size(); ++i) {
    const bool rowEnds = i == out.size() || Centre(out[i].rect).y - Centre(out[rowStart].rect).y >
                                                 out[rowStart].rect.height / 2;
    if (!rowEnds) continue;
    std::stable_sort(out.begin() + static_cast<std::ptrdiff_t>(rowStart), out.begin() + static_cast<std::ptrdiff_t>(i),
                     [](const Candidate& a, const Candidate& b) { return a.rect.x < b.rect.x; });
    for (std::size_t j = rowStart; j < i; ++j) out[j].row = row;
    ++row;
    rowStart = i;
  }
  return out;
}

// Marks the UI's transforms and everything above them as watched, so that a
// panel that slides or grows, or anything that carries one, moves the watched
// pose stamp. Done again after every structure change: new elements and
// re-parented ones get their marks before their poses are next compared.
void WatchUiPoses(const RuntimeServices& rt) {
  rt.ForEachOfClass<UiRect>([](UiRect& rect) { rect.transform().WatchPose(); });
}

int IndexOf(const std::vector<Candidate>& cands, const Component* element) {
  for (std::size_t i = 0; i < cands.size(); ++i)
    if (cands[i].element == element) return static_cast<int>(i);
  return -1;
}

// Up and Down go to the next row that has an element over or under this one
// (their spans across overlap), to the one most nearly in line; a row of
// small buttons between two wide ones is not skipped.
Component* NextRowInColumn(const std::vector<Candidate>& cands, const Candidate& origin, bool down) {
  const Rect& o = origin.rect;
  const float cx = Centre(o).x;
  Component* best = nullptr;
  int bestRows = 0;
  float bestOff = 0.0f;
  for (const Candidate& c : cands) {
    const int rows = down ? c.row - origin.row : origin.row - c.row;
    if (rows <= 0 || TabOnly(c.element)) continue;
    if (c.rect.x >= o.x + o.width || o.x >= c.rect.x + c.rect.width) continue;
    const float off = std::abs(Centre(c.rect).x - cx);
    if (!best || rows < bestRows || (rows == bestRows && off < bestOff)) {
      best = c.element;
      bestRows = rows;
      bestOff = off;
    }
  }
  return best;
}

// The nearest candidate that lies that way from `from`; distance across the
// direction counts double, so a move keeps to its column. Left and Right never
// leave the row: from a column of buttons they stay put rather than jump to a
// corner button (Exit) that happens to lie further right.
Component* Nearest(const std::vector<Candidate>& cands, int from, Direction dir) {
  const Candidate& origin = cands[static_cast<std::size_t>(from)];
  const Vec2 c0 = Centre(origin.rect);
  const bool sideways = dir == kDirLeft || dir == kDirRight;
  if (!sideways)
    if (Component* inColumn = NextRowInColumn(cands, origin, dir == kDirDown)) return inColumn;
  Component* best = nullptr;
  float bestScore = 0.0f;
  for (std::size_t i = 0; i < cands.size(); ++i) {
    if (static_cast<int>(i) == from || TabOnly(cands[i].element)) continue;
    if (sideways && cands[i].row != origin.row) continue;
    const Vec2 d = Centre(cands[i].rect) - c0;
    const float along = dir == kDirUp ? -d.y : dir == kDirDown ? d.y : dir == kDirLeft ? -d.x : d.x;
    const float across = (dir == kDirUp || dir == kDirDown) ? std::abs(d.x) : std::abs(d.y);
    if (along < 1.0f) continue;
    const float score = along + 2.0f * across;
    if (!best || score < bestScore) {
      best = cands[i].element;
      bestScore = score;
    }
  }
  return best;
}

}  // namespace

UiNavigation::UiNavigation() = default;
UiNavigation::~UiNavigation() = default;

const std::vector<UiNavigation::Candidate>& UiNavigation::CurrentCandidates(const RuntimeServices& rt, bool fresh) {
  const std::uint64_t structure = rt.structureStamp();
  if (structure != candidatesStructure_) WatchUiPoses(rt);
  const std::uint64_t pose = Transform::watchedPoseStamp();
  const Vec2 screen = rt.screenSize();
  if (fresh || structure != candidatesStructure_ || pose != candidatesPose_ || screen != candidatesScreen_) {
    candidates_ = Candidates(rt);
    candidatesStructure_ = structure;
    candidatesPose_ = pose;
    candidatesScreen_ = screen;
    ++candidateBuilds_;
  }
  return candidates_;
}

Component* UiNavigation::focused(const RuntimeServices& rt) const {
  if (focusedObject_ == 0) return nullptr;
  const GameObject* o = rt.FindObjectById(focusedObject_);
  if (!o || o->destroyed() || !o->activeInHierarchy()) return nullptr;
  return SelectableOn(*o);
}

InputField* UiNavigation::editing(const RuntimeServices& rt) const {
  return editing_ ? dynamic_cast<InputField*>(focused(rt)) : nullptr;
}

void UiNavigation::SetFocus(RuntimeServices& rt, Component* element, bool edit) {
  const std::uint64_t id = element ? element->gameObject().id() : 0;
  if (id != focusedObject_) EndEditing(rt);
  focusedObject_ = id;
  editing_ = edit && dynamic_cast<InputField*>(element) != nullptr;
}

void UiNavigation::EndEditing(RuntimeServices& rt) {
  InputField* field = editing(rt);
  editing_ = false;
  if (field) field->EndEdit();
}

bool UiNavigation::Press(RuntimeServices& rt, Component& element) {
  if (auto* b = dynamic_cast<Button*>(&element)) return b->Click();
  if (auto* t = dynamic_cast<Toggle*>(&element)) {
    t->SetIsOn(!t->isOn);
    return true;
  }
  if (dynamic_cast<InputField*>(&element)) {
    SetFocus(rt, &element, true);
    return true;
  }
  return false;
}

void UiNavigation::PointerPressed(RuntimeServices& rt, Component& element) {
  visible_ = false;
  SetFocus(rt, &element, dynamic_cast<InputField*>(&element) != nullptr);
}

void UiNavigation::PointerPressedNothing(RuntimeServices& rt) { EndEditing(rt); }

void UiNavigation::Type(RuntimeServices& rt, const std::string& utf8) {
  if (InputField* f = editing(rt)) f->Type(utf8);
}

void UiNavigation::Backspace(RuntimeServices& rt) {
  if (InputField* f = editing(rt)) f->Backspace();
}

namespace {

// Where a layer's focus starts: its text field, else the button marked as
// the screen's main action, else its first element in reading order; -1 when
// it has only Tab stops (a HUD over play starts with no focus).
int StartIndex(const std::vector<Candidate>& cands) {
  int marked = -1, first = -1;
  for (std::size_t i = 0; i < cands.size(); ++i) {
    if (dynamic_cast<InputField*>(cands[i].element)) return static_cast<int>(i);
    if (TabOnly(cands[i].element)) continue;
    if (first < 0) first = static_cast<int>(i);
    if (const auto* b = dynamic_cast<Button*>(cands[i].element); b && b->startsFocused && marked < 0)
      marked = static_cast<int>(i);
  }
  return marked < 0 ? first : marked;
}

// An element that is still shown but no longer takes the focus (a key box
// once opened) hands it on to the next one in the reading order it had.
int NextAfterLost(const std::vector<Candidate>& cands, const std::vector<std::uint64_t>& order, std::uint64_t lost) {
  const auto at = std::find(order.begin(), order.end(), lost);
  if (at == order.end()) return -1;
  const std::size_t from = static_cast<std::size_t>(at - order.begin());
  for (std::size_t step = 1; step < order.size(); ++step) {
    const std::uint64_t id = order[(from + step) % order.size()];
    for (std::size_t i = 0; i < cands.size(); ++i)
      if (cands[i].element->gameObject().id() == id && !TabOnly(cands[i].element)) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace

// Where the focus goes when it is not among this frame's elements (gone,
// hidden or under a panel): it starts again on the layer's text field, which
// takes the keyboard as soon as it shows, or else on its first element in
// reading order. An element still shown that stopped taking the focus passes
// it on to the next one instead. The new focus's index, or -1 for none.
int UiNavigation::FocusAgain(RuntimeServices& rt, const std::vector<Candidate>& cands) {
  const GameObject* lost = focusedObject_ ? rt.FindObjectById(focusedObject_) : nullptr;
  const bool stillShown = lost && !lost->destroyed() && lost->activeInHierarchy();
  const std::uint64_t lostId = focusedObject_;
  EndEditing(rt);
  focusedObject_ = 0;
  if (cands.empty()) return -1;
  int index = stillShown ? NextAfterLost(cands, order_, lostId) : -1;
  if (index < 0) index = StartIndex(cands);
  if (index >= 0) {
    Component* element = cands[static_cast<std::size_t>(index)].element;
    SetFocus(rt, element, dynamic_cast<InputField*>(element) != nullptr);
  }
  return index;
}

// Whether the held direction steps the focus this frame: once when pressed,
// then again every kRepeatInterval after kRepeatDelay while held.
bool UiNavigation::DirectionStep(const InputState& in, int held, float dt) {
  if (held != heldDirection_) {
    heldDirection_ = held;
    heldFor_ = 0.0f;
    return held >= 0 && in.GetKeyDown(kDirectionKeys[held]);
  }
  if (held < 0) return false;
  heldFor_ += dt;
  if (heldFor_ < kRepeatDelay) return false;
  heldFor_ -= kRepeatInterval;
  return true;
}

// A text field reached by a key takes the keyboard, as one clicked does.
void UiNavigation::FocusByKey(RuntimeServices& rt, Component* element) {
  SetFocus(rt, element, dynamic_cast<InputField*>(element) != nullptr);
  visible_ = true;
}

void UiNavigation::ArrowStep(RuntimeServices& rt, const std::vector<Candidate>& cands, int index, int direction) {
  const auto dir = static_cast<Direction>(direction);
  // Left and Right belong to the text while a field is edited.
  if (editing_ && (dir == kDirLeft || dir == kDirRight)) return;
  if (Component* next = Nearest(cands, index, dir)) {
    FocusByKey(rt, next);
  } else {
    visible_ = true;  // at the edge: stay, but show where the focus is
    EndEditing(rt);
  }
}

// Enter on the focus: ends an edit and moves on, shows the focus after the
// pointer, or presses the element.
void UiNavigation::Submit(RuntimeServices& rt, Component& current) {
  // The press is used up: the same Enter or Space is neither a pass when
  // the button resumes play nor a second press.
  for (Key used : {Key::Submit, Key::Space, Key::Return}) rt.input().Swallow(used);
  if (editing_) {
    EndEditing(rt);  // the field may now be gone: look again
    const std::vector<Candidate> after = Candidates(rt);
    const int at = IndexOf(after, focused(rt));
    if (!after.empty()) {
      SetFocus(rt, after[static_cast<std::size_t>(at < 0 ? 0 : (at + 1) % static_cast<int>(after.size()))].element,
               false);
      visible_ = true;
    }
  } else if (!visible_) {
    visible_ = true;  // after the pointer: the first press shows where the focus is
  } else {
    Press(rt, current);
  }
}

// Escape ends an edit, or else presses the screen's back button if it has one.
void UiNavigation::Cancel(RuntimeServices& rt, const std::vector<Candidate>& cands) {
  InputState& in = rt.input();
  if (editing_) {
    in.Swallow(Key::Escape);
    EndEditing(rt);
    return;
  }
  for (const Candidate& c : cands)
    if (auto* b = dynamic_cast<Button*>(c.element); b && b->cancel) {
      in.Swallow(Key::Escape);
      b->Click();
      return;
    }
}

void UiNavigation::Update(RuntimeServices& rt) {
  InputState& in = rt.input();
  if (in.pointerDown()) visible_ = false;
  int held = -1;
  for (int d = 0; d < kDirections && held < 0; ++d)
    if (in.GetKey(kDirectionKeys[d])) held = d;
  const bool keyed =
      in.GetKeyDown(Key::Tab) || in.GetKeyDown(Key::Submit) || in.GetKeyDown(Key::Escape) || held >= 0 || heldDirection_ >= 0;
  // Only CurrentCandidates changes the kept list, so handlers run below leave it be.
  const std::vector<Candidate>* list = &CurrentCandidates(rt, keyed);
  int index = IndexOf(*list, focused(rt));
  // The focus lost from the kept list: it may have changed in a way no stamp
  // follows, so look again before letting the focus go.
  if (index < 0 && focusedObject_ != 0 && !keyed) {
    list = &CurrentCandidates(rt, true);
    index = IndexOf(*list, focused(rt));
  }
  const std::vector<Candidate>& cands = *list;
  if (index < 0) index = FocusAgain(rt, cands);
  order_.clear();
  for (const Candidate& c : cands) order_.push_back(c.element->gameObject().id());
  if (cands.empty()) return;

  Component* current = index >= 0 ? cands[static_cast<std::size_t>(index)].element : nullptr;
  const bool step = DirectionStep(in, held, rt.time().unscaledDeltaTime);
  if (in.GetKeyDown(Key::Tab)) {
    const int count = static_cast<int>(cands.size());
    const bool back = in.GetKey(Key::LeftShift);
    const int next = index < 0 ? (back ? count - 1 : 0) : (index + (back ? count - 1 : 1)) % count;
    FocusByKey(rt, cands[static_cast<std::size_t>(next)].element);
    return;
  }
  // Nothing focused (a HUD over play) or a Tab stop: the arrows steer the game.
  if (step && index >= 0 && !TabOnly(current)) {
    ArrowStep(rt, cands, index, held);
    return;
  }
  // Space (the pad's A) is the pass while a Tab stop has the focus: only
  // Enter presses it.
  if (in.GetKeyDown(Key::Submit) && current && !(TabOnly(current) && in.GetKey(Key::Space))) {
    Submit(rt, *current);
    return;
  }
  if (in.GetKeyDown(Key::Escape)) Cancel(rt, cands);
}

}  // namespace kb
