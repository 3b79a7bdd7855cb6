/*
 * Performs presses of UI elements and lets them be written down and run again. The public press
 * functions first report through Tell, then act, while ApplyUiPress takes the same actions from a
 * UiPress without reporting. An element travels between the two as a path: ElementPath writes it
 * from the object tree and FindElementByPath walks it back down, so both must count same-named
 * siblings in the same order. No state is kept here; the focus and the edited field belong to the
 * runtime's navigation.
 */
#include "platform/ui_press.hpp"

#include <cstdlib>

#include "platform/runtime.hpp"
#include "platform/ui.hpp"

namespace kb {
namespace {

// The object's siblings (the children of its parent, or the roots of the
// open scenes), in creation order.
std::vector<const GameObject*> Siblings(Runtime& rt, const GameObject& o) {
  std::vector<const GameObject*> out;
  if (const Transform* parent = o.transform().parent()) {
    for (const Transform* child : parent->children()) out.push_back(&child->gameObject());
    return out;
  }
  // Roots of all loaded scenes form one list, so two scenes that each have a root "Canvas" give
  // Canvas#0 and Canvas#1 in loadedScenes order.
  for (const Scene* scene : rt.loadedScenes())
    for (const auto& object : scene->objects())
      if (!object->transform().parent()) out.push_back(object.get());
  return out;
}

// Counts the same-named siblings ahead of the object: among A, B, A the last one gets 1 and B gets
// 0.
int SameNamedIndex(Runtime& rt, const GameObject& o) {
  int index = 0;
  for (const GameObject* s : Siblings(rt, o)) {
    if (s == &o) return index;
    if (s->name == o.name) ++index;
  }
  return -1;  // not among the open scenes (it survives loads)
}

// The element's clickable component, as a hit test would find it.
Component* Clickable(GameObject& o) {
  // The order decides which component answers when an object carries more than one.
  if (auto* b = o.GetComponent<Button>()) return b;
  if (auto* t = o.GetComponent<Toggle>()) return t;
  if (auto* f = o.GetComponent<InputField>()) return f;
  return nullptr;
}

void Tell(Runtime& rt, UiPressKind kind, const GameObject* element, const std::string& text = {}) {
  InputTap* tap = rt.inputTap();
  if (!tap) return;
  UiPress press;
  press.kind = kind;
  // The path is taken before the press acts, since a handler may rename, move or remove objects.
  if (element) press.element = ElementPath(rt, *element);
  press.text = text;
  tap->BeforeUiPress(rt, press);
}

// A text field has no handler, so it gives false; for a button the answer is whatever Click
// returns.
bool RunHandler(Component& element) {
  if (auto* b = dynamic_cast<Button*>(&element)) return b->Click();
  if (auto* t = dynamic_cast<Toggle*>(&element)) {
    t->SetIsOn(!t->isOn);
    return true;
  }
  return false;
}

bool DoPointerPress(Runtime& rt, Component& element) {
  // The focus moves first, so a field being typed in ends its edit before
  // the button's handler runs (an OK button reads what was typed).
  rt.navigation().PointerPressed(rt, element);
  return RunHandler(element);
}

}  // namespace

// Climbs from the element to its root, then writes the chain in reverse. An object outside the
// open scenes gets "#-1", which FindElementByPath never matches because its count starts at 0.
std::string ElementPath(Runtime& rt, const GameObject& element) {
  std::vector<const GameObject*> chain;
  for (const Transform* t = &element.transform(); t; t = t->parent()) chain.push_back(&t->gameObject());
  std::string path;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    if (!path.empty()) path += '/';
    path += (*it)->name + "#" + std::to_string(SameNamedIndex(rt, **it));
  }
  return path;
}

GameObject* FindElementByPath(Runtime& rt, const std::string& path) {
  const GameObject* current = nullptr;
  std::size_t at = 0;
  // The last step leaves `at` one past the size, which ends the loop. An empty path still enters
  // once and fails for want of a '#', so `current` is set whenever the loop ends normally.
  while (at <= path.size()) {
    std::size_t end = path.find('/', at);
    if (end == std::string::npos) end = path.size();
    const std::string step = path.substr(at, end - at);
    // The last '#' splits the step, so a name may hold one itself: "Key#2#0" is the first object
    // named "Key#2".
    const std::size_t hash = step.rfind('#');
    if (hash == std::string::npos) return nullptr;
    const std::string name = step.substr(0, hash);
    const int wanted = std::atoi(step.c_str() + hash + 1);
    std::vector<const GameObject*> candidates;
    if (current) {
      for (const Transform* child : current->transform().children()) candidates.push_back(&child->gameObject());
    } else {
      for (const Scene* scene : rt.loadedScenes())
        for (const auto& object : scene->objects())
          if (!object->transform().parent()) candidates.push_back(object.get());
    }
    const GameObject* found = nullptr;
    int index = 0;
    // The index grows only on a name match, which mirrors SameNamedIndex.
    for (const GameObject* c : candidates)
      if (c->name == name && index++ == wanted) {
        found = c;
        break;
      }
    if (!found) return nullptr;
    current = found;
    at = end + 1;
  }
  return const_cast<GameObject*>(current);
}

bool ClickElement(Runtime& rt, Component& element) {
  Tell(rt, UiPressKind::Click, &element.gameObject());
  return RunHandler(element);
}

bool PointerPress(Runtime& rt, Component& element) {
  Tell(rt, UiPressKind::Pointer, &element.gameObject());
  return DoPointerPress(rt, element);
}

void PointerPressNothing(Runtime& rt) {
  Tell(rt, UiPressKind::Nothing, nullptr);
  rt.navigation().PointerPressedNothing(rt);
}

void TypeText(Runtime& rt, const std::string& utf8) {
  Tell(rt, UiPressKind::Type, nullptr, utf8);
  rt.navigation().Type(rt, utf8);
}

void TypeBackspace(Runtime& rt) {
  Tell(rt, UiPressKind::Backspace, nullptr);
  rt.navigation().Backspace(rt);
}

// Does not go through Tell, so a press run from a record is not reported again. True for a click
// or pointer press means the element was found, not that a handler ran.
bool ApplyUiPress(Runtime& rt, const UiPress& press) {
  switch (press.kind) {
    case UiPressKind::Click:
    case UiPressKind::Pointer: {
      GameObject* o = FindElementByPath(rt, press.element);
      Component* c = o ? Clickable(*o) : nullptr;
      if (!c) return false;
      if (press.kind == UiPressKind::Click) RunHandler(*c);
      else DoPointerPress(rt, *c);
      return true;
    }
    case UiPressKind::Nothing:
      rt.navigation().PointerPressedNothing(rt);
      return true;
    case UiPressKind::Type:
      rt.navigation().Type(rt, press.text);
      return true;
    case UiPressKind::Backspace:
      rt.navigation().Backspace(rt);
      return true;
  }
  // Reached only by a kind outside the enum, such as one cast from a stray number.
  return false;
}

}  // namespace kb
