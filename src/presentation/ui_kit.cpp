#include "presentation/ui_kit.hpp"

#include "platform/game_object.hpp"
#include "platform/scene.hpp"

namespace kb::ui {

GameObject& MakeUi(Scene& scene, const std::string& name, Transform* parent, Vec2 aMin, Vec2 aMax, Vec2 oMin,
                   Vec2 oMax) {
  GameObject& o = scene.CreateObject(name, "Untagged", parent);
  o.AddComponent<UiRect>().Set(aMin, aMax, oMin, oMax);
  return o;
}

Text& MakeText(Scene& scene, const std::string& name, Transform* parent, Vec2 aMin, Vec2 aMax, Vec2 oMin, Vec2 oMax,
               const std::string& text, float size, TextAlign align, bool bold) {
  GameObject& o = MakeUi(scene, name, parent, aMin, aMax, oMin, oMax);
  auto& t = o.AddComponent<Text>();
  t.text = text;
  t.fontSize = size;
  t.align = align;
  t.bold = bold;
  return t;
}

Image& MakeImage(Scene& scene, const std::string& name, Transform* parent, Vec2 aMin, Vec2 aMax, Vec2 oMin, Vec2 oMax,
                 Vec4 colour) {
  GameObject& o = MakeUi(scene, name, parent, aMin, aMax, oMin, oMax);
  auto& img = o.AddComponent<Image>();
  img.color = colour;
  return img;
}

Button& MakeButton(Scene& scene, const std::string& name, Transform* parent, Vec2 aMin, Vec2 aMax, Vec2 oMin,
                   Vec2 oMax, const std::string& label) {
  GameObject& o = MakeUi(scene, name, parent, aMin, aMax, oMin, oMax);
  o.AddComponent<Image>().color = kButtonColour;
  auto& button = o.AddComponent<Button>();
  MakeText(scene, name + "Label", &o.transform(), {0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}, label, 28.0f,
           TextAlign::Center, true);
  return button;
}

GameObject& MakePanel(Scene& scene, const std::string& name, Transform* parent, const std::string& title) {
  GameObject& panel = MakeUi(scene, name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {-320.0f, -200.0f}, {320.0f, 200.0f});
  panel.GetComponent<UiRect>()->sortOrder = 10;
  panel.AddComponent<Image>().color = kPanelColour;
  MakeText(scene, name + "Title", &panel.transform(), {0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 20.0f}, {0.0f, 80.0f}, title,
           48.0f, TextAlign::Center, true);
  return panel;
}

}  // namespace kb::ui
