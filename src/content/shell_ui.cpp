/*
 * Builds the shell's UI out of the UI kit. The placing helpers take a centre point and size on the
 * 1280×720 canvas, turn them into offsets from the parent's centre through Min and Max, and return
 * the new component so that callers can adjust it further. The art helpers work on images and
 * buttons that already exist, giving them a sprite from the runtime's asset store. Panels, the
 * loading cover and the coins of a burst are built inactive, so nothing of them shows until other
 * code activates them.
 */
#include "content/shell_ui.hpp"

#include <cstddef>

#include "content/characters.hpp"
#include "content/sounds.hpp"
#include "platform/audio.hpp"
#include "platform/game_object.hpp"
#include "platform/render.hpp"
#include "platform/runtime.hpp"
#include "platform/scene.hpp"
#include "presentation/ui_kit.hpp"
#include "shell/CollectCoinsAnimation.hpp"
#include "shell/SwitchState.hpp"

namespace kb::content::shellui {

namespace {
// Serves as both the lower and the upper anchor, so a box keeps its size in reference pixels
// instead of stretching with its parent.
constexpr Vec2 kCentre{0.5f, 0.5f};
// Offsets of a w×h box centred at canvas point (cx, cy), from the parent's centre.
Vec2 Min(float cx, float cy, float w, float h) { return {cx - 640.0f - w / 2, cy - 360.0f - h / 2}; }
// A 200×80 box centred at (740, 400) gets offsets (0, 0) from Min and (200, 80) from Max.
Vec2 Max(float cx, float cy, float w, float h) { return {cx - 640.0f + w / 2, cy - 360.0f + h / 2}; }
}  // namespace

Transform& Canvas(Scene& scene, const std::string& name, int sortOrder, Vec4 colour) {
  GameObject& root = ui::MakeUi(scene, name, nullptr, {0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f});
  root.GetComponent<UiRect>()->sortOrder = sortOrder;
  // A fully transparent colour adds no Image at all, so such a canvas is only a parent for other
  // elements.
  if (colour.a > 0.0f) root.AddComponent<Image>().color = colour;
  return root.transform();
}

Button& ButtonAt(Scene& scene, const std::string& name, Transform* parent, float cx, float cy, float w, float h,
                 const std::string& label, std::function<void()> onClick) {
  Button& b = ui::MakeButton(scene, name, parent, kCentre, kCentre, Min(cx, cy, w, h), Max(cx, cy, w, h), label);
  b.onClick = std::move(onClick);
  return b;
}

// Nothing is coloured here: the component receives the source, both button images and the two
// colours to choose between. The images are looked up once, so both buttons must already have
// theirs.
void ShowSwitch(GameObject& holder, const AudioSource* source, Button& on, Button& off) {
  auto& state = holder.AddComponent<SwitchState>();
  state.source = source;
  state.onButton = on.GetComponent<Image>();
  state.offButton = off.GetComponent<Image>();
  state.plain = ui::kButtonColour;
  state.chosen = kChosen;
}

Text& TextAt(Scene& scene, const std::string& name, Transform* parent, float cx, float cy, float w, float h,
             const std::string& text, float size, TextAlign align, bool bold) {
  return ui::MakeText(scene, name, parent, kCentre, kCentre, Min(cx, cy, w, h), Max(cx, cy, w, h), text, size, align,
                      bold);
}

Image& ImageAt(Scene& scene, const std::string& name, Transform* parent, float cx, float cy, float w, float h,
               Vec4 colour) {
  return ui::MakeImage(scene, name, parent, kCentre, kCentre, Min(cx, cy, w, h), Max(cx, cy, w, h), colour);
}

UiFigure& FigureAt(Scene& scene, const std::string& name, Transform* parent, float cx, float cy, float w, float h,
                   int index) {
  GameObject& o = ui::MakeUi(scene, name, parent, kCentre, kCentre, Min(cx, cy, w, h), Max(cx, cy, w, h));
  auto& figure = o.AddComponent<UiFigure>();
  // The index passes through CharacterIndex here and for the kit below, so kit, skin, hair and
  // boots belong to the same character.
  const Character& c = Characters()[static_cast<std::size_t>(CharacterIndex(index))];
  figure.kit = CharacterKit(scene.runtime().assets(), CharacterIndex(index));
  figure.skin = c.skin;
  figure.hair = c.hair;
  figure.boots = c.boots;
  return figure;
}

// The asset store is reached through the image, so the image must already be part of a scene.
// White replaces any colour set earlier, which would otherwise tint the picture.
Image& UseArt(Image& image, ShellArt art) {
  image.sprite = ShellSprite(image.runtime().assets(), art);
  image.color = Vec4(1.0f);
  image.preserveAspect = true;
  return image;
}

Image& ArtAt(Scene& scene, const std::string& name, Transform* parent, float cx, float cy, float w, float h,
             ShellArt art) {
  Image& image = ImageAt(scene, name, parent, cx, cy, w, h, Vec4(1.0f));
  image.sprite = ShellSprite(scene.runtime().assets(), art);
  image.preserveAspect = true;
  return image;
}

Button& ArtButton(Button& button, ShellArt art) {
  // The face is the Image on the button's own object, which must exist; the label is looked for
  // among the children and may be missing.
  Image* face = button.gameObject().GetComponent<Image>();
  face->sprite = ShellSprite(button.runtime().assets(), art);
  face->color = Vec4(1.0f);
  face->preserveAspect = true;
  if (Text* label = button.gameObject().GetComponentInChildren<Text>(true)) label->gameObject().SetActive(false);
  return button;
}

Button& IconButton(Button& button, ShellArt art) {
  if (Text* label = button.gameObject().GetComponentInChildren<Text>(true)) label->gameObject().SetActive(false);
  // Anchored to the whole button with a 6 pixel inset, so a 60×60 button gets a 48×48 icon.
  Image& icon = ui::MakeImage(button.gameObject().scene(), button.gameObject().name + "Icon", &button.transform(),
                              {0.0f, 0.0f}, {1.0f, 1.0f}, {6, 6}, {-6, -6}, Vec4(1.0f));
  // The icon lies over the button, so it must not catch the pointer itself or it would take the
  // presses meant for the button.
  UseArt(icon, art).raycastTarget = false;
  return button;
}

GameObject& Panel(Scene& scene, const std::string& name, Transform* parent, const std::string& title, float w,
                  float h, int sortOrder) {
  GameObject& panel = ui::MakeUi(scene, name, parent, kCentre, kCentre, {-w / 2, -h / 2}, {w / 2, h / 2});
  panel.GetComponent<UiRect>()->sortOrder = sortOrder;
  panel.AddComponent<UiPanel>();
  panel.AddComponent<Image>().color = ui::kPanelColour;
  ui::MakeText(scene, name + "Title", &panel.transform(), {0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 16.0f}, {0.0f, 76.0f},
               title, 44.0f, TextAlign::Center, true);
  // Hidden only after the title is in place; callers can go on adding children to the returned
  // panel before it is shown.
  panel.SetActive(false);
  return panel;
}

GameObject& LoadingCover(Scene& scene, Transform* parent) {
  GameObject& o = ui::MakeUi(scene, "LoadingCover", parent, {0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f});
  // Above the default order of a panel (10) and that of a coin burst (50).
  o.GetComponent<UiRect>()->sortOrder = 100;
  o.AddComponent<Image>().color = {0.0f, 0.0f, 0.0f, 0.88f};
  ui::MakeText(scene, "LoadingCoverText", &o.transform(), kCentre, kCentre, {-300.0f, -30.0f}, {300.0f, 30.0f},
               "Loading...", 40.0f, TextAlign::Center, true);
  o.SetActive(false);
  return o;
}

CollectCoinsAnimation& CoinBurst(Scene& scene, const std::string& name, Transform* parent, float cx, float cy,
                                 float dx, float dy, int count) {
  // With zero width and height Min and Max give the same offsets, so the anchor is a single point
  // and each 28×28 coin is centred on it.
  GameObject& anchor = ui::MakeUi(scene, name, parent, kCentre, kCentre, Min(cx, cy, 0, 0), Max(cx, cy, 0, 0));
  anchor.GetComponent<UiRect>()->sortOrder = 50;
  auto& burst = anchor.AddComponent<CollectCoinsAnimation>();
  auto& sound = anchor.AddComponent<AudioSource>();
  sound.clip = GameSoundClip(scene.runtime().assets(), GameSound::Select);
  burst.pointX = dx;
  burst.pointY = dy;
  for (int i = 0; i < count; ++i) {
    GameObject& coin =
        ui::MakeUi(scene, name + "Coin" + std::to_string(i), &anchor.transform(), kCentre, kCentre, {-14, -14}, {14, 14});
    UseArt(coin.AddComponent<Image>(), ShellArt::Coin);
    // Coins rest inactive, and the burst keeps pointers to their transforms, so they have to live
    // as long as it does.
    coin.SetActive(false);
    burst.coins.push_back(&coin.transform());
  }
  return burst;
}

}  // namespace kb::content::shellui
