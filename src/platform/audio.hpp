#pragma once
// Sound sources and the global audio pause.
//
// An AudioSource plays its clip from the start on Play(), once or looping.
// Playback time runs on unscaled time (sound goes on while the match is frozen)
// and holds while the global pause is on. isPlaying() is the model's answer and
// is the same with or without a sound device; the device backend mirrors it.
#include <memory>
#include <vector>

#include "platform/assets.hpp"
#include "platform/component.hpp"

namespace kb {

class AudioSource : public Component {
 public:
  std::shared_ptr<AudioClip> clip;
  bool loop = false;
  bool mute = false;
  bool playOnAwake = false;
  float volume = 1.0f;

  void Play();  // from the start (restarts a playing source)
  void Stop();
  bool isPlaying() const;
  float time() const { return time_; }
  int playCount() const { return playCount_; }  // how many times Play() started it

  void Awake() override;
  void OnDestroy() override;

 private:
  friend class AudioSystem;
  bool playing_ = false;
  float time_ = 0.0f;
  int playCount_ = 0;
};

// The sound device. The desktop backend plays sources through SDL2_mixer; the
// default does nothing.
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual void Play(AudioSource& source) = 0;
  virtual void Stop(AudioSource& source) = 0;
  virtual void SetPaused(bool paused) = 0;
  // Once per frame: volume and mute changes of every live source.
  virtual void Sync(const std::vector<AudioSource*>& sources) = 0;
  virtual void Forget(AudioSource& source) = 0;  // the source is going away
};

class SilentAudioBackend final : public AudioBackend {
 public:
  void Play(AudioSource&) override {}
  void Stop(AudioSource&) override {}
  void SetPaused(bool) override {}
  void Sync(const std::vector<AudioSource*>&) override {}
  void Forget(AudioSource&) override {}
};

class AudioSystem {
 public:
  explicit AudioSystem(AudioBackend* backend) : backend_(backend) {}
  void SetBackend(AudioBackend* backend) { backend_ = backend; }
  AudioBackend& backend() { return *backend_; }

  // The global pause: every source holds where it is.
  bool paused() const { return paused_; }
  void SetPaused(bool paused);

  // Advances playback of every source by the unscaled frame time.
  void Advance(float unscaledDt);
  const std::vector<AudioSource*>& sources() const { return sources_; }

 private:
  friend class AudioSource;
  void Add(AudioSource* s) { sources_.push_back(s); }
  void Remove(AudioSource* s);
  AudioBackend* backend_;
  std::vector<AudioSource*> sources_;
  bool paused_ = false;
};

}  // namespace kb
