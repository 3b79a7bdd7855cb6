#pragma once
#include <cstdint>
// Keyboard, game controllers, mouse and touch → the runtime's input state.
// SDL events are gathered between frames; Feed (at the top of each frame)
// writes axes and keys and runs queued clicks, so handlers run inside the frame.
#include <SDL.h>

#include <functional>
#include <map>
#include <set>
#include <vector>

#include "desktop/overlays.hpp"
#include "platform/input.hpp"
#include "platform/ui.hpp"

namespace kb::desktop {

class SdlInput final : public InputSource {
 public:
  ~SdlInput() override;
  // `pixelScale`: drawable pixels per window point (high-DPI windows).
  void HandleEvent(const SDL_Event& e, Runtime& rt, Vec2 pixelScale);
  void Feed(InputState& input, Runtime& runtime) override;
  // Focus lost: nothing stays held (keys, buttons, the stick, touches).
  void ReleaseAll();
  void SetScreen(Vec2 pixels) { screen_ = pixels; }
  // While the autopilot plays, the game keys and axes are left to it.
  void SetGameControls(bool on) { gameControls_ = on; }

  TouchOverlay Overlay(Runtime& rt) const;

 private:
  enum class Role { None, Stick, Ui };
  struct Pointer {
    Role role = Role::None;
    Vec2 pos{0.0f};
    ComponentHandle pressed;  // the UI element pressed, if any
  };
  struct Layout {
    Vec2 stick;
    float stickRadius;
  };
  Layout ComputeLayout() const;
  bool OverlayActive(Runtime& rt) const;
  void PointerDown(long id, Vec2 pos, Runtime& rt);
  void PointerMove(long id, Vec2 pos);
  void PointerUp(long id, Vec2 pos, Runtime& rt);

  // The steps of Feed, in its order.
  struct Pads {
    float h = 0.0f, v = 0.0f;  // sticks and d-pads, up is +v
    bool left = false, right = false, up = false, down = false;  // menu steps
    bool pass = false, shoot = false, start = false, back = false;
  };
  struct Arrows {
    bool left = false, right = false, up = false, down = false;
  };
  bool Held(SDL_Scancode s) const;
  void RunQueued(Runtime& runtime);
  void FeedPointer(InputState& input) const;
  Pads ReadPads() const;
  void AddTouchStick(float& h, float& v) const;
  Arrows ReadArrows(bool typing) const;
  void FeedMenuKeys(InputState& input, bool typing, const Pads& pads) const;
  void FeedGameControls(InputState& input, bool typing, const Pads& pads, const Arrows& arrows, float h,
                        float v) const;

  Vec2 screen_{1280.0f, 720.0f};
  bool gameControls_ = true;
  std::map<SDL_Scancode, bool> keys_;
  std::set<SDL_Scancode> tapped_;  // went down since the last Feed
  std::map<SDL_JoystickID, SDL_GameController*> pads_;
  std::map<long, Pointer> pointers_;  // -1: the mouse, else a finger
  std::vector<std::function<void(Runtime&)>> queued_;
  // Whether SDL's text input is on: it follows the field the runtime's UI
  // navigation is editing, which may change or vanish at any frame.
  bool textInput_ = false;
  void SyncTextInput(Runtime& rt);

};

}  // namespace kb::desktop
