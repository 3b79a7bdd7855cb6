#pragma once
// UI pieces the shell's scenes share: buttons placed on the 1280×720 canvas,
// panels, coin bursts, the loading cover. Built from the UI kit.
#include <functional>
#include <string>

#include "content/shell_art.hpp"
#include "platform/math.hpp"
#include "platform/ui.hpp"

namespace kb {
class AudioSource;
class CollectCoinsAnimation;
class GameObject;
class Scene;
class Transform;
class UiFigure;
}  // namespace kb

namespace kb::content::shellui {

inline constexpr Vec4 kGold{1.0f, 0.84f, 0.2f, 1.0f};
inline constexpr Vec4 kDim{0.0f, 0.0f, 0.0f, 0.8f};
inline constexpr Vec4 kChosen{0.16f, 0.55f, 0.26f, 1.0f};  // the setting in effect of an on/off pair

// A full-screen root drawn at `sortOrder` among the roots.
Transform& Canvas(Scene& scene, const std::string& name, int sortOrder, Vec4 colour);
// A button of w×h reference pixels centred at (cx, cy) of its parent's centre
// frame (the canvas centre is (640, 360)), calling `onClick`.
Button& ButtonAt(Scene& scene, const std::string& name, Transform* parent, float cx, float cy, float w, float h,
                 const std::string& label, std::function<void()> onClick);
// The panel's way back: Escape and the pad's B press it.
inline Button& BackButton(Button& button) {
  button.cancel = true;
  return button;
}
// A button of a level's HUD: the stick and the Pass/Shoot keys play the level,
// so the menu focus never lands on it (Space would press it instead of passing).
inline Button& HudButton(Button& button) {
  button.navigable = false;
  return button;
}
// A HUD button over play (retry, settings, pause): Tab reaches it and Enter
// presses it, while the arrows and Space stay the game's.
inline Button& HudTabStop(Button& button) {
  button.tabOnly = true;
  return button;
}
// Lights whichever of an on/off pair is in effect for `source` (muted: off).
void ShowSwitch(GameObject& holder, const AudioSource* source, Button& on, Button& off);
Text& TextAt(Scene& scene, const std::string& name, Transform* parent, float cx, float cy, float w, float h,
             const std::string& text, float size, TextAlign align = TextAlign::Center, bool bold = false);
Image& ImageAt(Scene& scene, const std::string& name, Transform* parent, float cx, float cy, float w, float h,
               Vec4 colour);
// A footballer standing in a w×h box: the match's figure, drawn in 3D by the
// renderer, in character `index`'s kit, skin, hair and boots.
UiFigure& FigureAt(Scene& scene, const std::string& name, Transform* parent, float cx, float cy, float w, float h,
                   int index);
// A picture of the shell's art in a w×h box (aspect kept).
Image& ArtAt(Scene& scene, const std::string& name, Transform* parent, float cx, float cy, float w, float h,
             ShellArt art);
// Gives an image the art's picture (a coin icon, a key).
Image& UseArt(Image& image, ShellArt art);
// A button drawn as a picture (a star): no text label, the art is its face.
Button& ArtButton(Button& button, ShellArt art);
// A button that keeps its colour with a picture on it instead of its text
// label (the level HUD's retry, settings and pause).
Button& IconButton(Button& button, ShellArt art);
// A panel of w×h centred on the screen with a title, hidden.
GameObject& Panel(Scene& scene, const std::string& name, Transform* parent, const std::string& title, float w = 720.0f,
                  float h = 460.0f, int sortOrder = 10);
// A full-screen "Loading..." cover above everything, hidden.
GameObject& LoadingCover(Scene& scene, Transform* parent);
// A burst of `count` coin icons resting (hidden) at (cx, cy) that jump to
// (cx + dx, cy - dy) on screen, with the coin sound.
CollectCoinsAnimation& CoinBurst(Scene& scene, const std::string& name, Transform* parent, float cx, float cy, float dx,
                                 float dy, int count = 8);

}  // namespace kb::content::shellui
