#pragma once
// The headless driver: build a scene, step frames of a fixed frame time, inspect.
#include <functional>
#include <string>

#include "platform/runtime.hpp"

namespace kb {

inline constexpr float kDefaultFrameTime = 1.0f / 60.0f;

class HeadlessDriver {
 public:
  explicit HeadlessDriver(std::uint64_t seed = 1, float frameTime = kDefaultFrameTime) : frameTime_(frameTime) {
    runtime_.random().Seed(seed);
    runtime_.SetLog(&log_);
  }
  Runtime& runtime() { return runtime_; }
  CapturingLog& log() { return log_; }
  float frameTime() const { return frameTime_; }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) runtime_.Tick(frameTime_);
  }
  // Steps until `done` is true or `maxFrames` pass; returns whether it became true.
  bool StepUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      runtime_.Tick(frameTime_);
    }
    return done();
  }

 private:
  CapturingLog log_;
  Runtime runtime_;
  float frameTime_;
};

}  // namespace kb
