/*
 * Keeps named clips, of which only the current one advances, and a queue of names to follow it.
 * Play selects a clip and rewinds the others; AdvanceClips moves it on and, when it ends, starts
 * the next queued name. While othersAtRest_ is true, replaying the current clip skips the
 * rewinding, so whatever moves another clip must clear that flag.
 */
#include "platform/animation.hpp"

#include <utility>

namespace kb {

// Adding a known name changes only length and loop; speed, time and playing stay. A new clip may
// reallocate the vector, so pointers from Find must not be kept across this call; current_ is an
// index and survives.
Animation& Animation::AddClip(const std::string& name, float length, bool loop) {
  if (AnimationClip* c = Find(name)) {
    c->length = length;
    c->loop = loop;
    return *this;
  }
  clips_.push_back({name, length, loop, 1.0f, 0.0f, false});
  return *this;
}

AnimationClip* Animation::Find(std::string_view name) {
  return const_cast<AnimationClip*>(std::as_const(*this).Find(name));
}

const AnimationClip* Animation::Find(std::string_view name) const {
  // Names are unique, and the game asks for the clip that plays now most often.
  if (const AnimationClip* c = current(); c && c->name == name) return c;
  for (const auto& c : clips_)
    if (c.name == name) return &c;
  return nullptr;
}

bool Animation::Play(std::string_view name) {
  AnimationClip* clip = Find(name);
  if (!clip) return false;
  const int index = static_cast<int>(clip - clips_.data());
  // The game plays the clip that plays already most frames: then the others
  // are stopped at their start already.
  if (index != current_ || !othersAtRest_) {
    for (auto& c : clips_)
      if (&c != clip) {
        c.playing = false;
        c.time = 0.0f;
      }
    othersAtRest_ = true;
  }
  queue_.clear();
  // A clip already playing carries on from its present time, though its queue has been emptied;
  // one that ended starts again from 0.
  if (!clip->playing) {
    clip->playing = true;
    clip->time = 0.0f;
  }
  current_ = index;
  return true;
}

// Behind a looping clip the name just waits, since only a clip that ends takes from the queue.
void Animation::PlayQueued(const std::string& name) {
  if (!Find(name)) return;
  if (!isPlaying()) {
    Play(name);
    return;
  }
  queue_.push_back(name);
}

bool Animation::IsPlaying(std::string_view name) const {
  const AnimationClip* c = Find(name);
  return c && c->playing;
}

bool Animation::isPlaying() const {
  const AnimationClip* c = current();
  return c && c->playing;
}

void Animation::Stop() {
  for (auto& c : clips_) {
    c.playing = false;
    c.time = 0.0f;
  }
  queue_.clear();
  current_ = -1;
  othersAtRest_ = true;
}

// The queue stays but does not move on, because AdvanceClips returns early when the current clip
// is stopped.
void Animation::Stop(const std::string& name) {
  if (AnimationClip* c = Find(name)) {
    c->playing = false;
    c->time = 0.0f;
  }
}

float Animation::NormalizedTime(const std::string& name) const {
  const AnimationClip* c = Find(name);
  if (!c || c->length <= 0.0f) return 0.0f;
  return c->time / c->length;
}

float Animation::Time(const std::string& name) const {
  const AnimationClip* c = Find(name);
  return c ? c->time : 0.0f;
}

void Animation::SetTime(const std::string& name, float seconds) {
  if (AnimationClip* c = Find(name)) {
    c->time = seconds;
    // Without this, replaying the current clip would leave the other one off its start.
    if (c != current()) othersAtRest_ = false;
  }
}

float Animation::Speed(const std::string& name) const {
  const AnimationClip* c = Find(name);
  return c ? c->speed : 0.0f;
}

void Animation::SetSpeed(const std::string& name, float speed) {
  if (AnimationClip* c = Find(name)) c->speed = speed;
}

float Animation::Length(const std::string& name) const {
  const AnimationClip* c = Find(name);
  return c ? c->length : 0.0f;
}

const AnimationClip* Animation::current() const {
  if (current_ < 0 || current_ >= static_cast<int>(clips_.size())) return nullptr;
  return &clips_[static_cast<std::size_t>(current_)];
}

void Animation::AdvanceClips(float dt) {
  // Only the current clip can be playing (Play stops the others).
  AnimationClip* playing = current_ >= 0 ? &clips_[static_cast<std::size_t>(current_)] : nullptr;
  if (!playing || !playing->playing) return;
  AnimationClip& c = *playing;
  bool ended = false;
  c.time += dt * c.speed;
  // Zero length is handled apart because the wrapping below would never finish. Otherwise a
  // looping clip of length 2 reaching 2.2 wraps to 0.2.
  if (c.length <= 0.0f) {
    if (!c.loop) c.playing = false, ended = true;
  } else if (c.loop) {
    while (c.time >= c.length) c.time -= c.length;
    while (c.time < 0.0f) c.time += c.length;
  } else if (c.time >= c.length) {
    // Ended: stays at the end for this frame's readers of NormalizedTime,
    // reports not playing.
    c.time = c.length;
    c.playing = false;
    ended = true;
  }
  if (ended && !queue_.empty()) {
    const std::string next = queue_.front();
    queue_.erase(queue_.begin());
    // Play clears the queue, so the remaining names are set aside and put back: from B, C, B
    // starts and C still waits.
    std::vector<std::string> rest = std::move(queue_);
    Play(next);
    queue_ = std::move(rest);
  }
}

}  // namespace kb
