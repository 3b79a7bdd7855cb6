#pragma once
// The windowed game's command line: `kickabout [options]`.
#include <string>
#include <vector>

#include "desktop/desktop_options.hpp"

namespace kb::apps {

struct GameCommand {
  desktop::DesktopOptions options;
  bool help = false, version = false;
  // The options given that only a window can carry out, in the order given.
  std::vector<std::string> windowOnly;
};

// Parses and checks every argument after the program name: unknown options,
// bad numbers, a --scene the game does not have (the message lists the names),
// a --screenshot file that cannot be written, --frames without --screenshot.
// On a mistake returns false with a one-line message naming it.
bool ParseGameCommand(const std::vector<std::string>& args, GameCommand& command, std::string& error);

// The options, one per line, for --help.
std::string GameOptionsHelp();

}  // namespace kb::apps
