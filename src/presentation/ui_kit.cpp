/*
 * The Make functions build on each other: MakeUi creates the object and its rectangle, and the
 * rest add a text, image, button or panel to it. PanelRows then stacks content in an existing
 * panel. Each row measures its text, widens width_ if needed and takes its top from Row, which
 * moves y_ down. The panel's own rectangle changes only in Finish, so that call comes after the
 * last row.
 */
#include "presentation/ui_kit.hpp"

#include "platform/game_object.hpp"
#include "platform/scene.hpp"
#include "platform/text_metrics.hpp"

#include <algorithm>

namespace kb::ui {

namespace {
constexpr float kLabelSize = 28.0f;   // MakeButton's label
constexpr float kLabelPad = 20.0f;    // each side of a label inside its button
constexpr Vec2 kTopCentre{0.5f, 0.0f};
}  // namespace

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
  // The label is a child stretched over the whole button, so it stays centred whatever the
  // button's width.
  MakeText(scene, name + "Label", &o.transform(), {0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}, label, kLabelSize,
           TextAlign::Center, true);
  return button;
}

GameObject& MakePanel(Scene& scene, const std::string& name, Transform* parent, const std::string& title) {
  // All four anchors meet at the parent's centre, so the offsets alone give the size; PanelRows
  // reads the width from them.
  GameObject& panel = MakeUi(scene, name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {-320.0f, -200.0f}, {320.0f, 200.0f});
  panel.GetComponent<UiRect>()->sortOrder = 10;
  panel.AddComponent<UiPanel>();
  panel.AddComponent<Image>().color = kPanelColour;
  MakeText(scene, name + "Title", &panel.transform(), {0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 20.0f}, {0.0f, 80.0f}, title,
           48.0f, TextAlign::Center, true);
  return panel;
}


// Must measure with the size and weight MakeButton draws with. A label 180 wide needs 180 + 2 * 20
// = 220, which beats a minimum of 200.
float ButtonWidthFor(const std::string& label, float minWidth) {
  return std::max(minWidth, TextLineWidth(label, kLabelSize, true) + 2.0f * kLabelPad);
}

PanelRows::PanelRows(Scene& scene, GameObject& panel, float top) : scene_(scene), panel_(panel), y_(top) {
  // The panel must already have a UiRect. Its present width is the starting value, so rows can
  // only widen it.
  const UiRect* r = panel.GetComponent<UiRect>();
  width_ = r->offsetMax.x - r->offsetMin.x;
}

float PanelRows::Row(float height) {
  // The gap goes before each row but the first. From 84, a row 40 high returns 84 and leaves y_ at
  // 124; the next one returns 140.
  if (!first_) y_ += kRowGap;
  first_ = false;
  const float top = y_;
  y_ += height;
  return top;
}

Text& PanelRows::Line(const std::string& name, const std::string& text, float size, bool bold,
                      const std::string& widest) {
  const TextSize ink = MeasureText(widest.empty() ? text : widest, size, bold);
  width_ = std::max(width_, ink.width + 2.0f * kPad);
  const float top = Row(ink.height);
  // Two pixels of slack on each side keep the box a little wider than the measured text.
  return MakeText(scene_, name, &panel_.transform(), kTopCentre, kTopCentre, {-ink.width / 2 - 2, top},
                  {ink.width / 2 + 2, top + ink.height}, text, size, TextAlign::Center, bold);
}

Text& PanelRows::Figure(const std::string& name, const std::string& label, const std::string& widest, float size) {
  // Labels end and figures start at the panel's middle, so the figures of
  // several rows line up.
  constexpr float kGap = 9.0f;  // each side of the middle
  const TextSize l = MeasureText(label, size, false);
  const TextSize v = MeasureText(widest, size, true);
  // The wider half sets both, which keeps the row symmetric: a label of 120 and a value of 50 give
  // 120 + 9 + 2 = 131 on each side.
  const float half = std::max(l.width, v.width) + kGap + 2.0f;
  width_ = std::max(width_, 2.0f * half + 2.0f * kPad);
  const float h = std::max(l.height, v.height);
  const float top = Row(h);
  MakeText(scene_, name + "Label", &panel_.transform(), kTopCentre, kTopCentre, {-half, top}, {-kGap, top + h}, label,
           size, TextAlign::Right);
  // The value starts empty; the caller fills it through the returned reference.
  return MakeText(scene_, name, &panel_.transform(), kTopCentre, kTopCentre, {kGap, top}, {half, top + h}, "", size,
                  TextAlign::Left, true);
}

std::vector<Button*> PanelRows::Buttons(const std::vector<RowButton>& buttons) {
  float total = 0.0f, h = 0.0f;
  int shown = 0;
  std::vector<float> widths;
  for (const RowButton& b : buttons) {
    // Hidden buttons get a width too, so that widths and buttons share one index.
    widths.push_back(ButtonWidthFor(b.label, b.minWidth));
    if (!b.shown) continue;
    // Gaps are counted only between shown buttons: 200 and 260 wide make 200 + 24 + 260 = 484, so
    // the row runs from -242 to 242 and the second button starts at -18.
    total += widths.back() + (shown++ > 0 ? kButtonGap : 0.0f);
    h = std::max(h, b.height);
  }
  width_ = std::max(width_, total + 2.0f * kPad);
  // With nothing shown, Row is not called, so neither height nor gap is used up.
  const float top = shown > 0 ? Row(h) : y_;
  std::vector<Button*> out;
  float x = -total / 2;
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    const RowButton& b = buttons[i];
    const float by = top + (h - b.height) / 2;
    const float left = b.shown ? x : -widths[i] / 2;
    // Hidden buttons are still created, so the returned list matches the order and length of the
    // input.
    out.push_back(&MakeButton(scene_, b.name, &panel_.transform(), kTopCentre, kTopCentre, {left, by},
                              {left + widths[i], by + b.height}, b.label));
    if (!b.shown) {
      out.back()->gameObject().SetActive(false);
      continue;
    }
    x += widths[i] + kButtonGap;
  }
  return out;
}

float PanelRows::Space(float height) { return Row(height); }

void PanelRows::Finish(float minWidth) {
  // The maximum wins over both the content and minWidth.
  const float w = std::min(kMaxWidth, std::max(width_, minWidth));
  const float h = y_ + kPad;
  UiRect* r = panel_.GetComponent<UiRect>();
  // Growing around the old centre moves the top edge up; the rows follow, being anchored to the
  // panel's top.
  const Vec2 centre = (r->offsetMin + r->offsetMax) * 0.5f;
  r->offsetMin = centre - Vec2(w / 2, h / 2);
  r->offsetMax = centre + Vec2(w / 2, h / 2);
}

}  // namespace kb::ui
