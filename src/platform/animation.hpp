#pragma once
// Keyframed animation clips on an object, by name.
//
// Timing is what the game reads; renderers sample poses from the clip's name
// and normalized time. Clips advance after the routines of each frame (before
// the late steps) by the scaled frame time × the clip's speed.
//
// Rules:
// - Play(name) stops every other clip of the component. A clip that is already
//   playing is not rewound: it goes on from where it is.
// - A clip that does not loop stops when its time reaches its length; from then
//   on IsPlaying is false. A looping clip wraps.
// - NormalizedTime = time / length: 0 at the start, 1 at the end.
// - Speed 0 holds the pose (the clip still counts as playing).
// - PlayQueued(name) starts `name` when the clip playing now ends (at once if
//   none plays).
// - Names are compared exactly. A name the component does not hold is ignored
//   (Play returns false, the queries answer false / 0).
#include <string>
#include <string_view>
#include <vector>

#include "platform/component.hpp"

namespace kb {

struct AnimationClip {
  std::string name;
  float length = 1.0f;  // seconds at speed 1
  bool loop = false;
  float speed = 1.0f;
  float time = 0.0f;  // seconds into the clip
  bool playing = false;
};

class Animation : public Component {
 public:
  static constexpr bool kOnePerObject = true;  // one clip player per object
  // Adds (or replaces) a clip. Returns *this for chaining in scene builders.
  Animation& AddClip(const std::string& name, float length, bool loop = false);
  bool HasClip(const std::string& name) const { return Find(name) != nullptr; }

  // Names as views: the game plays clips by literal names every frame, and
  // these need no string made for them.
  bool Play(std::string_view name);
  void PlayQueued(const std::string& name);
  bool IsPlaying(std::string_view name) const;
  bool isPlaying() const;  // any clip
  void Stop();             // all clips
  void Stop(const std::string& name);
  float NormalizedTime(const std::string& name) const;
  float Time(const std::string& name) const;
  void SetTime(const std::string& name, float seconds);
  float Speed(const std::string& name) const;
  void SetSpeed(const std::string& name, float speed);
  float Length(const std::string& name) const;

  // The clip that plays now (the one last started), or null. For renderers.
  const AnimationClip* current() const;
  const std::vector<AnimationClip>& clips() const { return clips_; }

  // Called by the runtime once per frame.
  void AdvanceClips(float dt) override;

 private:
  AnimationClip* Find(std::string_view name);
  const AnimationClip* Find(std::string_view name) const;
  std::vector<AnimationClip> clips_;
  std::vector<std::string> queue_;
  int current_ = -1;  // at most this clip plays: Play stops every other
  // Every clip but the current one is stopped at time 0 (only SetTime on
  // another clip moves one), so Play of the current clip has nothing to stop.
  bool othersAtRest_ = true;
};

// A named-state machine for UI animations ("ShowKeys"): the game sets a state
// by name; renderers and tweens read the current state and how long it has run.
class Animator : public Component {
 public:
  static constexpr bool kOnePerObject = true;  // one state machine per object
  void Play(const std::string& state) {
    state_ = state;
    stateTime_ = 0.0f;
    ++plays_;
  }
  const std::string& state() const { return state_; }
  float stateTime() const { return stateTime_; }
  int playCount() const { return plays_; }
  void AdvanceClips(float dt) override { stateTime_ += dt; }

 private:
  std::string state_;
  float stateTime_ = 0.0f;
  int plays_ = 0;
};

}  // namespace kb
