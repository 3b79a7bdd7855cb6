#pragma once
// A model of a person at the keyboard (or a touch stick's eight notches):
// the autopilot decides, but what reaches the game is what a person's hands
// would give. The stick takes one of eight directions, every decision
// arrives a reaction time late, and each press comes with a seeded error in
// its aim and its timing. It measures how winnable the levels are for a
// person; the autopilot alone steers with a precision nobody has.
#include <cstdint>
#include <deque>

#include "platform/input.hpp"
#include "platform/random.hpp"
#include "sim/autopilot.hpp"

namespace kb::sim {

class PersonPilot final : public InputSource {
 public:
  static constexpr int kReactionFrames = 15;  // 250 ms at 60 frames a second
  static constexpr float kAimErrorDeg = 10.0f;  // each press's stick is off by up to this
  static constexpr int kLateFramesMax = 6;      // and comes up to 100 ms later still
  static constexpr int kTapFrames = 6;          // a tap holds a key at least this long

  explicit PersonPilot(std::uint64_t seed);
  void FollowChallenges(bool on) { autopilot_.FollowChallenges(on); }
  void Feed(InputState& input, Runtime& runtime) override;

  // One of the eight stick notches (components -1, 0 or 1) nearest to the
  // direction of (h, v) turned by `errorDeg`; zero for a stick at rest.
  static Vec2 Notch(Vec2 stick, float errorDeg);

 private:
  struct Hands {
    Vec2 stick{0.0f};
    bool pass = false;
    bool shoot = false;
  };
  Autopilot autopilot_;
  Random random_;
  InputState wanted_;         // what the autopilot asks for this frame
  std::deque<Hands> seen_;    // its asks, oldest first, until the reaction time has passed
  bool wasAsked_ = false;     // the reacted-to ask held a key last frame
  int lateFrames_ = 0;        // the current press still waits this long
  int tapLeft_ = 0;           // frames the current press is still held for
  Hands press_;               // the keys of the current press
  float aimErrorDeg_ = 0.0f;  // the last press's aim error, kept on the stick
};

}  // namespace kb::sim
