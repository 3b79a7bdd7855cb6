/*
 * Saves a replay file when recorded play ends, and plays such a file back to compare it with what
 * was recorded. RunReplay loads the file, PlayBack runs it frame by frame on its own headless
 * runtime and gathers the player's findings, and RunReplay turns those into text or JSON and an
 * exit code. Recording and playback both hash with PlayStateHash, which is what makes their hashes
 * comparable.
 */
#include "sim/replay_run.hpp"

#include <cinttypes>
#include <cstdio>
#include <ostream>

#include "content/scenes.hpp"
#include "platform/driver.hpp"
#include "sim/replay_rules.hpp"
#include "sim/state_hash.hpp"

namespace kb::sim {

// The callback captures this, so a FileRecorder must stay at its address for as long as recorder_
// may call it. recorder_ is declared last, so the members the callback uses are initialised before
// it.
FileRecorder::FileRecorder(std::string path, std::uint64_t seed)
    : path_(std::move(path)), recorder_(GameReplayRules(), seed, [this](replay::Recording&& recording) {
        std::string why;
        written_ = replay::Save(path_, recording, why);
        error_ = written_ ? "" : "cannot write " + path_ + ": " + why;
      }) {}

std::string FileRecorder::Outcome(const std::string& unfinished) const {
  if (written_) return "";
  // An empty error_ here means no save was tried, because play never reached its end; a failed
  // save has left its own reason.
  return error_.empty() ? unfinished + "; no replay was written to " + path_ : error_;
}

int RecordOutcome(const std::string& recordError, const std::string& path, std::ostream& err) {
  if (path.empty() || recordError.empty()) return 0;
  err << "kickabout simulate: " << recordError << "\n";
  return 1;
}

PlaybackResult PlayBack(const replay::Recording& recording) {
  PlaybackResult result;
  result.scene = recording.start.scene;
  result.frames = recording.frames.size();
  result.recordedHash = recording.finalHash;
  HeadlessDriver driver(recording.start.seed);
  Runtime& rt = driver.runtime();
  content::InstallGame(rt);
  replay::Player player(recording, PlayStateHash);
  rt.AddInputSource(&player);
  rt.SetInputTap(&player);
  if (!player.Begin(rt)) {
    result.sceneMissing = true;
  } else {
    while (!player.done()) {
      player.BeforeTick(rt);
      rt.Tick(player.frameTime());
    }
  }
  // Both registrations are undone while the player still exists: declared after the driver, it is
  // destroyed before the runtime that holds pointers to it.
  rt.SetInputTap(nullptr);
  rt.RemoveInputSource(&player);
  result.played = player.played();
  result.firstMismatchSecond = player.firstMismatchSecond();
  result.firstMissingPress = player.firstMissingPress();
  result.finalHash = player.finalHash();
  return result;
}

int RunReplay(const std::string& path, bool json, std::ostream& out, std::ostream& err) {
  replay::Recording recording;
  std::string why;
  if (!replay::Load(path, recording, why)) {
    err << "kickabout simulate: the replay " << path << " is refused: " << why << "\n";
    return 2;
  }
  const PlaybackResult r = PlayBack(recording);
  char buf[768];
  const int second = r.firstMismatchSecond;
  // Seconds count from 1, so second 3 covers frames 2 * kFramesPerHash + 1 to 3 * kFramesPerHash;
  // with no mismatch both ends are 0.
  const long long from = second > 0 ? static_cast<long long>(second - 1) * replay::kFramesPerHash + 1 : 0;
  const long long to = second > 0 ? static_cast<long long>(second) * replay::kFramesPerHash : 0;
  if (json) {
    std::snprintf(buf, sizeof buf,
                  "{\"replay\":\"%s\",\"scene\":\"%s\",\"frames\":%zu,\"played\":%zu,\"matches\":%s,"
                  "\"final_hash\":\"%016" PRIx64 "\",\"recorded_hash\":\"%016" PRIx64 "\",\"first_mismatch_second\":%d,"
                  "\"first_mismatch_frames\":[%lld,%lld],\"missing_press_frame\":%zu}\n",
                  path.c_str(), r.scene.c_str(), r.frames, r.played, r.matches() ? "true" : "false", r.finalHash,
                  r.recordedHash, second, from, to, r.firstMissingPress);
    out << buf;
  } else {
    std::snprintf(buf, sizeof buf, "replay %s: %s, %zu frames, final hash %016" PRIx64 " (recorded %016" PRIx64 ")\n",
                  path.c_str(), r.scene.c_str(), r.frames, r.finalHash, r.recordedHash);
    out << buf;
    if (r.sceneMissing) out << "  the scene is not in this game\n";
    else if (r.matches()) out << "  plays as recorded\n";
    if (second > 0) {
      std::snprintf(buf, sizeof buf, "  first differs in second %d of play (frames %lld..%lld)\n", second, from, to);
      out << buf;
    }
    if (r.firstMissingPress > 0) out << "  frame " << r.firstMissingPress << " presses an element that is not there\n";
    // Printed only when playback failed and none of the lines above has named a cause.
    if (!r.matches() && second == 0 && r.firstMissingPress == 0 && !r.sceneMissing)
      out << "  the final state differs\n";
  }
  return r.matches() ? 0 : 1;
}

}  // namespace kb::sim
