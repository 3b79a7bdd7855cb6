#pragma once
// Frame timing.
//
// deltaTime is the scaled frame time (unscaled × timeScale); while physics
// reports are delivered it is the fixed step instead. A time scale of 0
// freezes physics, scaled waits and scaled frame time; per-frame steps, button
// handlers and real-time waits keep running. "Real time" is the sum of the
// unscaled frame times the runtime was given, so headless runs stay exact.
#include <cstdint>

namespace kb {

struct Time {
  float deltaTime = 0.0f;
  float unscaledDeltaTime = 0.0f;
  float timeScale = 1.0f;
  double time = 0.0;                  // scaled seconds since the runtime started
  double unscaledTime = 0.0;          // unscaled seconds since the runtime started
  double realtimeSinceStartup = 0.0;  // same clock as unscaledTime
  std::int64_t frameCount = 0;        // frames begun so far (1 during the first)
  float fixedDeltaTime = 0.02f;       // physics step
  int maxPhysicsStepsPerFrame = 8;    // catch-up cap; leftover time is dropped
  double physicsAccumulator = 0.0;
};

}  // namespace kb
