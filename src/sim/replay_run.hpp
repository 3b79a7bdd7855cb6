#pragma once
// Replays headless: recording a simulated match or level to a file, and
// `kickabout simulate --replay FILE`, which plays a file back and checks that
// every second of play hashes as it did when it was recorded.
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>

#include "platform/replay.hpp"

namespace kb::sim {

// A recorder that writes the replay file when its match or level ends.
class FileRecorder {
 public:
  FileRecorder(std::string path, std::uint64_t seed);
  replay::Recorder& recorder() { return recorder_; }
  // "" once a file was written; else why not (`unfinished` when play never
  // reached its end).
  std::string Outcome(const std::string& unfinished) const;

 private:
  std::string path_;
  bool written_ = false;
  std::string error_;
  replay::Recorder recorder_;
};

// Prints why no replay file was written, if so; the exit code (0, or 1).
int RecordOutcome(const std::string& recordError, const std::string& path, std::ostream& err);

struct PlaybackResult {
  std::string scene;
  std::size_t frames = 0;  // in the file
  std::size_t played = 0;
  int firstMismatchSecond = 0;   // 1-based; 0: every second matched
  std::size_t firstMissingPress = 0;  // the frame whose UI press found no element; 0: none
  std::uint64_t finalHash = 0, recordedHash = 0;
  bool sceneMissing = false;
  bool matches() const {
    return !sceneMissing && played == frames && firstMismatchSecond == 0 && firstMissingPress == 0 &&
           finalHash == recordedHash;
  }
};

// Plays a recording on a fresh headless runtime with the game installed.
PlaybackResult PlayBack(const replay::Recording& recording);

// `simulate --replay FILE [--json]`: 0 when it plays as recorded, 1 where it
// does not (the first second that differs is named), 2 for a file refused.
int RunReplay(const std::string& path, bool json, std::ostream& out, std::ostream& err);

}  // namespace kb::sim
