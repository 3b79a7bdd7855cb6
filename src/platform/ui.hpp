#pragma once
// Screen UI elements: data the game sets and renderers draw.
//
// Layout: an object with a UiRect is placed inside its parent's rectangle (the
// screen's safe area for a root) by anchors and offsets, in reference pixels.
// The screen's shorter side is always 720 reference pixels (UiScale), so text
// and buttons keep their size whichever way the screen is held: a 1280×720 or
// 1920×1080 window is a 1280×720 canvas, 800×600 is 960×720 and a phone held
// upright at 1080×1920 is 720×1280. Layouts anchor to the edges and centre of
// their parent so they fit all of these. Coordinates in this file have y
// pointing down from the top-left corner.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/assets.hpp"
#include "platform/component.hpp"
#include "platform/math.hpp"

namespace kb {

struct Rect {
  float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
  bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
};

inline constexpr Vec2 kReferenceCanvas{1280.0f, 720.0f};  // the canvas of a 16:9 landscape screen

// Screen pixels per reference pixel: the shorter side over 720.
inline float UiScale(Vec2 screen) {
  const float shorter = screen.x < screen.y ? screen.x : screen.y;
  return shorter > 0.0f ? shorter / kReferenceCanvas.y : 1.0f;
}

class UiRect final : public Component {
 public:
  static constexpr bool kOnePerObject = true;  // one layout rectangle per object
  Vec2 anchorMin{0.5f, 0.5f};  // fractions of the parent rectangle, y down
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 offsetMin{-50.0f, -20.0f};  // reference pixels from the anchors
  Vec2 offsetMax{50.0f, 20.0f};
  int sortOrder = 0;  // among siblings: higher draws later
  bool fillsScreen = false;  // a root laid against the whole screen, not its safe area (backgrounds)

  // Places the element: anchors at (ax0, ay0)-(ax1, ay1) with offsets.
  UiRect& Set(Vec2 aMin, Vec2 aMax, Vec2 oMin, Vec2 oMax) {
    anchorMin = aMin, anchorMax = aMax, offsetMin = oMin, offsetMax = oMax;
    return *this;
  }
  // Rectangle on a screen of `screen` pixels, offsets scaled by UiScale. The
  // object's local position (reference pixels, y up) moves the rectangle and
  // its local scale (x, y) scales it about its centre; children follow.
  Rect ScreenRect(Vec2 screen) const;
};

enum class FillMethod { None, Horizontal, Vertical, Radial };

class Image : public Component {
 public:
  std::shared_ptr<Sprite> sprite;  // null: a flat colour
  Vec4 color{1.0f};
  FillMethod fill = FillMethod::None;
  float fillAmount = 1.0f;  // 0..1, used when fill is not None
  bool preserveAspect = false;
  // Catches clicks and taps: a shown image drawn over a button keeps the
  // pointer from reaching it (a panel over the buttons it covers).
  bool raycastTarget = true;
  float alpha() const { return color.a; }
};

enum class TextAlign { Left, Center, Right };

class Text : public Component {
 public:
  std::string text;
  float fontSize = 28.0f;  // reference pixels
  Vec4 color{1.0f};
  TextAlign align = TextAlign::Center;
  bool bold = false;
};

// A clickable element. Click() runs the handler only while the button is shown
// and interactable, as a person's click would.
class Button : public Component {
 public:
  static constexpr float kPressedLookSeconds = 0.2f;

  std::function<void()> onClick;
  bool interactable = true;
  bool navigable = true;     // reached by the keyboard and gamepad focus (not the match's own pad buttons)
  // Reached by Tab alone and pressed by Enter alone: the arrows, the stick and
  // Space (the pass) play the game under it (a level's HUD).
  bool tabOnly = false;
  bool cancel = false;       // the screen's way back: Escape and gamepad B press it
  bool startsFocused = false; // the layer's first focus ahead of reading order (a screen's main action)
  bool staysPressed = false; // leads off the screen after a wait: looks pressed from its click on
  bool Click();  // true if the handler ran
  // Whether it draws pressed now: briefly after a click, or for good once
  // clicked if it stays pressed. Real time, so it shows over a frozen match too.
  bool ShowsPressed() const;

 private:
  double pressedAt_ = -1.0;  // real time of the last click that ran the handler
};

class Toggle : public Component {
 public:
  bool isOn = false;
  std::function<void(bool)> onValueChanged;
  void SetIsOn(bool on);  // calls the handler when the value changes
};

class InputField : public Component {
 public:
  std::string text;
  std::string placeholder;
  int characterLimit = 0;  // 0: no limit
  std::function<void(const std::string&)> onEndEdit;
  std::function<void(const std::string&)> onValueChanged;  // after each change the typing makes
  void Type(const std::string& chars);  // appends UTF-8, whole characters within the limit
  void Backspace();                      // drops the last whole character
  void EndEdit() {
    if (onEndEdit) onEndEdit(text);
  }
};

// Marks a panel (a dialogue over a screen: pause, half time, a shop). One
// panel is seen at a time: while panels are shown, the one drawn last is the
// top panel, the other panels are not drawn at all and take no click, the rest
// of the screen under the top panel is dimmed and takes no click either, and
// the immediate-mode bars (stamina, shot) are not drawn. What is drawn after
// the top panel outside any panel (a loading cover) draws over it as before.
class UiPanel final : public Component {
 public:
  static constexpr float kDimAlpha = 0.62f;  // black over the screen under the top panel
};

class RuntimeServices;

// Calls `fn` for every UI element that is drawn, in the order renderers draw
// them: root trees (UI objects whose parent has none) by sortOrder, then each
// element before its children, siblings by sortOrder; equal sortOrders keep
// creation order; elements of covered panels are left out (see UiPanel).
// Later elements draw over earlier ones; `isTopPanel` is true for the top
// panel, before which a renderer dims the screen.
using UiVisitor = std::function<void(GameObject& element, bool isTopPanel)>;
void ForEachUiInDrawOrder(const std::vector<GameObject*>& roots, const UiVisitor& fn);
void ForEachUiInDrawOrder(RuntimeServices& runtime, const UiVisitor& fn);
// The UI trees' roots of the open scenes (UI objects whose parent has none).
std::vector<GameObject*> UiRoots(RuntimeServices& runtime);

// The UI element that takes a click or tap at a screen point: the top-most
// shown element under the point that catches the pointer (a Button, Toggle or
// InputField, or an Image that is a raycast target). Returns its clickable
// component, or null when nothing is there or the top-most catcher is not
// clickable (a panel's background swallows the click).
Component* UiHitTest(RuntimeServices& runtime, Vec2 screenPoint);

}  // namespace kb
