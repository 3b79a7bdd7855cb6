// Kickabout: entry point. Until the match exists this runs a short runtime demo.
#include <cstdio>
#include <cstring>

#include "platform/driver.hpp"

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--version") == 0) {
      std::printf("kickabout %s\n", KICKABOUT_VERSION);
      return 0;
    }
  kb::HeadlessDriver driver;
  driver.Step(60);
  std::printf("runtime ran %lld frames\n", static_cast<long long>(driver.runtime().time().frameCount));
  return 0;
}
