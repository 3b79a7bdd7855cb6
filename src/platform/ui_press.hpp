#pragma once
// A person's presses of the screen's elements, by element rather than by
// screen point, so a replay can press the same element again whatever the
// window's size. Every press that does not come from the keys (a click or a
// tap, the autopilot's press of a panel button, typing) goes through these,
// and the runtime's input tap hears of each first.
#include <cstdint>
#include <string>

namespace kb {

class Component;
class GameObject;
class Runtime;

enum class UiPressKind : std::uint8_t {
  Click = 1,    // the element's handler runs, the focus stays (the autopilot's press)
  Pointer = 2,  // a click or tap: the element takes the focus, then its handler runs
  Nothing = 3,  // a click beside every element (ends typing)
  Type = 4,     // text typed into the edited field
  Backspace = 5,
};

struct UiPress {
  UiPressKind kind = UiPressKind::Click;
  std::string element;  // Click, Pointer: the element's path (ElementPath)
  std::string text;     // Type: UTF-8
};

// The element's place among the open scenes' objects: the names from its root
// down, each with its index among same-named siblings ("Canvas#0/Pause#0").
std::string ElementPath(Runtime& runtime, const GameObject& element);
GameObject* FindElementByPath(Runtime& runtime, const std::string& path);

// Each tells the input tap, then does what the press does. ClickElement and
// PointerPress return whether a handler ran.
bool ClickElement(Runtime& runtime, Component& element);
bool PointerPress(Runtime& runtime, Component& element);
void PointerPressNothing(Runtime& runtime);
void TypeText(Runtime& runtime, const std::string& utf8);
void TypeBackspace(Runtime& runtime);

// Runs a recorded press; false when its element is not there.
bool ApplyUiPress(Runtime& runtime, const UiPress& press);

}  // namespace kb
