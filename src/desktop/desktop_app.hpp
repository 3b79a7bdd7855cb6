#pragma once
// The desktop front end: a window, a renderer, input and sound around the
// headless game. Only this folder knows SDL2 and OpenGL.
#include <string>

namespace kb::desktop {

// True when a window can be opened here (a display is reachable).
bool DisplayAvailable();

// Runs the windowed game with the command-line options given (everything after
// the program name). Returns the process exit code.
int RunDesktop(int argc, char** argv);

}  // namespace kb::desktop
