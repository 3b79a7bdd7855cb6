#pragma once
// Small builders for screen UI: every screen and panel of the game is made of
// these, so buttons, texts and panels look alike everywhere. Positions are
// anchors (fractions of the parent, y down) plus offsets in reference pixels
// of the 1280×720 canvas (see platform/ui.hpp).
#include <string>
#include <vector>

#include "platform/math.hpp"
#include "platform/ui.hpp"

namespace kb {
class GameObject;
class Scene;
class Transform;
}  // namespace kb

namespace kb::ui {

inline constexpr Vec4 kButtonColour{0.12f, 0.35f, 0.15f, 0.95f};
// Opaque: what lies under a panel is dimmed, never read through it.
inline constexpr Vec4 kPanelColour{0.05f, 0.08f, 0.12f, 1.0f};

// An object with a UiRect.
GameObject& MakeUi(Scene& scene, const std::string& name, Transform* parent, Vec2 aMin, Vec2 aMax, Vec2 oMin,
                   Vec2 oMax);
Text& MakeText(Scene& scene, const std::string& name, Transform* parent, Vec2 aMin, Vec2 aMax, Vec2 oMin, Vec2 oMax,
               const std::string& text, float size, TextAlign align = TextAlign::Center, bool bold = false);
Image& MakeImage(Scene& scene, const std::string& name, Transform* parent, Vec2 aMin, Vec2 aMax, Vec2 oMin, Vec2 oMax,
                 Vec4 colour);
// A button with a centred label; its object carries the button's name (the
// names the screens' dispatch understands: "Next", "Menu", "QuickPlay", ...).
Button& MakeButton(Scene& scene, const std::string& name, Transform* parent, Vec2 aMin, Vec2 aMax, Vec2 oMin,
                   Vec2 oMax, const std::string& label);
// A centred 640×400 panel with a title, drawn above its siblings.
GameObject& MakePanel(Scene& scene, const std::string& name, Transform* parent, const std::string& title);

}  // namespace kb::ui

namespace kb::ui {

// Lays a panel's content out in rows, top down, from measured text: a row is
// as tall as its tallest element, a text's box is as wide as its text (or the
// widest text it will show), buttons are as wide as their labels need, and
// the panel grows to hold its rows. Nothing placed through it overlaps, and
// no text is wider than its box, on any screen (the canvas keeps the panel's
// reference size; see platform/ui.hpp). Positions are reference pixels from
// the panel's top centre.
class PanelRows {
 public:
  static constexpr float kPad = 28.0f;       // inside the panel's edges
  static constexpr float kRowGap = 16.0f;    // between rows
  static constexpr float kButtonGap = 24.0f; // between the buttons of a row
  static constexpr float kMaxWidth = 700.0f; // fits a phone held upright (720)

  struct RowButton {
    std::string name, label;
    float minWidth = 200.0f;
    float height = 60.0f;
    // False: made hidden and given no room (an offer this device cannot
    // make, such as a rewarded video on the desktop), so no gap is left.
    bool shown = true;
  };

  // Rows start under the panel's title (MakePanel's, 84 reference pixels).
  PanelRows(Scene& scene, GameObject& panel, float top = 84.0f);

  // One centred line (or lines) of text; its box fits `widest` when given
  // (a figure that changes), else the text.
  Text& Line(const std::string& name, const std::string& text, float size, bool bold = false,
             const std::string& widest = "");
  // "Label  value": the label right-aligned up to the panel's middle, the
  // value (a box that fits `widest`) from it. Returns the value's text.
  Text& Figure(const std::string& name, const std::string& label, const std::string& widest, float size);
  // One row of buttons, centred; a row of hidden buttons takes no room.
  std::vector<Button*> Buttons(const std::vector<RowButton>& buttons);
  // A row of `height` for content of its own (art, cards); returns its top.
  float Space(float height);
  // Sets the panel's size to hold the rows (centred where it was).
  void Finish(float minWidth = 0.0f);
  float width() const { return width_; }

 private:
  float Row(float height);  // reserves a row, returns its top
  // The scene being built and its panel: a PanelRows lives only while the scene
  // function lays the panel out.
  Scene& scene_;
  GameObject& panel_;
  float y_;
  float width_ = 0.0f;
  bool first_ = true;
};

// The width a button needs for its label (MakeButton's 28-pixel bold label).
float ButtonWidthFor(const std::string& label, float minWidth);

}  // namespace kb::ui
