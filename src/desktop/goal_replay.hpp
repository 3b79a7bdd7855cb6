#pragma once
// Goal replays: while the match waits after a goal, the last seconds before
// it are shown again, slower, from a camera beside the goal. Drawing only:
// after each frame the window notes where the ball and every figure stood
// (and which clip each was in), and the replay draws those notes; nothing of
// the match is read back or changed, so play, the clock and the rules run as
// they would without it. Pass (or the replay running out, or play going on)
// ends it.
#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/math.hpp"

namespace kb {
class Component;
class FigureRenderer;
class MeshRenderer;
class Runtime;
}  // namespace kb

namespace kb::desktop {

// Where the scene pass draws a moving thing instead of where it stands now.
struct PoseOverride {
  Mat4 model{1.0f};
  std::string clip;  // figures: the clip and how far into it (0..1)
  float clipTime = 0.0f;
  bool loop = true;
};
struct ReplayView {
  Vec3 eye{0.0f}, target{0.0f};
  float fieldOfView = 38.0f;
  std::unordered_map<const Component*, PoseOverride> poses;  // by MeshRenderer or FigureRenderer

  // World to eye space, as a camera at `eye` looking at `target` has it: our
  // axes are left-handed, so the eye space is made left-handed and mirrored
  // in z for OpenGL's projections (a plain right-handed look-at shows the
  // scene mirrored left to right).
  Mat4 ViewMatrix() const;
};

class GoalReplay {
 public:
  static constexpr float kSecondsKept = 3.0f;   // of play before the goal
  static constexpr float kSlowdown = 0.5f;      // replay speed
  static constexpr int kFramesKept = 180;       // kSecondsKept at 60 frames a second

  // After each frame of the game: notes the poses during play, starts the
  // replay when a goal is scored, ends it when Pass is pressed or play goes
  // on. `enabled` is the player's setting.
  void AfterFrame(Runtime& rt, bool enabled);
  // Advances the replay's clock by a drawn frame of `dt` seconds.
  void Advance(float dt);
  bool showing() const { return showing_; }
  // The view to draw while showing.
  const ReplayView& view() const { return view_; }

 private:
  struct Snapshot {
    std::vector<std::pair<const Component*, PoseOverride>> poses;
    Vec3 ball{0.0f};
  };
  void Note(Runtime& rt);
  void Start();
  void Stop() { showing_ = false; }
  void Compose();

  // The n-th snapshot shown: nothing is noted while a replay shows, so it is
  // read from the ring where it was noted, not from a copy.
  const Snapshot& Shown(std::size_t n) const { return ring_[(shownFirst_ + n) % ring_.size()]; }

  std::vector<Snapshot> ring_ = std::vector<Snapshot>(kFramesKept);
  std::size_t next_ = 0, count_ = 0;
  std::size_t shownFirst_ = 0, shownCount_ = 0;  // the ring's oldest kept at the goal, and how many
  float cursor_ = 0.0f;                          // snapshots into the replay
  bool showing_ = false;
  bool passReleased_ = false;  // Pass was up since the replay began
  int lastScore_ = -1;
  std::uint64_t matchId_ = 0;
  ReplayView view_;
};

}  // namespace kb::desktop
