#include "desktop/sdl_input.hpp"

#include <algorithm>
#include <cmath>

#include "desktop/phone_keyboard.hpp"
#include "platform/game_object.hpp"
#include "platform/runtime.hpp"
#include "platform/ui_press.hpp"

namespace kb::desktop {
namespace {
constexpr long kMouse = -1;
constexpr float kDeadZone = 0.22f;
constexpr float kMenuPush = 0.6f;  // stick travel (after the dead zone) that steps a menu's focus

float StickAxis(SDL_GameController* pad, SDL_GameControllerAxis axis) {
  const float v = static_cast<float>(SDL_GameControllerGetAxis(pad, axis)) / 32767.0f;
  if (std::abs(v) < kDeadZone) return 0.0f;
  return std::clamp((v - std::copysign(kDeadZone, v)) / (1.0f - kDeadZone), -1.0f, 1.0f);
}
// The handle of the UI element under a point, or none.
ComponentHandle ElementAt(Runtime& rt, Vec2 pos) {
  const Component* c = UiHitTest(rt, pos);
  return c ? c->handle() : ComponentHandle{};
}

}  // namespace

SdlInput::~SdlInput() {
  for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad);
}

SdlInput::Layout SdlInput::ComputeLayout() const {
  const float s = UiScale(screen_);
  return {{170.0f * s, screen_.y - 170.0f * s}, 110.0f * s};
}

// The stick shows during play on a screen that asks for touch controls (the
// match, whose own "Pass" and "Shoot" buttons are clicked like any UI button).
bool SdlInput::OverlayActive(Runtime& rt) const {
  return gameControls_ && rt.timeScale() > 0.0f && rt.input().touchControlsWanted();
}

TouchOverlay SdlInput::Overlay(Runtime& rt) const {
  TouchOverlay o;
  o.visible = OverlayActive(rt);
  if (!o.visible) return o;
  const Layout l = ComputeLayout();
  o.stickCentre = l.stick;
  o.stickRadius = l.stickRadius;
  o.knob = l.stick;
  for (const auto& [id, p] : pointers_) {
    if (p.role == Role::Stick) {
      Vec2 d = p.pos - l.stick;
      const float len = glm::length(d);
      if (len > l.stickRadius) d *= l.stickRadius / len;
      o.knob = l.stick + d;
    }
  }
  return o;
}

void SdlInput::PointerDown(long id, Vec2 pos, Runtime& rt) {
  Pointer p;
  p.pos = pos;
  if (OverlayActive(rt)) {
    const Layout l = ComputeLayout();
    if (glm::length(pos - l.stick) <= l.stickRadius * 1.5f) p.role = Role::Stick;
  }
  if (p.role == Role::None) {
    p.role = Role::Ui;
    p.pressed = ElementAt(rt, pos);
  }
  pointers_[id] = p;
}

void SdlInput::PointerMove(long id, Vec2 pos) {
  auto it = pointers_.find(id);
  if (it != pointers_.end()) it->second.pos = pos;
}

void SdlInput::PointerUp(long id, Vec2 pos, Runtime& rt) {
  auto it = pointers_.find(id);
  if (it == pointers_.end()) return;
  const Pointer p = it->second;
  pointers_.erase(it);
  if (p.role != Role::Ui) return;
  // A click is a press and release on the same element; one that hits no
  // element still ends typing, as a click beside a text box does.
  if (!p.pressed || ElementAt(rt, pos) != p.pressed) {
    queued_.push_back([](Runtime& r) { PointerPressNothing(r); });
    return;
  }
  const ComponentHandle pressed = p.pressed;
  const bool finger = id != kMouse;
  queued_.push_back([pressed, finger](Runtime& r) {
    // The handle, not the address: the element may be gone since the press,
    // and another may stand where it was.
    Component* target = r.Resolve(pressed);
    if (!target) return;
    // The focus moves first, so a field being typed in ends its edit before
    // the button's handler runs (an OK button reads what was typed).
    PointerPress(r, *target);
    // A finger on a text field: the phone's keyboard types into it.
    if (auto* f = dynamic_cast<InputField*>(target); f && finger && r.navigation().editing(r) == f)
      ShowPhoneKeyboard(f->text, f->characterLimit);
  });
}

