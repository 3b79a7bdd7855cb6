/*
 * Playback here is a time counter per source, and the backend is told of each change so a device
 * can follow. Awake adds a source to the system's list, Advance moves its time on, and OnDestroy
 * takes it off so that the list keeps no dangling pointer.
 */
#include "platform/audio.hpp"

#include <algorithm>

#include "platform/runtime_services.hpp"

namespace kb {

void AudioSource::Awake() {
  services().audio().Add(this);
  if (playOnAwake) Play();
}

void AudioSource::OnDestroy() {
  services().audio().backend().Forget(*this);
  services().audio().Remove(this);
}

void AudioSource::Play() {
  playing_ = clip != nullptr;
  time_ = 0.0f;
  if (!playing_) return;
  ++playCount_;
  services().audio().backend().Play(*this);
}

void AudioSource::Stop() {
  if (!playing_) return;
  playing_ = false;
  time_ = 0.0f;
  services().audio().backend().Stop(*this);
}

bool AudioSource::isPlaying() const {
  if (!playing_ || !clip) return false;
  return loop || time_ < clip->length();
}

void AudioSystem::SetPaused(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  backend_->SetPaused(paused);
}

void AudioSystem::Advance(float dt) {
  if (!paused_) {
    for (AudioSource* s : sources_) {
      if (!s->playing_ || !s->clip) continue;
      s->time_ += dt;
      const float len = s->clip->length();
      // A looping clip of length 0 would never leave the subtraction, so it takes the branch below
      // and stops.
      if (s->loop && len > 0.0f) {
        while (s->time_ >= len) s->time_ -= len;
      } else if (s->time_ >= len) {
        s->playing_ = false;
      }
    }
  }
  backend_->Sync(sources_);
}

void AudioSystem::Remove(AudioSource* s) {
  sources_.erase(std::remove(sources_.begin(), sources_.end(), s), sources_.end());
}

}  // namespace kb
