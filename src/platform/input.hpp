#pragma once
// Input state: the touch-controls layer the game reads.
//
// Axes "Horizontal" and "Vertical" lie in [-1, 1]. Keys are held or not;
// "down" and "up" are true only in the frame in which the key changed. The
// pointer is the mouse or a touch, in screen pixels with y pointing down.
// Backends (keyboard, gamepad, on-screen stick) and scripted sources (tests,
// the autopilot) write this state; game code only reads it.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.hpp"

namespace kb {

class Runtime;

// Up, Down, Left and Right are the arrow keys and the gamepad's d-pad and
// stick pushed well over; the game steers with the axes, menus move with these.
// Submit is a person pressing a menu element: Enter, or Space or gamepad A
// while no text is typed. Backends write it alongside Space; scripted players
// (the autopilot) write only the game keys, so they never press a menu button.
enum class Key : std::uint8_t {
  Space, LeftControl, Escape, Return, P, F3, F11,
  Up, Down, Left, Right, W, A, S, D,
  Tab, LeftShift, Submit,
  Count
};

// The kind of device a person used last: prompts name its key or button.
// Pointer: a mouse, or a screen not yet touched; Touch: a finger on the screen.
enum class InputDevice : std::uint8_t { Pointer, Keyboard, Gamepad, Touch };

class InputState {
 public:
  float GetAxis(std::string_view name) const;
  void SetAxis(std::string_view name, float value);  // clamped to [-1, 1]

  bool GetKey(Key k) const { return held_[Index(k)]; }
  bool GetKeyDown(Key k) const { return down_[Index(k)]; }
  bool GetKeyUp(Key k) const { return up_[Index(k)]; }
  void SetKey(Key k, bool held);
  // Takes a key that did its job (a menu pressed a button with it): it reads
  // as up from now until it is released and pressed again, so the same press
  // does not also pass the ball when the button resumes play.
  void Swallow(Key k);

  bool pointerHeld() const { return pointerHeld_; }
  bool pointerDown() const { return pointerDown_; }
  bool pointerUp() const { return pointerUp_; }
  Vec2 pointerPosition() const { return pointerPosition_; }
  void SetPointer(bool held, Vec2 position);

  // Whether the screen shown wants on-screen touch controls (the stick): the
  // match sets it while its buttons exist; a backend that draws touch
  // controls reads it. Untouched by ReleaseAll and EndFrame.
  bool touchControlsWanted() const { return touchControlsWanted_; }
  void SetTouchControlsWanted(bool wanted) { touchControlsWanted_ = wanted; }

  // The device a person pressed, clicked or pushed last; backends set it as
  // input arrives. Untouched by ReleaseAll and EndFrame.
  InputDevice lastDevice() const { return lastDevice_; }
  void SetLastDevice(InputDevice device) { lastDevice_ = device; }

  // What stays from frame to frame (held and swallowed keys, the pointer's
  // press, the axes, the last device), as a replay saves it at its start.
  struct Held {
    std::uint32_t keys = 0;       // bit i: Key i held
    std::uint32_t swallowed = 0;  // bit i: Key i taken until released
    bool pointer = false;
    InputDevice device = InputDevice::Pointer;
    float horizontal = 0.0f, vertical = 0.0f;
  };
  Held held() const;
  void Restore(const Held& held);  // the one-frame flags are left clear

  // Releases every key, the pointer and centres both axes (focus lost).
  void ReleaseAll();
  // Called by the runtime at the end of each frame: clears the one-frame flags.
  void EndFrame();

 private:
  static std::size_t Index(Key k) { return static_cast<std::size_t>(k); }
  float horizontal_ = 0.0f;
  float vertical_ = 0.0f;
  std::array<bool, static_cast<std::size_t>(Key::Count)> held_{};
  std::array<bool, static_cast<std::size_t>(Key::Count)> down_{};
  std::array<bool, static_cast<std::size_t>(Key::Count)> up_{};
  std::array<bool, static_cast<std::size_t>(Key::Count)> swallowed_{};
  bool pointerHeld_ = false;
  bool pointerDown_ = false;
  bool pointerUp_ = false;
  Vec2 pointerPosition_{0.0f};
  bool touchControlsWanted_ = false;
  InputDevice lastDevice_ = InputDevice::Pointer;
};

// Something that writes input once per frame, before any component runs
// (the autopilot, a scripted test sequence).
class InputSource {
 public:
  virtual ~InputSource() = default;
  virtual void Feed(InputState& input, Runtime& runtime) = 0;
};

}  // namespace kb