void SdlInput::SyncTextInput(Runtime& rt) {
  InputField* field = rt.navigation().editing(rt);
  const bool typing = field != nullptr;
  // The phone's keyboard sends the field's whole text after each change.
  if (std::optional<std::string> typed = TakePhoneKeyboardText(); typed && field) {
    for (std::size_t left = field->text.size(); left > 0; left = field->text.size()) {
      rt.navigation().Backspace(rt);
      if (field->text.size() >= left) break;  // nothing more it can drop
    }
    rt.navigation().Type(rt, *typed);
  }
  if (!typing) HidePhoneKeyboard();
  if (typing == textInput_) return;
  textInput_ = typing;
  if (typing) SDL_StartTextInput();
  else SDL_StopTextInput();
}

void SdlInput::HandleEvent(const SDL_Event& e, Runtime& rt, Vec2 pixelScale) {
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const bool down = e.type == SDL_KEYDOWN;
      keys_[e.key.keysym.scancode] = down;
      if (down) rt.input().SetLastDevice(InputDevice::Keyboard);
      if (down) tapped_.insert(e.key.keysym.scancode);
      // Enter, Tab and the arrows reach the field through the UI navigation
      // as keys; Backspace and the characters are queued for it here.
      if (down && e.key.keysym.sym == SDLK_BACKSPACE && rt.navigation().editing(rt))
        queued_.push_back([](Runtime& r) { TypeBackspace(r); });
      break;
    }
    case SDL_TEXTINPUT:
      if (rt.navigation().editing(rt)) {
        std::string chars = e.text.text;
        queued_.push_back([chars](Runtime& r) { TypeText(r, chars); });
      }
      break;
    case SDL_CONTROLLERDEVICEADDED:
      if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which))
        pads_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
      break;
    case SDL_CONTROLLERDEVICEREMOVED: {
      auto it = pads_.find(e.cdevice.which);
      if (it != pads_.end()) {
        SDL_GameControllerClose(it->second);
        pads_.erase(it);
      }
      break;
    }
    case SDL_CONTROLLERBUTTONDOWN:
      rt.input().SetLastDevice(InputDevice::Gamepad);
      break;
    case SDL_CONTROLLERAXISMOTION:
      if (std::abs(e.caxis.value) > static_cast<int>(kDeadZone * 32767.0f))
        rt.input().SetLastDevice(InputDevice::Gamepad);
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.which != SDL_TOUCH_MOUSEID) rt.input().SetLastDevice(InputDevice::Pointer);
      if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
        PointerDown(kMouse, Vec2(static_cast<float>(e.button.x), static_cast<float>(e.button.y)) * pixelScale, rt);
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which != SDL_TOUCH_MOUSEID)
        PointerMove(kMouse, Vec2(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)) * pixelScale);
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
        PointerUp(kMouse, Vec2(static_cast<float>(e.button.x), static_cast<float>(e.button.y)) * pixelScale, rt);
      break;
    case SDL_FINGERDOWN:
      rt.input().SetLastDevice(InputDevice::Touch);
      PointerDown(static_cast<long>(e.tfinger.fingerId), Vec2(e.tfinger.x, e.tfinger.y) * screen_, rt);
      break;
    case SDL_FINGERMOTION:
      PointerMove(static_cast<long>(e.tfinger.fingerId), Vec2(e.tfinger.x, e.tfinger.y) * screen_);
      break;
    case SDL_FINGERUP:
      PointerUp(static_cast<long>(e.tfinger.fingerId), Vec2(e.tfinger.x, e.tfinger.y) * screen_, rt);
      break;
    default:
      break;
  }
}

