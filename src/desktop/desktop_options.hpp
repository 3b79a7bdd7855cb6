#pragma once
// What the windowed game is asked to do. The app parses the command line into
// this (apps/game_options.cpp) and checks every value before the window opens;
// the backend only carries it out.
#include <cstdint>
#include <string>

namespace kb::desktop {

struct DesktopOptions {
  int width = 1280, height = 720;  // window (or --screenshot image) size in points
  bool fullscreen = false;
  bool gles = false;       // an OpenGL ES 3.0 context, as a phone has
  bool demo = false;       // the autopilot plays the user's side
  bool debugOverlay = false;  // the F3 overlay shown from the first frame
  std::string screenshot;  // non-empty: play `frames` frames off screen and write the last as PNG here
  int frames = 120;
  std::string shot;        // non-empty: the screenshot shows this screen, set up headless (no autopilot)
  std::uint64_t seed = 1;
  std::string scene;      // empty: the first scene (the match for --demo and --screenshot)
  std::string prefsPath;  // empty: the default location
  std::string frameLog;   // non-empty: the window run's first-frame time and frame times go here
  std::string record;     // non-empty: the replay of each match or level played to its end goes here
  std::string replay;     // non-empty: play this replay file back in the window
  int quitAfter = -1;     // >= 0: the window closes this many seconds after its first frame
};

}  // namespace kb::desktop
