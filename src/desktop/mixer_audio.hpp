#pragma once
// kb::AudioBackend on SDL2_mixer: one mixer channel per playing source, clips
// converted once to the device format. When the device cannot open, every call
// does nothing (the game's sound model runs on regardless).
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "platform/audio.hpp"

struct Mix_Chunk;

namespace kb::desktop {

class MixerAudio final : public AudioBackend {
 public:
  MixerAudio() = default;
  ~MixerAudio() override;
  MixerAudio(const MixerAudio&) = delete;
  MixerAudio& operator=(const MixerAudio&) = delete;

  bool Open();  // false: stays silent
  bool open() const { return open_; }

  void Play(AudioSource& source) override;
  void Stop(AudioSource& source) override;
  void SetPaused(bool paused) override;
  void Sync(const std::vector<AudioSource*>& sources) override;
  void Forget(AudioSource& source) override;

 private:
  struct Converted {
    const std::int16_t* data = nullptr;  // identity of the clip's samples
    std::size_t size = 0;
    Mix_Chunk* chunk = nullptr;
    std::vector<std::uint8_t> bytes;
  };
  Mix_Chunk* ChunkFor(const AudioClip& clip);
  int StartOn(const AudioClip& clip, bool loop, float volume);
  static int Volume(const AudioSource& s);

  bool open_ = false;
  bool paused_ = false;
  int rate_ = 44100;
  std::uint16_t format_ = 0;
  int channels_ = 2;
  std::map<const AudioClip*, Converted> chunks_;
  std::map<const AudioSource*, int> sourceChannel_;
  std::vector<const AudioSource*> channelOwner_;
};

}  // namespace kb::desktop
