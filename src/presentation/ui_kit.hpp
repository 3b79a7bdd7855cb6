#pragma once
// Small builders for screen UI: every screen and panel of the game is made of
// these, so buttons, texts and panels look alike everywhere. Positions are
// anchors (fractions of the parent, y down) plus offsets in reference pixels
// of the 1280×720 canvas (see platform/ui.hpp).
#include <string>

#include "platform/math.hpp"
#include "platform/ui.hpp"

namespace kb {
class GameObject;
class Scene;
class Transform;
}  // namespace kb

namespace kb::ui {

inline constexpr Vec4 kButtonColour{0.12f, 0.35f, 0.15f, 0.95f};
inline constexpr Vec4 kPanelColour{0.05f, 0.08f, 0.12f, 0.92f};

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
