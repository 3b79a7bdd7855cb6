#include "desktop/mixer_audio.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

namespace kb::desktop {
namespace {
constexpr int kChannels = 48;
constexpr int kDeviceRate = 22050;
}  // namespace

MixerAudio::~MixerAudio() {
  if (!open_) return;
  Mix_HaltChannel(-1);
  for (auto& [clip, c] : chunks_)
    if (c.chunk) Mix_FreeChunk(c.chunk);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool MixerAudio::Open() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  // The device runs at the game's clips' own format (synthesized mono at
  // 22050 Hz): a chunk's copy is the clip's size, not four times it as a
  // 44.1 kHz stereo copy would be. The copy stays: a chunk may still be
  // playing on the audio thread when the clip it came from is gone.
  if (Mix_OpenAudio(kDeviceRate, AUDIO_S16SYS, 1, 512) != 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  int freq = 0, ch = 0;
  Uint16 fmt = 0;
  Mix_QuerySpec(&freq, &fmt, &ch);
  rate_ = freq;
  format_ = fmt;
  channels_ = ch;
  Mix_AllocateChannels(kChannels);
  channelOwner_.assign(kChannels, nullptr);
  open_ = true;
  return true;
}

Mix_Chunk* MixerAudio::ChunkFor(const AudioClip& clip) {
  if (clip.samples.empty() || clip.channels <= 0 || clip.sampleRate <= 0) return nullptr;
  Converted& c = chunks_[&clip];
  if (c.chunk && c.data == clip.samples.data() && c.size == clip.samples.size()) return c.chunk;
  if (c.chunk) {
    // The clip's samples changed: no channel may keep playing the old buffer.
    for (int i = 0; i < kChannels; ++i)
      if (Mix_GetChunk(i) == c.chunk) Mix_HaltChannel(i);
    Mix_FreeChunk(c.chunk);
    c.chunk = nullptr;
  }
  // Converted through a stream, into a buffer of exactly the converted size
  // (a one-shot conversion needs room for the worst case, up to 16 times the clip).
  SDL_AudioStream* stream = SDL_NewAudioStream(AUDIO_S16SYS, static_cast<Uint8>(std::min(clip.channels, 8)),
                                               clip.sampleRate, format_, static_cast<Uint8>(channels_), rate_);
  if (!stream) return nullptr;
  const auto inBytes = static_cast<int>(clip.samples.size() * sizeof(std::int16_t));
  const bool put = SDL_AudioStreamPut(stream, clip.samples.data(), inBytes) == 0 && SDL_AudioStreamFlush(stream) == 0;
  c.bytes.assign(put ? static_cast<std::size_t>(SDL_AudioStreamAvailable(stream)) : 0, 0);
  const int got = c.bytes.empty() ? 0 : SDL_AudioStreamGet(stream, c.bytes.data(), static_cast<int>(c.bytes.size()));
  SDL_FreeAudioStream(stream);
  if (got <= 0) return nullptr;
  const auto outBytes = static_cast<Uint32>(got);
  c.chunk = Mix_QuickLoad_RAW(c.bytes.data(), outBytes);
  c.data = clip.samples.data();
  c.size = clip.samples.size();
  return c.chunk;
}

int MixerAudio::Volume(const AudioSource& s) {
  if (s.mute) return 0;
  return static_cast<int>(std::clamp(s.volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f);
}

int MixerAudio::StartOn(const AudioClip& clip, bool loop, float volume) {
  Mix_Chunk* chunk = ChunkFor(clip);
  if (!chunk) return -1;
  const int ch = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
  if (ch < 0 || ch >= kChannels) return -1;
  Mix_Volume(ch, static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
  if (paused_) Mix_Pause(ch);
  // Whoever had this channel before has finished.
  if (const AudioSource* prev = channelOwner_[static_cast<std::size_t>(ch)]) sourceChannel_.erase(prev);
  channelOwner_[static_cast<std::size_t>(ch)] = nullptr;
  return ch;
}

void MixerAudio::Play(AudioSource& source) {
  if (!open_ || !source.clip) return;
  Stop(source);
  const int ch = StartOn(*source.clip, source.loop, 1.0f);
  if (ch < 0) return;
  Mix_Volume(ch, Volume(source));
  sourceChannel_[&source] = ch;
  channelOwner_[static_cast<std::size_t>(ch)] = &source;
}

void MixerAudio::Stop(AudioSource& source) {
  if (!open_) return;
  auto it = sourceChannel_.find(&source);
  if (it == sourceChannel_.end()) return;
  Mix_HaltChannel(it->second);
  channelOwner_[static_cast<std::size_t>(it->second)] = nullptr;
  sourceChannel_.erase(it);
}

void MixerAudio::SetPaused(bool paused) {
  paused_ = paused;
  if (!open_) return;
  if (paused) Mix_Pause(-1);
  else Mix_Resume(-1);
}

void MixerAudio::Sync(const std::vector<AudioSource*>& sources) {
  if (!open_) return;
  for (AudioSource* s : sources) {
    auto it = sourceChannel_.find(s);
    if (it == sourceChannel_.end()) continue;
    const int ch = it->second;
    // The model decides: a source it has stopped (or that ran out) lets go of its channel.
    if (!s->isPlaying() || !Mix_Playing(ch)) {
      if (Mix_Playing(ch)) Mix_HaltChannel(ch);
      channelOwner_[static_cast<std::size_t>(ch)] = nullptr;
      sourceChannel_.erase(it);
      continue;
    }
    Mix_Volume(ch, Volume(*s));
  }
}

void MixerAudio::Forget(AudioSource& source) { Stop(source); }

}  // namespace kb::desktop
