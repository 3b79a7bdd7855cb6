#pragma once
// Reads the match's panels as a person would and presses on: "Next" on the
// half-time panel once the play has been frozen for a moment, and, for a demo
// that plays match after match, "Replay" once the full-time result has been
// shown for a while.
#include <cstdint>
#include <string>

#include "platform/input.hpp"
#include "sim/autopilot.hpp"

namespace kb {
class Button;
class GameObject;
class PreferencesStore;
class Runtime;
}  // namespace kb

namespace kb::sim {

// Frames a person looks at the half-time panel before pressing "Next".
inline constexpr int kHalfTimeReadFrames = 30;
// Frames the full-time result stays up before a demo presses "Replay".
inline constexpr int kFullTimeReadFrames = 180;

// The button named `name` in the tree under `root`, or null.
Button* FindButton(GameObject& root, const std::string& name);

class PanelPresser {
 public:
  enum class AtFullTime { Stay, Replay };
  explicit PanelPresser(AtFullTime atFullTime) : atFullTime_(atFullTime) {}

  // Called once between frames, after the one just played.
  void AfterFrame(Runtime& runtime);

 private:
  AtFullTime atFullTime_;
  int frozenFrames_ = 0;
  int fullTimeFrames_ = 0;
};

// The match a demo plays, written to the store before it opens: a quick match,
// as simulate plays by default, so its "Replay" starts the next match and a
// demo never moves the player's tournament on.
void SetUpDemoMatch(PreferencesStore& prefs);

// The autopilot playing the user's side match after match, through half time
// and on to the next match after full time (the window's demo and screenshots).
class DemoPilot final : public InputSource {
 public:
  explicit DemoPilot(std::uint64_t seed) : pilot_(seed) {}
  void Feed(InputState& input, Runtime& runtime) override { pilot_.Feed(input, runtime); }
  // Called once between frames. Not part of Feed: the frame's time step is
  // taken before its input, so a press there would act a frame late.
  void AfterFrame(Runtime& runtime) { panels_.AfterFrame(runtime); }

 private:
  Autopilot pilot_;
  PanelPresser panels_{PanelPresser::AtFullTime::Replay};
};

}  // namespace kb::sim
