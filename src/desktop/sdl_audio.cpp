/*
 * Plays the game's audio sources through a fixed set of mixer voices. SDL's audio thread calls
 * Callback, which has the mixer add up the active voices, while Play, Stop, SetPaused and Sync
 * change the mixer under the device lock. The maps between sources and voices stay outside the
 * callback, so they are edited without that lock. Open has to succeed first: with no device, these
 * calls return at once.
 */
#include "desktop/sdl_audio.hpp"

#include <algorithm>

#include "content/sounds.hpp"

namespace kb::desktop {

// Takes the first inactive voice and returns its index, or -1 when the samples are unusable or
// every voice is busy; a playing voice is not cut off. Overwriting the voice also drops the clip
// its last sound held.
int SoundMixer::Start(std::shared_ptr<const void> keep, const std::int16_t* samples, std::size_t frames, int channels,
                      bool loop, int volume) {
  if (!samples || frames == 0 || (channels != 1 && channels != 2)) return -1;
  for (int i = 0; i < kVoices; ++i) {
    Voice& v = voices_[static_cast<std::size_t>(i)];
    if (v.active) continue;
    v = Voice{std::move(keep), samples, frames, 0, channels, std::clamp(volume, 0, kFullVolume), loop, true};
    return i;
  }
  return -1;
}

void SoundMixer::Halt(int voice) {
  if (voice >= 0 && voice < kVoices) voices_[static_cast<std::size_t>(voice)].active = false;
}

bool SoundMixer::Playing(int voice) const {
  return voice >= 0 && voice < kVoices && voices_[static_cast<std::size_t>(voice)].active;
}

void SoundMixer::SetVolume(int voice, int volume) {
  if (voice >= 0 && voice < kVoices) voices_[static_cast<std::size_t>(voice)].volume = std::clamp(volume, 0, kFullVolume);
}

// Halt and Mix only mark a voice inactive and leave its clip held. The reference is dropped here,
// under the lock on the game's side, so freeing a clip does not fall to the audio thread.
void SoundMixer::Release() {
  for (Voice& v : voices_)
    if (!v.active) v.keep.reset();
}

// Writes `frames` interleaved stereo frames. A request of 600 runs as blocks of 256, 256 and 88.
// While paused the output is silence and voices keep their positions.
void SoundMixer::Mix(std::int16_t* out, int frames) {
  // In blocks on the stack: the audio thread allocates nothing.
  constexpr std::size_t kBlock = 256;
  std::array<std::int32_t, 2 * kBlock> sum;
  for (std::size_t done = 0, total = static_cast<std::size_t>(std::max(frames, 0)); done < total;) {
    const std::size_t n = std::min(kBlock, total - done);
    std::fill_n(sum.begin(), 2 * n, 0);
    if (!paused_)
      for (Voice& v : voices_) {
        for (std::size_t f = 0; f < n && v.active; ++f) {
          const std::int16_t* s = v.samples + v.position * static_cast<std::size_t>(v.channels);
          sum[2 * f] += s[0] * v.volume;
          // For mono, channels - 1 is 0, so the same sample goes to both sides; for stereo it
          // picks the right one.
          sum[2 * f + 1] += s[v.channels - 1] * v.volume;
          // A looping voice wraps in the middle of a block without a gap; any other goes inactive,
          // which ends the loop over f and leaves the rest of the block to the other voices.
          if (++v.position == v.frames) {
            v.position = 0;
            v.active = v.loop;
          }
        }
      }
    // Clamping comes after all voices are added: two at full volume with samples of 20000 reach
    // 40000 and are held at 32767 instead of wrapping round.
    for (std::size_t i = 0; i < 2 * n; ++i)
      out[2 * done + i] = static_cast<std::int16_t>(std::clamp(sum[i] / kFullVolume, -32768, 32767));
    done += n;
  }
}

SdlAudio::~SdlAudio() {
  if (!device_) return;
  SDL_CloseAudioDevice(device_);  // the audio thread has stopped when this returns
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudio::Open() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  // The rate the game's clips are made at: SDL resamples for the hardware.
  SDL_AudioSpec want{};
  want.freq = kSoundSampleRate;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = 512;
  want.callback = &SdlAudio::Callback;
  want.userdata = this;
  // With no changes allowed, SDL converts to whatever the hardware takes, so the callback can
  // count on 16-bit stereo at the wanted rate.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
  if (!device_) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  rate_ = want.freq;
  // SDL opens a device paused; the callback starts with this call.
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

// SDL counts bytes and the mixer frames of four bytes: 2048 bytes are 512 frames.
void SdlAudio::Callback(void* self, Uint8* stream, int bytes) {
  static_cast<SdlAudio*>(self)->mixer_.Mix(reinterpret_cast<std::int16_t*>(stream),
                                           bytes / static_cast<int>(2 * sizeof(std::int16_t)));
}

// An empty result makes Start return -1, so an unusable clip simply goes unheard.
SdlAudio::Playable SdlAudio::PlayableFor(const AudioClip& clip) {
  if (clip.samples.empty() || clip.channels <= 0 || clip.sampleRate <= 0) return {};
  const auto channels = static_cast<std::size_t>(clip.channels);
  if (clip.sampleRate == rate_ && clip.channels <= 2)
    return {clip.samples.data(), clip.samples.size() / channels, clip.channels};
  // Another rate or more channels: converted once to stereo at the device's rate.
  Converted& c = converted_[&clip];
  // The copy is remade when the clip's sample pointer or size differs from those it was made from.
  if (c.from != clip.samples.data() || c.size != clip.samples.size()) {
    c.samples.clear();
    SDL_AudioStream* stream = SDL_NewAudioStream(AUDIO_S16SYS, static_cast<Uint8>(std::min(clip.channels, 8)),
                                                 clip.sampleRate, AUDIO_S16SYS, 2, rate_);
    if (!stream) return {};
    const auto inBytes = static_cast<int>(clip.samples.size() * sizeof(std::int16_t));
    // The flush pushes out the end of the sound, which the resampler otherwise holds back waiting
    // for more input.
    if (SDL_AudioStreamPut(stream, clip.samples.data(), inBytes) == 0 && SDL_AudioStreamFlush(stream) == 0) {
      c.samples.resize(static_cast<std::size_t>(SDL_AudioStreamAvailable(stream)) / sizeof(std::int16_t));
      const int got = SDL_AudioStreamGet(stream, c.samples.data(), static_cast<int>(c.samples.size() * sizeof(std::int16_t)));
      c.samples.resize(got > 0 ? static_cast<std::size_t>(got) / sizeof(std::int16_t) : 0);
    }
    SDL_FreeAudioStream(stream);
    c.from = clip.samples.data();
    c.size = clip.samples.size();
  }
  return {c.samples.data(), c.samples.size() / 2, 2};
}

int SdlAudio::Volume(const AudioSource& s) {
  if (s.mute) return 0;
  return static_cast<int>(std::clamp(s.volume, 0.0f, 1.0f) * SoundMixer::kFullVolume + 0.5f);
}

// Stopping first makes a replay restart the source rather than layer a second voice. Any
// conversion is done before the lock is taken, so the audio thread does not wait for it.
void SdlAudio::Play(AudioSource& source) {
  if (!device_ || !source.clip) return;
  Stop(source);
  const Playable p = PlayableFor(*source.clip);
  SDL_LockAudioDevice(device_);
  mixer_.Release();
  // A converted copy belongs to this backend; the clip's own samples live as
  // long as the voice holds the clip.
  const int voice = mixer_.Start(source.clip, p.samples, p.frames, p.channels, source.loop, Volume(source));
  SDL_UnlockAudioDevice(device_);
  if (voice < 0) return;
  // Whoever had this voice before has finished.
  if (const AudioSource* prev = voiceOwner_[static_cast<std::size_t>(voice)]) sourceVoice_.erase(prev);
  // Both maps must change together. Had the previous owner kept its entry, stopping that source
  // would halt this sound.
  voiceOwner_[static_cast<std::size_t>(voice)] = &source;
  sourceVoice_[&source] = voice;
}

void SdlAudio::Stop(AudioSource& source) {
  if (!device_) return;
  auto it = sourceVoice_.find(&source);
  if (it == sourceVoice_.end()) return;
  SDL_LockAudioDevice(device_);
  mixer_.Halt(it->second);
  SDL_UnlockAudioDevice(device_);
  voiceOwner_[static_cast<std::size_t>(it->second)] = nullptr;
  sourceVoice_.erase(it);
}

void SdlAudio::SetPaused(bool paused) {
  if (!device_) return;
  SDL_LockAudioDevice(device_);
  mixer_.SetPaused(paused);
  SDL_UnlockAudioDevice(device_);
}

// Brings voices into line with the sources given; one missing from the list keeps its voice and
// volume as they are.
void SdlAudio::Sync(const std::vector<AudioSource*>& sources) {
  if (!device_ || sourceVoice_.empty()) return;
  SDL_LockAudioDevice(device_);
  for (AudioSource* s : sources) {
    auto it = sourceVoice_.find(s);
    if (it == sourceVoice_.end()) continue;
    const int voice = it->second;
    // The model decides: a source it has stopped (or that ran out) lets go of its voice.
    if (!s->isPlaying() || !mixer_.Playing(voice)) {
      mixer_.Halt(voice);
      voiceOwner_[static_cast<std::size_t>(voice)] = nullptr;
      sourceVoice_.erase(it);
      continue;
    }
    mixer_.SetVolume(voice, Volume(*s));
  }
  mixer_.Release();
  SDL_UnlockAudioDevice(device_);
}

// The maps hold plain pointers, so a source has to be removed from them before it is destroyed.
void SdlAudio::Forget(AudioSource& source) { Stop(source); }

}  // namespace kb::desktop