void SdlInput::ReleaseAll() {
  keys_.clear();
  tapped_.clear();
  pointers_.clear();
}

// A key pressed since the last frame counts as held for this one, even if
// it was already released: a quick tap between two frames is not lost.
bool SdlInput::Held(SDL_Scancode s) const {
  auto it = keys_.find(s);
  return (it != keys_.end() && it->second) || tapped_.count(s) > 0;
}

// Runs clicks and typing gathered since the last frame.
void SdlInput::RunQueued(Runtime& runtime) {
  auto queued = std::move(queued_);
  queued_.clear();
  for (auto& fn : queued) fn(runtime);
}

// The primary pointer: the mouse, else the first finger.
void SdlInput::FeedPointer(InputState& input) const {
  bool pointerHeld = false;
  Vec2 pointerPos = input.pointerPosition();
  if (auto it = pointers_.find(kMouse); it != pointers_.end()) {
    pointerHeld = true;
    pointerPos = it->second.pos;
  } else if (!pointers_.empty()) {
    pointerHeld = true;
    pointerPos = pointers_.begin()->second.pos;
  }
  input.SetPointer(pointerHeld, pointerPos);
}

// Every pad's stick, d-pad and buttons together; the stick pushed far enough
// also steps a menu's focus as the d-pad does.
SdlInput::Pads SdlInput::ReadPads() const {
  Pads p;
  for (auto& [id, pad] : pads_) {
    p.h += StickAxis(pad, SDL_CONTROLLER_AXIS_LEFTX);
    p.v -= StickAxis(pad, SDL_CONTROLLER_AXIS_LEFTY);
    const float sx = StickAxis(pad, SDL_CONTROLLER_AXIS_LEFTX), sy = StickAxis(pad, SDL_CONTROLLER_AXIS_LEFTY);
    auto button = [pad = pad](SDL_GameControllerButton b) { return SDL_GameControllerGetButton(pad, b) != 0; };
    p.left = p.left || button(SDL_CONTROLLER_BUTTON_DPAD_LEFT) || sx < -kMenuPush;
    p.right = p.right || button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT) || sx > kMenuPush;
    p.up = p.up || button(SDL_CONTROLLER_BUTTON_DPAD_UP) || sy < -kMenuPush;
    p.down = p.down || button(SDL_CONTROLLER_BUTTON_DPAD_DOWN) || sy > kMenuPush;
    if (button(SDL_CONTROLLER_BUTTON_DPAD_LEFT)) p.h -= 1.0f;
    if (button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT)) p.h += 1.0f;
    if (button(SDL_CONTROLLER_BUTTON_DPAD_UP)) p.v += 1.0f;
    if (button(SDL_CONTROLLER_BUTTON_DPAD_DOWN)) p.v -= 1.0f;
    p.pass = p.pass || button(SDL_CONTROLLER_BUTTON_A);
    p.shoot = p.shoot || button(SDL_CONTROLLER_BUTTON_X);
    p.start = p.start || button(SDL_CONTROLLER_BUTTON_START);
    p.back = p.back || button(SDL_CONTROLLER_BUTTON_B);
  }
  return p;
}

// The on-screen stick's push, added to `h` and `v` (up is +v).
void SdlInput::AddTouchStick(float& h, float& v) const {
  const Layout l = ComputeLayout();
  for (const auto& [id, p] : pointers_)
    if (p.role == Role::Stick) {
      Vec2 d = (p.pos - l.stick) / l.stickRadius;
      const float len = glm::length(d);
      if (len > 1.0f) d /= len;
      h += d.x;
      v -= d.y;
    }
}

