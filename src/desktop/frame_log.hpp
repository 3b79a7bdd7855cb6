#pragma once
// A window run's timings for the measuring scripts (--frame-log FILE): when
// the first frame was shown ("first_frame_ms M monotonic_ns N": M from the
// program's start, N on CLOCK_MONOTONIC, which a script's monotonic clock
// reads too), then how long every later frame took, swap to swap
// ("frame_ms F"). The first line is written and flushed at the first swap, so a run
// killed later still tells its start-up; the frame times are kept in memory
// and written when the run ends (no file work inside the frames).
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace kb::desktop {

class FrameLog {
 public:
  using Clock = std::chrono::steady_clock;

  FrameLog() = default;
  ~FrameLog();
  FrameLog(const FrameLog&) = delete;
  FrameLog& operator=(const FrameLog&) = delete;

  // Starts logging to `path`; false (nothing logged) when it cannot be written.
  bool Open(const std::string& path);
  // A frame was just shown at `now`.
  void Shown(Clock::time_point now);
  // Seconds since the first frame was shown (0 before it).
  double SecondsSinceFirst(Clock::time_point now) const;
  bool anyShown() const { return shown_; }

  // When the program started (a static set before main), on the clock the
  // log's stamps use (CLOCK_MONOTONIC, as a script's monotonic clock reads it).
  static Clock::time_point ProgramStart();

 private:
  std::FILE* file_ = nullptr;
  bool shown_ = false;
  Clock::time_point first_{}, last_{};
  std::vector<float> frameMs_;
};

}  // namespace kb::desktop
