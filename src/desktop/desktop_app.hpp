#pragma once
// The desktop front end: a window, a renderer, input and sound around the
// headless game. Only this folder knows SDL2 and OpenGL.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "desktop/desktop_options.hpp"
#include "platform/input.hpp"
#include "platform/replay.hpp"

namespace kb {
class Runtime;
}

namespace kb::desktop {

// The autopilot of --demo and --screenshot runs.
struct Autoplay {
  std::shared_ptr<InputSource> input;        // plays the user's side
  std::function<void(Runtime&)> afterFrame;  // between frames: presses on through the match's panels
};

// What the window needs from the game; the app wires it (apps/game_hooks.cpp),
// so the backend knows no scene or autopilot of its own.
struct GameHooks {
  std::function<void(Runtime&)> install;  // registers the game's scenes
  std::string firstScene;                 // where a fresh window opens
  std::string matchScene;                 // where --demo and --screenshot open
  // Sets the store up for the match --demo and --screenshot open (a quick
  // match: its "Replay" leads to the next one and no tournament moves on).
  std::function<void(Runtime&)> setUpDemoMatch;
  // A demo or a long screenshot run shows play, not a panel waiting for a press.
  std::function<Autoplay(std::uint64_t seed)> makeAutoplay;
  // Plays the game headless up to the screen a --shot names; false if it did not come up.
  std::function<bool(Runtime&, const std::string& shot, std::uint64_t seed)> setUpShot;
  // What replays need of the game (desktop/window_replay.hpp), and the scene
  // a replay's Escape goes back to.
  replay::GameRules replayRules;
  std::string menuScene;
  // The F3 overlay's lines about the game (the match's state); none outside it.
  std::function<std::vector<std::string>(const Runtime&)> debugLines;
};

// True when a window can be opened here (a display is reachable).
bool DisplayAvailable();

// Runs the windowed game (or the off-screen screenshot) with options the app
// has already checked. Returns the process exit code.
int RunDesktop(const DesktopOptions& options, const GameHooks& game);

}  // namespace kb::desktop
