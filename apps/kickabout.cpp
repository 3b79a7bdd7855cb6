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
#include "desktop/desktop_app.hpp"
#endif

namespace {

void PrintHelp() {
  std::printf(
      "kickabout %s: arcade football\n"
      "usage: kickabout [--version] [--help]\n"
      "       kickabout simulate [options]\n"
      "       kickabout [game options]   (the windowed game; without a display, one simulated match)\n\n",
      KICKABOUT_VERSION);
  std::fputs(kb::sim::SimulateUsage().c_str(), stdout);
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
  if (kb::desktop::DisplayAvailable()) return kb::desktop::RunDesktop(argc - 1, argv + 1);
#endif
  std::fprintf(stderr, "kickabout: no display; playing one simulated match\n");
  return kb::sim::RunSimulate({}, std::cout, std::cerr);
}
