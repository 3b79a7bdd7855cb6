#include "sim/person_pilot.hpp"

#include <cmath>

#include "platform/math.hpp"

namespace kb::sim {

PersonPilot::PersonPilot(std::uint64_t seed) : autopilot_(seed), random_(seed ^ 0xA24BAED4963EE407ull) {
  // A person presses the direction wanted and lets the game turn.
  autopilot_.SteerDirectly(true);
}

Vec2 PersonPilot::Notch(Vec2 stick, float errorDeg) {
  if (std::fabs(stick.x) < 0.2f && std::fabs(stick.y) < 0.2f) return Vec2(0.0f);
  const float angle = std::atan2(stick.y, stick.x) + errorDeg * kDegToRad;
  const float step = 45.0f * kDegToRad;
  const float notch = std::round(angle / step) * step;
  return {std::round(std::cos(notch)), std::round(std::sin(notch))};
}

void PersonPilot::Feed(InputState& input, Runtime& runtime) {
  autopilot_.Feed(wanted_, runtime);
  seen_.push_back({{wanted_.GetAxis("Horizontal"), wanted_.GetAxis("Vertical")},
                   wanted_.GetKey(Key::Space),
                   wanted_.GetKey(Key::LeftControl)});
  Hands now;  // nothing reacted to yet: hands at rest
  if (static_cast<int>(seen_.size()) > kReactionFrames) {
    now = seen_.front();
    seen_.pop_front();
  }

  // A new ask for a key: this press's errors are drawn.
  const bool asked = now.pass || now.shoot;
  if (asked && !wasAsked_ && tapLeft_ == 0) {
    lateFrames_ = random_.Range(0, kLateFramesMax + 1);
    aimErrorDeg_ = random_.Range(-kAimErrorDeg, kAimErrorDeg);
    press_ = now;
    tapLeft_ = kTapFrames;
  }
  wasAsked_ = asked;

  Hands out;
  out.stick = Notch(now.stick, aimErrorDeg_);
  if (lateFrames_ > 0) {
    --lateFrames_;
  } else if (tapLeft_ > 0 || asked) {
    // Held at least a tap, and for as long as the ask lasts.
    out.pass = press_.pass || (asked && now.pass);
    out.shoot = press_.shoot || (asked && now.shoot);
    if (tapLeft_ > 0) --tapLeft_;
    if (tapLeft_ == 0 && !asked) press_ = {};
  }
  input.SetAxis("Horizontal", out.stick.x);
  input.SetAxis("Vertical", out.stick.y);
  input.SetKey(Key::Space, out.pass);
  input.SetKey(Key::LeftControl, out.shoot);
}

}  // namespace kb::sim
