#pragma once
// kb::AudioBackend on SDL2's own audio device, with a small mixer of the
// game's: one voice per playing source, reading the clip's samples where they
// are (the game's clips are mono at the device's rate, so nothing is copied;
// a clip of another rate or layout is converted once). A device that cannot
// open leaves every call doing nothing (the game's sound model runs on
// regardless).
#include <SDL.h>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "platform/audio.hpp"

namespace kb::desktop {

// The mixing itself, without a device: voices summed into interleaved 16-bit
// stereo. Whoever shares it with an audio thread locks round every call.
class SoundMixer {
 public:
  static constexpr int kVoices = 48;
  static constexpr int kFullVolume = 128;

  // Plays `frames` frames of `samples` (`channels` 1 or 2, interleaved) on the
  // first free voice; `keep` holds the samples alive while it plays. -1: none free.
  int Start(std::shared_ptr<const void> keep, const std::int16_t* samples, std::size_t frames, int channels, bool loop,
            int volume);
  void Halt(int voice);
  bool Playing(int voice) const;
  void SetVolume(int voice, int volume);
  // Paused voices hold where they are; voices started meanwhile start held.
  void SetPaused(bool paused) { paused_ = paused; }
  // Drops what finished voices still hold (not from the audio thread: the
  // last holder of a clip frees it).
  void Release();
  void Mix(std::int16_t* out, int frames);

 private:
  struct Voice {
    std::shared_ptr<const void> keep;
    const std::int16_t* samples = nullptr;
    std::size_t frames = 0, position = 0;
    int channels = 1, volume = 0;
    bool loop = false, active = false;
  };
  std::array<Voice, kVoices> voices_{};
  bool paused_ = false;
};

class SdlAudio final : public AudioBackend {
 public:
  SdlAudio() = default;
  ~SdlAudio() override;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  bool Open();  // false: stays silent
  bool open() const { return device_ != 0; }

  void Play(AudioSource& source) override;
  void Stop(AudioSource& source) override;
  void SetPaused(bool paused) override;
  void Sync(const std::vector<AudioSource*>& sources) override;
  void Forget(AudioSource& source) override;

 private:
  // A clip's samples as the device plays them: the clip's own, or a copy
  // converted to the device's rate.
  struct Playable {
    const std::int16_t* samples = nullptr;
    std::size_t frames = 0;
    int channels = 1;
  };
  Playable PlayableFor(const AudioClip& clip);
  static int Volume(const AudioSource& s);
  static void Callback(void* self, Uint8* stream, int bytes);

  SDL_AudioDeviceID device_ = 0;
  int rate_ = 0;
  SoundMixer mixer_;
  struct Converted {
    const std::int16_t* from = nullptr;  // identity of the clip's samples
    std::size_t size = 0;
    std::vector<std::int16_t> samples;
  };
  std::map<const AudioClip*, Converted> converted_;
  std::map<const AudioSource*, int> sourceVoice_;
  std::array<const AudioSource*, SoundMixer::kVoices> voiceOwner_{};
};

}  // namespace kb::desktop
