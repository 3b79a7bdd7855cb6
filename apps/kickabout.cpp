// Kickabout: entry point.
//   kickabout --version | --help
//   kickabout simulate [options]   whole matches headless (see --help)
//   kickabout [options]            the windowed game when a display is available,
//                                  otherwise one simulated match and its summary
//
// Every option is checked before any work starts; a mistake exits with code 2.
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "game_options.hpp"
#include "sim/simulate.hpp"

#ifdef KICKABOUT_HAVE_DESKTOP
#include "game_hooks.hpp"
#endif

namespace {

void PrintHelp() {
  // The three %s take the version, the game options and the simulate usage, in that order. Both
  // c_str() pointers come from temporaries that last until printf returns.
  std::printf(
      "kickabout %s: arcade football\n"
      "usage: kickabout [--version] [--help]\n"
      "       kickabout simulate [options]\n"
      "       kickabout [game options]   (the windowed game; without a display, one simulated match)\n\n"
      "Game options:\n%s"
      "Without a display only --seed and --prefs apply (to the simulated match).\n"
      "In the game: arrows/WASD move, Space passes, left Ctrl shoots, P pauses, F3 shows timings.\n"
      "In menus: arrows or Tab move the focus, Enter or Space presses, Escape goes back.\n\n%s",
      KICKABOUT_VERSION, kb::apps::GameOptionsHelp().c_str(), kb::sim::SimulateUsage().c_str());
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  // The word counts as a command only in first place, and it is removed before the rest is handed
  // on. Anywhere else it goes to ParseGameCommand like any other argument.
  if (!args.empty() && args[0] == "simulate")
    return kb::sim::RunSimulate(std::vector<std::string>(args.begin() + 1, args.end()), std::cout, std::cerr);

  kb::apps::GameCommand command;
  std::string error;
  if (!kb::apps::ParseGameCommand(args, command, error)) {
    std::fprintf(stderr, "kickabout: %s\n(kickabout --help lists the options)\n", error.c_str());
    return 2;
  }
  // Tested after parsing, so --help beside a mistaken option still exits with 2. When both are
  // given, --help wins over --version.
  if (command.help) {
    PrintHelp();
    return 0;
  }
  if (command.version) {
    std::printf("kickabout %s\n", KICKABOUT_VERSION);
    return 0;
  }
#ifdef KICKABOUT_HAVE_DESKTOP
  // A build without the desktop part skips this and treats window options just as a machine with
  // no display does.
  if (kb::desktop::DisplayAvailable()) return kb::desktop::RunDesktop(command.options, kb::apps::DesktopGame());
#endif
  // Window options are refused rather than dropped silently. Only the first one typed is named:
  // --gles --demo reports --gles. The hint is added when a screenshot file was set.
  if (!command.windowOnly.empty()) {
    std::fprintf(stderr, "kickabout: %s needs a display, and there is none%s\n", command.windowOnly.front().c_str(),
                 command.options.screenshot.empty() ? "" : " (for a screenshot without one: xvfb-run)");
    return 2;
  }
  // Sent to stderr, which keeps it apart from what the simulation writes to standard output.
  std::fprintf(stderr, "kickabout: no display; playing one simulated match\n");
  // Just the seed and preferences path carry over; the other settings keep the defaults of
  // SimulateOptions.
  kb::sim::SimulateOptions match;
  match.seed = command.options.seed;
  match.prefsPath = command.options.prefsPath;
  return kb::sim::RunSimulate(match, std::cout, std::cerr);
}
