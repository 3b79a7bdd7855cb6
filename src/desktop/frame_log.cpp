/*
 * Records when frames were shown. The first Shown call writes its line at once, later ones store
 * the gap since the previous call, and the destructor writes those gaps out. The stamps are kept
 * even with no file open, so SecondsSinceFirst works without a log.
 */
#include "desktop/frame_log.hpp"

namespace kb::desktop {
namespace {
const FrameLog::Clock::time_point kProgramStart = FrameLog::Clock::now();

std::string FirstFrameLine(double sinceStartMs, long long monotonicNs) {
  char line[96];
  std::snprintf(line, sizeof line, "first_frame_ms %.2f monotonic_ns %lld\n", sinceStartMs, monotonicNs);
  return line;
}
}  // namespace

FrameLog::Clock::time_point FrameLog::ProgramStart() { return kProgramStart; }

FrameLog::~FrameLog() {
  if (!file_) return;
  for (float ms : frameMs_) std::fprintf(file_, "frame_ms %.3f\n", static_cast<double>(ms));
  std::fclose(file_);
}

bool FrameLog::Open(const std::string& path) {
  file_ = std::fopen(path.c_str(), "w");
  // Room for 16384 frames, about four and a half minutes at 60 a second, before the vector has to
  // grow during a frame.
  if (file_) frameMs_.reserve(1 << 14);
  return file_ != nullptr;
}

void FrameLog::Shown(Clock::time_point now) {
  if (!shown_) {
    shown_ = true;
    // Setting both makes the second frame's time count from the first.
    first_ = last_ = now;
    if (!file_) return;
    const double ms = std::chrono::duration<double, std::milli>(now - kProgramStart).count();
    const long long ns = std::chrono::duration_cast<std::chrono::nanoseconds>(now.time_since_epoch()).count();
    std::fputs(FirstFrameLine(ms, ns).c_str(), file_);
    std::fflush(file_);
    return;
  }
  if (file_) frameMs_.push_back(std::chrono::duration<float, std::milli>(now - last_).count());
  last_ = now;
}

double FrameLog::SecondsSinceFirst(Clock::time_point now) const {
  return shown_ ? std::chrono::duration<double>(now - first_).count() : 0.0;
}

}  // namespace kb::desktop
