// Kickabout: entry point.
//   kickabout --version | --help
//   kickabout simulate [options]   whole matches headless (see --help)
//   kickabout [options]            the windowed game when a display is available,
//                                  otherwise one simulated match and its summary
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "sim/simulate.hpp"

#ifdef KICKABOUT_HAVE_DESKTOP
#include "game_hooks.hpp"
#endif

namespace {

void PrintHelp() {
  std::printf(
      "kickabout %s: arcade football\n"
      "usage: kickabout [--version] [--help]\n"
      "       kickabout simulate [options]\n"
      "       kickabout [game options]   (the windowed game; without a display, one simulated match)\n\n",
      KICKABOUT_VERSION);
#ifdef KICKABOUT_HAVE_DESKTOP
  char helpFlag[] = "--help";
  char* helpArgs[] = {helpFlag};
  std::fflush(stdout);
  kb::desktop::RunDesktop(1, helpArgs, kb::apps::DesktopGame());
  std::printf("\n");
#endif
  std::fputs(kb::sim::SimulateUsage().c_str(), stdout);
}

// True when the options ask for something only a window can do.
bool WantsWindow(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--screenshot") == 0 || std::strcmp(argv[i], "--demo") == 0 ||
        std::strcmp(argv[i], "--fullscreen") == 0 || std::strcmp(argv[i], "--gles") == 0)
      return true;
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2) {
    if (std::strcmp(argv[1], "--version") == 0) {
      std::printf("kickabout %s\n", KICKABOUT_VERSION);
      return 0;
    }
    if (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
      PrintHelp();
      return 0;
    }
    if (std::strcmp(argv[1], "simulate") == 0) {
      const std::vector<std::string> args(argv + 2, argv + argc);
      return kb::sim::RunSimulate(args, std::cout, std::cerr);
    }
  }
#ifdef KICKABOUT_HAVE_DESKTOP
  if (kb::desktop::DisplayAvailable()) return kb::desktop::RunDesktop(argc - 1, argv + 1, kb::apps::DesktopGame());
#endif
  if (WantsWindow(argc, argv)) {
    std::fprintf(stderr, "kickabout: these options need a display (for a screenshot without one: xvfb-run)\n");
    return 1;
  }
  std::fprintf(stderr, "kickabout: no display; playing one simulated match\n");
  return kb::sim::RunSimulate({}, std::cout, std::cerr);
}