// The arrows and WASD, none while a text field takes the keyboard.
SdlInput::Arrows SdlInput::ReadArrows(bool typing) const {
  Arrows a;
  a.left = !typing && (Held(SDL_SCANCODE_LEFT) || Held(SDL_SCANCODE_A));
  a.right = !typing && (Held(SDL_SCANCODE_RIGHT) || Held(SDL_SCANCODE_D));
  a.up = !typing && (Held(SDL_SCANCODE_UP) || Held(SDL_SCANCODE_W));
  a.down = !typing && (Held(SDL_SCANCODE_DOWN) || Held(SDL_SCANCODE_S));
  return a;
}

// The keys every screen reads: menus, pause and the window's own keys.
void SdlInput::FeedMenuKeys(InputState& input, bool typing, const Pads& pads) const {
  input.SetKey(Key::Escape, Held(SDL_SCANCODE_ESCAPE) || pads.back);
  // Alt+Enter is the fullscreen switch, not a press.
  const bool alt = Held(SDL_SCANCODE_LALT) || Held(SDL_SCANCODE_RALT);
  const bool enter = !alt && (Held(SDL_SCANCODE_RETURN) || Held(SDL_SCANCODE_KP_ENTER));
  input.SetKey(Key::Return, enter);
  input.SetKey(Key::Submit, enter || (!typing && (Held(SDL_SCANCODE_SPACE) || pads.pass)));
  input.SetKey(Key::Tab, Held(SDL_SCANCODE_TAB));
  input.SetKey(Key::LeftShift, Held(SDL_SCANCODE_LSHIFT) || Held(SDL_SCANCODE_RSHIFT));
  input.SetKey(Key::F3, Held(SDL_SCANCODE_F3));
  input.SetKey(Key::F11, Held(SDL_SCANCODE_F11));
  input.SetKey(Key::P, !typing && (Held(SDL_SCANCODE_P) || pads.start));
}

// The axes and the keys of play, left to the autopilot while it plays.
void SdlInput::FeedGameControls(InputState& input, bool typing, const Pads& pads, const Arrows& arrows, float h,
                                float v) const {
  input.SetAxis("Horizontal", h);
  input.SetAxis("Vertical", v);
  input.SetKey(Key::Space, !typing && (Held(SDL_SCANCODE_SPACE) || pads.pass));
  input.SetKey(Key::LeftControl, !typing && (Held(SDL_SCANCODE_LCTRL) || pads.shoot));
  // The arrows also move a menu's focus out of a text field being typed in.
  input.SetKey(Key::Left, arrows.left || Held(SDL_SCANCODE_LEFT) || pads.left);
  input.SetKey(Key::Right, arrows.right || Held(SDL_SCANCODE_RIGHT) || pads.right);
  input.SetKey(Key::Up, arrows.up || Held(SDL_SCANCODE_UP) || pads.up);
  input.SetKey(Key::Down, arrows.down || Held(SDL_SCANCODE_DOWN) || pads.down);
  input.SetKey(Key::A, !typing && Held(SDL_SCANCODE_A));
  input.SetKey(Key::D, !typing && Held(SDL_SCANCODE_D));
  input.SetKey(Key::W, !typing && Held(SDL_SCANCODE_W));
  input.SetKey(Key::S, !typing && Held(SDL_SCANCODE_S));
}

void SdlInput::Feed(InputState& input, Runtime& runtime) {
  RunQueued(runtime);
  SyncTextInput(runtime);
  FeedPointer(input);

  const bool typing = runtime.navigation().editing(runtime) != nullptr;
  const Pads pads = ReadPads();
  float h = pads.h, v = pads.v;
  AddTouchStick(h, v);
  const Arrows arrows = ReadArrows(typing);
  h += (arrows.right ? 1.0f : 0.0f) - (arrows.left ? 1.0f : 0.0f);
  v += (arrows.up ? 1.0f : 0.0f) - (arrows.down ? 1.0f : 0.0f);

  FeedMenuKeys(input, typing, pads);
  if (gameControls_) FeedGameControls(input, typing, pads, arrows, h, v);
  // Taps count for this frame only.
  tapped_.clear();
}

}  // namespace kb::desktop
