/*
 * Connects replays to the window: real time becomes fixed frames, finished recordings become
 * files, and a loaded recording can stand in for live input. The recorder hands each recording to
 * the keeper's callback, which names, saves and prunes. Playback registers its player with the
 * runtime in Begin and takes it out in End; in between, FramesToRun turns the clock's due frames
 * into none, the same or double, depending on the keys pressed.
 */
#include "desktop/window_replay.hpp"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <vector>

#include "content/match_scene.hpp"
#include "platform/runtime.hpp"

namespace kb::desktop {

// Leftover time carries over: 0.04 s gives 2 frames and keeps about 0.0067 s. The small tolerance
// stops rounding from delaying a frame that is due. After 0.5 s, 6 frames run and the rest is
// dropped.
int FrameClock::FramesDue(float realSeconds) {
  owed_ += std::max(0.0f, realSeconds);
  int due = 0;
  while (owed_ >= kFrame - 1e-6 && due < kMaxFramesAtOnce) {
    owed_ -= kFrame;
    ++due;
  }
  if (due == kMaxFramesAtOnce && owed_ > kFrame) owed_ = 0.0;  // too far behind: drop the backlog
  return due;
}

std::string ReplaysFolder(const std::string& prefsPath) {
  const std::filesystem::path p(prefsPath);
  // "saves/prefs" gives "saves/replays"; a bare file name gives "replays" in the working
  // directory.
  return (p.has_parent_path() ? p.parent_path() / "replays" : std::filesystem::path("replays")).string();
}

// The callback holds `this`, so a keeper must stay at one address while its recorder lives. The
// recorder is the last member, built after the paths Keep reads.
ReplayKeeper::ReplayKeeper(replay::GameRules rules, std::uint64_t seed, std::string recordFile, std::string folder)
    : recordFile_(std::move(recordFile)),
      folder_(std::move(folder)),
      recorder_(std::move(rules), seed, [this](replay::Recording&& r) { Keep(std::move(r)); }) {}

void ReplayKeeper::KeepUnfinished(Runtime& rt) {
  if (recorder_.recording()) recorder_.FinishNow(rt);
}

void ReplayKeeper::Keep(replay::Recording&& recording) {
  std::string path = recordFile_;
  if (path.empty()) {
    // Named by when it was kept, so the folder lists in order; a number
    // keeps two kept in the same second apart.
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    char stamp[64];
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string kind =
        recording.start.scene == content::kMatchSceneName ? "match" : "level-" + recording.start.scene;
    path = (std::filesystem::path(folder_) / (std::string(stamp) + "-" + std::to_string(++written_) + "-" + kind + ".kbr"))
               .string();
  }
  std::string why;
  if (!replay::Save(path, recording, why)) {
    std::fprintf(stderr, "kickabout: the replay was not kept: %s: %s\n", path.c_str(), why.c_str());
    return;
  }
  lastWritten_ = path;
  std::fprintf(stderr, "kickabout: replay kept in %s\n", path.c_str());
  // A named file stands alone: the replays folder is not pruned for it.
  if (!recordFile_.empty()) return;
  // The newest are kept; names sort by time.
  std::vector<std::filesystem::path> kept;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder_, ec))
    if (entry.is_regular_file(ec) && entry.path().extension() == ".kbr") kept.push_back(entry.path());
  std::sort(kept.begin(), kept.end());
  // With 23 files the first 3 go. Adding on the left avoids an unsigned size wrapping below zero
  // when fewer than kKept exist.
  for (std::size_t i = 0; i + kKept < kept.size(); ++i) std::filesystem::remove(kept[i], ec);
}

WindowPlayback::WindowPlayback(replay::Recording recording, replay::GameRules rules)
    : player_(std::move(recording), std::move(rules.hash)) {}

// The runtime is given the player's address, so this object must not move until End. A failed
// start unregisters it again through End.
bool WindowPlayback::Begin(Runtime& rt) {
  rt.AddInputSource(&player_);
  rt.SetInputTap(&player_);
  active_ = player_.Begin(rt);
  if (!active_) {
    std::fprintf(stderr, "kickabout: the replay's scene \"%s\" is not in this game\n",
                 player_.recording().start.scene.c_str());
    End(rt);
  }
  return active_;
}

int WindowPlayback::FramesToRun(int due) const {
  // Frames due during a pause are not saved up, so resuming does not race ahead.
  if (!active_ || paused_ || player_.done()) return 0;
  return fast_ ? due * 2 : due;
}

bool WindowPlayback::HandleKey(SDL_Keycode key) {
  if (!active_) return false;
  switch (key) {
    case SDLK_SPACE:
    case SDLK_p:
      paused_ = !paused_;
      return true;
    case SDLK_2:
    case SDLK_f:
      fast_ = !fast_;
      return true;
    case SDLK_ESCAPE:
      // Just a request: the owner reads quitRequested() and ends the playback.
      quit_ = true;
      return true;
    default:
      return false;
  }
}

void WindowPlayback::End(Runtime& rt) {
  // Clears the tap only if it is still this player's, leaving one set by someone else.
  if (rt.inputTap() == &player_) rt.SetInputTap(nullptr);
  rt.RemoveInputSource(&player_);
  active_ = false;
}

// The end outranks a pause, and a pause outranks the speed.
std::string WindowPlayback::Label() const {
  if (!active_) return "";
  if (player_.done()) return "REPLAY  ended (Esc: menu)";
  if (paused_) return "REPLAY  paused";
  return fast_ ? "REPLAY  x2" : "REPLAY";
}

std::string WindowPlayback::Verdict() const {
  char buf[200];
  // From best to vaguest: a full match, then the first differing second, then just the two final
  // hashes.
  if (player_.matches()) {
    std::snprintf(buf, sizeof buf, "plays as recorded (final hash %016" PRIx64 ")", player_.finalHash());
  } else if (player_.firstMismatchSecond() > 0) {
    std::snprintf(buf, sizeof buf, "differs from the recording from second %d of play", player_.firstMismatchSecond());
  } else {
    std::snprintf(buf, sizeof buf, "ends in another state than recorded (final hash %016" PRIx64 ", recorded %016" PRIx64 ")",
                  player_.finalHash(), player_.recording().finalHash);
  }
  return buf;
}

bool LoadReplayForWindow(const std::string& path, replay::Recording& recording, std::string& why) {
  if (replay::Load(path, recording, why)) return true;
  // Load's reason is read before `why` is overwritten, so the message ends with it.
  why = "the replay " + path + " is refused: " + why;
  return false;
}

}  // namespace kb::desktop
