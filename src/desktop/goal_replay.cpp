/*
 * Keeps a ring of recent pose snapshots during play and, when the score rises, turns them into a
 * view with its own camera. AfterFrame decides each frame whether to note, start or stop, while
 * Advance moves the cursor and has Compose rebuild the view from the snapshot under it. Noting and
 * showing exclude each other, which keeps the shown stretch of the ring from being overwritten.
 */
#include "desktop/goal_replay.hpp"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "match/InGameState_Script.hpp"
#include "match/Sphere.hpp"
#include "platform/animation.hpp"
#include "platform/input.hpp"
#include "platform/render.hpp"
#include "platform/runtime.hpp"

namespace kb::desktop {

Mat4 ReplayView::ViewMatrix() const {
  return glm::scale(Mat4(1.0f), Vec3(1.0f, 1.0f, -1.0f)) * glm::lookAtLH(eye, target, Vec3(0.0f, 1.0f, 0.0f));
}

namespace {

InGameState_Script* MatchOf(Runtime& rt) {
  GameObject* cam = rt.MainCamera();
  return cam ? cam->GetComponent<InGameState_Script>() : nullptr;
}

PoseOverride FigurePose(const FigureRenderer& fr) {
  PoseOverride p;
  p.model = fr.transform().localToWorldMatrix();
  p.clip = "rest";
  if (auto* anim = fr.GetComponent<Animation>())
    if (const AnimationClip* clip = anim->current()) {
      p.clip = clip->name;
      p.loop = clip->loop;
      // Time becomes a fraction of the clip: 0.5 s into a 2 s clip gives 0.25. A clip of zero
      // length stays at 0 instead of dividing by it.
      p.clipTime = clip->length > 0.0f ? clip->time / clip->length : 0.0f;
      // A one-shot clip that has stopped is held on its last pose, whatever its time reads.
      if (!clip->playing && !clip->loop) p.clipTime = 1.0f;
    }
  if (fr.rig == "keeper" && p.clip == "rest") p.clip = "goalkeeper_rest";
  return p;
}

// Walks the whole subtree, so meshes on nested children are noted too, each under its own
// renderer.
void AddMeshes(const GameObject& o, std::vector<std::pair<const Component*, PoseOverride>>& out) {
  if (auto* mr = o.GetComponent<MeshRenderer>()) {
    PoseOverride p;
    p.model = mr->transform().localToWorldMatrix();
    out.emplace_back(mr, p);
  }
  for (const Transform* child : o.transform().children()) AddMeshes(child->gameObject(), out);
}

}  // namespace

void GoalReplay::AfterFrame(Runtime& rt, bool enabled) {
  InGameState_Script* match = MatchOf(rt);
  if (!match || !match->sphere) {
    showing_ = false;
    count_ = 0;
    // -1 means no score seen yet, so the next match's first frame only sets the baseline.
    lastScore_ = -1;
    return;
  }
  // A new match (a replayed one) starts with nothing kept.
  if (match->gameObject().id() != matchId_) {
    matchId_ = match->gameObject().id();
    count_ = 0;
    showing_ = false;
    lastScore_ = -1;
  }
  const int score = match->score_local + match->score_visiting;
  if (lastScore_ >= 0 && score > lastScore_ && enabled && count_ > 0) Start();
  // Stored even when replays are disabled, so switching them on later does not replay an old goal.
  lastScore_ = score;
  if (showing_) {
    // Pass skips it (a press that began after the goal); play going on ends it.
    const bool waiting = match->state == GOAL || match->state == PREPARE_TO_KICK_OFF;
    const bool pass = rt.input().GetKey(Key::Space);
    // Tested before passReleased_ is updated: a Pass held down since the goal must first be seen
    // up for a frame.
    if (!waiting || (pass && passReleased_)) Stop();
    passReleased_ = passReleased_ || !pass;
    return;
  }
  // With time stopped, identical poses would push the real play out of the ring.
  if (match->state == PLAYING && rt.timeScale() > 0.0f) Note(rt);
}

void GoalReplay::Note(Runtime& rt) {
  Snapshot& s = ring_[next_];
  s.poses.clear();
  for (const FigureRenderer* fr : rt.FindObjectsOfType<FigureRenderer>())
    if (fr->enabled()) s.poses.emplace_back(fr, FigurePose(*fr));
  if (InGameState_Script* match = MatchOf(rt)) {
    const Sphere& ball = *match->sphere;
    AddMeshes(ball.gameObject(), s.poses);
    // The ball's shadow and the controlled player's ring follow the ball and
    // the players: drawn where they were then, not where they are now.
    for (const Transform* follower : {ball.shadowBall, ball.blobPlayerSelected})
      if (follower) AddMeshes(follower->gameObject(), s.poses);
    s.ball = ball.transform().position();
  }
  next_ = (next_ + 1) % ring_.size();
  count_ = std::min(count_ + 1, ring_.size());
}

void GoalReplay::Start() {
  // The oldest kept snapshot: with next_ 10 and count_ 4 in a ring of 180, (10 + 180 - 4) % 180 =
  // 6. Adding the size first keeps the unsigned subtraction from wrapping.
  shownFirst_ = (next_ + ring_.size() - count_) % ring_.size();
  shownCount_ = count_;
  // Noting starts afresh after the replay, so the next one cannot reach back past this goal.
  count_ = 0;
  cursor_ = 0.0f;
  passReleased_ = false;
  showing_ = shownCount_ > 0;
  // The second angle: low beside the goal the ball went into, looking back
  // up the pitch at the ball.
  const Vec3 end = shownCount_ == 0 ? Vec3(0.0f) : Shown(shownCount_ - 1).ball;
  // The larger coordinate tells which axis the goals lie on. A ball ending at x 50, z 3 puts the
  // eye at (56, 4.5, 14).
  const bool alongX = std::fabs(end.x) > std::fabs(end.z);
  const float outward = (alongX ? end.x : end.z) >= 0.0f ? 1.0f : -1.0f;
  const Vec3 out = alongX ? Vec3(outward, 0, 0) : Vec3(0, 0, outward);
  const Vec3 side = alongX ? Vec3(0, 0, 1) : Vec3(1, 0, 0);
  view_.eye = Vec3(alongX ? end.x : 0.0f, 0.0f, alongX ? 0.0f : end.z) + out * 6.0f + side * 14.0f + Vec3(0, 4.5f, 0);
  Compose();
}

void GoalReplay::Advance(float dt) {
  if (!showing_) return;
  // A 1/60 s frame moves half a snapshot, so a full ring of 180 lasts six seconds.
  cursor_ += dt * 60.0f * kSlowdown;
  if (cursor_ >= static_cast<float>(shownCount_)) {
    showing_ = false;
    return;
  }
  Compose();
}

// Before the first whole snapshot has passed, the target jumps straight to the ball, dropping what
// an earlier replay left there; after that each call closes a quarter of the remaining distance.
void GoalReplay::Compose() {
  if (shownCount_ == 0) return;
  const Snapshot& s = Shown(std::min(shownCount_ - 1, static_cast<std::size_t>(cursor_)));
  view_.poses.clear();
  for (const auto& [component, pose] : s.poses) view_.poses[component] = pose;
  // The camera follows the ball, a little behind it.
  view_.target = glm::mix(view_.target, s.ball, cursor_ < 1.0f ? 1.0f : 0.25f);
}

}  // namespace kb::desktop
