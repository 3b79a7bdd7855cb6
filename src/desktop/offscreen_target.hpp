#pragma once
// An off-screen colour and depth target: screenshots and benchmarks draw into
// it from a hidden window.
#include <cstdint>
#include <vector>

namespace kb::desktop {

class OffscreenTarget {
 public:
  ~OffscreenTarget();
  bool Create(int width, int height);
  void Bind() const;
  // Waits until the frame drawn is complete. A window's swap paces its frames;
  // an off-screen loop has none, and without this wait the driver queues frame
  // after frame, with everything each one uses, and memory grows with every frame.
  void FinishFrame() const;
  // Pixels of the target, RGBA, row 0 at the top.
  std::vector<std::uint8_t> ReadPixels() const;

 private:
  unsigned fbo_ = 0, colour_ = 0, depth_ = 0;
  int width_ = 0, height_ = 0;
};

}  // namespace kb::desktop
