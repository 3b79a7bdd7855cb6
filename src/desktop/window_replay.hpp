#pragma once
// The window's part in replays. Play steps in fixed frames of 1/60 s from
// real time (as headless runs do), so a match in the window can be kept and
// played again. Every match and challenge level played to its end is
// recorded into the replays folder beside the saves (the newest kept), or to
// the file --record names; --replay plays a file back in place of the
// person's input, with its own keys: pause, double speed, back to the menu.
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>

#include "desktop/desktop_options.hpp"
#include "platform/replay.hpp"

namespace kb {
class PreferencesStore;
class Runtime;
}  // namespace kb

namespace kb::desktop {

// Turns real time into fixed frames: how many are due since the last call.
class FrameClock {
 public:
  static constexpr float kFrame = 1.0f / 60.0f;
  static constexpr int kMaxFramesAtOnce = 6;  // a stall (a breakpoint, a slow load) is not caught up
  int FramesDue(float realSeconds);

 private:
  double owed_ = 0.0;
};

// Where replays go when no --record file is named: "replays" beside the
// preferences file.
std::string ReplaysFolder(const std::string& prefsPath);

// Keeps every recorded match and level as a file: the --record file when one
// is named (a later match replaces it), else a new file in the replays
// folder, of which the newest `kKept` stay.
class ReplayKeeper {
 public:
  static constexpr int kKept = 20;
  ReplayKeeper(replay::GameRules rules, std::uint64_t seed, std::string recordFile, std::string folder);
  replay::Recorder& recorder() { return recorder_; }
  // A run that stops before its match ends (a screenshot) keeps what it played.
  void KeepUnfinished(Runtime& rt);
  const std::string& lastWritten() const { return lastWritten_; }

 private:
  void Keep(replay::Recording&& recording);
  std::string recordFile_, folder_;
  std::string lastWritten_;
  int written_ = 0;
  replay::Recorder recorder_;
};

// A replay played in the window: the recording's input instead of the
// person's. Space or P pauses, 2 or F toggles double speed, Escape (or the
// pad's B) goes back to the menu on the player's own store.
class WindowPlayback {
 public:
  WindowPlayback(replay::Recording recording, replay::GameRules rules);
  // Sets the runtime up as the recording began and builds its scene; false
  // with a message when it cannot.
  bool Begin(Runtime& rt);
  // Frames to run now, given the fixed frames real time made due.
  int FramesToRun(int due) const;
  void BeforeFrame(Runtime& rt) { player_.BeforeTick(rt); }
  // A key the replay answers; true when it took it.
  bool HandleKey(SDL_Keycode key);
  bool quitRequested() const { return quit_; }
  bool active() const { return active_; }
  bool done() const { return player_.done(); }
  // Ends the playback (the player leaves the runtime).
  void End(Runtime& rt);
  // The label over the picture ("REPLAY", with the speed or "paused").
  std::string Label() const;
  // Said once the last frame has run: whether it played as recorded.
  std::string Verdict() const;

 private:
  replay::Player player_;
  bool active_ = false;
  bool paused_ = false;
  bool fast_ = false;
  bool quit_ = false;
};

// Reads a replay for --replay; false with a message naming the file and why.
bool LoadReplayForWindow(const std::string& path, replay::Recording& recording, std::string& why);

}  // namespace kb::desktop
