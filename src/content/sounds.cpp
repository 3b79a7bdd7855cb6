/*
 * Makes the game's sounds in code and hands them out as audio clips. A recipe function fills a
 * float buffer by mixing notes, tones and filtered noise, with levels that matter only relative to
 * each other; ToClip then scales the result to a chosen peak and converts it to 16-bit mono.
 * GameSoundClip is the way in: it prefers a clip the asset store can already load, otherwise takes
 * one from a process-wide cache that is filled on first use. CreateGameSoundManager puts the clips
 * on audio sources for the manager. A new sound needs a case in both GameSoundPath and
 * SynthesizeGameSound.
 */
#include "content/sounds.hpp"

#include <algorithm>
#include <mutex>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/audio.hpp"
#include "platform/runtime.hpp"
#include "presentation/GameSoundManager.hpp"

namespace kb {

namespace {

constexpr float kTwoPi = 6.28318530718f;
constexpr float kRate = static_cast<float>(kSoundSampleRate);

// A small fixed-seed noise source: every clip sounds the same on every run.
class Noise {
 public:
  // A zero state would stay zero through every shift and xor, and Next would return -1 for ever,
  // so a zero seed becomes 1.
  explicit Noise(std::uint32_t seed) : state_(seed ? seed : 1u) {}
  float Next() {  // -1..1
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // The 32-bit state divided by 2^31 lies between 0 and 2; subtracting 1 centres it on zero.
    return static_cast<float>(state_) / 2147483648.0f - 1.0f;
  }

 private:
  std::uint32_t state_;
};

using Buffer = std::vector<float>;

// Truncates just as At does, so a note starting at 0 with the buffer's own length fills it
// exactly.
Buffer Silence(float seconds) { return Buffer(static_cast<std::size_t>(seconds * kRate), 0.0f); }

int At(float seconds) { return static_cast<int>(seconds * kRate); }

// Attack/release envelope for a note of `dur` seconds at local time t.
float Envelope(float t, float dur, float attack, float release) {
  if (t < 0.0f || t >= dur) return 0.0f;
  float e = 1.0f;
  // A zero attack or release skips its ramp, which also avoids dividing by zero.
  if (attack > 0.0f && t < attack) e = t / attack;
  // The minimum lets the lower ramp win where attack and release overlap. With dur 0.1 and release
  // 0.05, the level at 0.075 s is 0.025 / 0.05 = 0.5.
  if (release > 0.0f && t > dur - release) e = std::min(e, (dur - t) / release);
  return e;
}

enum class Wave { Sine, Triangle, Soft };  // Soft: a mellow square (odd harmonics)

float Osc(Wave w, float phase) {
  switch (w) {
    case Wave::Sine: return std::sin(phase);
    case Wave::Triangle: {
      const float x = phase / kTwoPi;
      const float f = x - std::floor(x);
      // f is the position within the cycle: 0 gives +1, a half gives -1. The wave therefore starts
      // at its peak, and the note's attack ramp is what keeps the start from clicking.
      return 4.0f * std::abs(f - 0.5f) - 1.0f;
    }
    case Wave::Soft:
      return std::sin(phase) + std::sin(3.0f * phase) / 3.0f + std::sin(5.0f * phase) / 5.0f;
  }
  return 0.0f;
}

// Adds to what the buffer holds, so overlapping notes mix into chords. The sum may go beyond ±1
// because ToClip rescales it afterwards.
void Note(Buffer& b, float start, float dur, float freq, float amp, Wave w, float attack = 0.01f,
          float release = 0.05f) {
  const int s0 = At(start);
  const int n = At(dur);
  for (int i = 0; i < n; ++i) {
    const int k = s0 + i;
    // Samples outside the buffer are dropped; a note never lengthens the clip.
    if (k < 0 || k >= static_cast<int>(b.size())) continue;
    const float t = static_cast<float>(i) / kRate;
    b[static_cast<std::size_t>(k)] += amp * Envelope(t, dur, attack, release) * Osc(w, kTwoPi * freq * t);
  }
}

// Noise through a one-pole low-pass (cutoff in Hz), scaled by `amp`.
void FilteredNoise(Buffer& b, float start, float dur, float cutoff, float amp, std::uint32_t seed,
                   float attack, float release) {
  Noise noise(seed);
  // The share of the gap to the new noise sample that the filter closes at each step: a higher
  // cutoff brings it nearer 1 and smooths less.
  const float a = 1.0f - std::exp(-kTwoPi * cutoff / kRate);
  float y = 0.0f;
  const int s0 = At(start), n = At(dur);
  for (int i = 0; i < n; ++i) {
    const int k = s0 + i;
    // Runs before the bounds check, so the filter and the noise advance for skipped samples too
    // and the sound does not depend on what was cut.
    y += a * (noise.Next() - y);
    if (k < 0 || k >= static_cast<int>(b.size())) continue;
    const float t = static_cast<float>(i) / kRate;
    b[static_cast<std::size_t>(k)] += amp * Envelope(t, dur, attack, release) * y;
  }
}

// Note 69 is 440 Hz and twelve steps double the frequency, so 57 gives 220 Hz and 81 gives 880 Hz.
float Midi(int note) { return 440.0f * std::pow(2.0f, static_cast<float>(note - 69) / 12.0f); }

std::shared_ptr<AudioClip> ToClip(const Buffer& b, const char* name, float peak) {
  float top = 0.0f;
  for (float v : b) top = std::max(top, std::abs(v));
  // Brings the loudest sample to `peak`: with a top of 2.0 and a peak of 0.5 the gain is 0.25. An
  // all-silent buffer gets gain 0 instead of a division by zero.
  const float gain = top > 0.0f ? peak / top : 0.0f;
  auto clip = std::make_shared<AudioClip>();
  clip->name = name;
  clip->sampleRate = kSoundSampleRate;
  clip->channels = 1;
  clip->samples.reserve(b.size());
  // The clamp catches rounding in the gain, and scaling by 32767 keeps both ends inside the 16-bit
  // range.
  for (float v : b) clip->samples.push_back(static_cast<std::int16_t>(std::lround(std::clamp(v * gain, -1.0f, 1.0f) * 32767.0f)));
  return clip;
}

// A loop: the crowd murmurs and swells with slow periodic waves; the tail is
// cross-faded into the head so the seam does not click.
Buffer Crowd() {
  const float len = 4.0f, fade = 0.5f;
  Buffer b = Silence(len + fade);
  FilteredNoise(b, 0.0f, len + fade, 500.0f, 1.0f, 0x5eed01u, 0.0f, 0.0f);
  FilteredNoise(b, 0.0f, len + fade, 1800.0f, 0.35f, 0x5eed02u, 0.0f, 0.0f);
  for (std::size_t i = 0; i < b.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    // Two and three whole waves fit into `len`, so the swell repeats exactly at the loop point and
    // the tail has the same loudness curve as the head it is blended with. The factor stays
    // between 0.4 and 1.0.
    b[i] *= 0.7f + 0.2f * std::sin(kTwoPi * t * 2.0f / len) + 0.1f * std::sin(kTwoPi * t * 3.0f / len);
  }
  const int n = At(len), f = At(fade);
  for (int i = 0; i < f; ++i) {
    // At i = 0 the weight is 0, so the loop opens with the sample that directly followed its last
    // one; over `fade` seconds it moves back to the head's own noise.
    const float w = static_cast<float>(i) / static_cast<float>(f);
    b[static_cast<std::size_t>(i)] = b[static_cast<std::size_t>(i)] * w + b[static_cast<std::size_t>(n + i)] * (1.0f - w);
  }
  // The tail can go only now, since the blend above reads it.
  b.resize(static_cast<std::size_t>(n));
  return b;
}

// A loop: four bars of C, G, Am, F at 120 beats a minute, bass and arpeggio.
Buffer MenuMusic() {
  const float beat = 0.5f;
  // Sixteen beats of half a second make a loop of 8 seconds. The last notes end before that, so
  // nothing is cut at the seam.
  Buffer b = Silence(16 * beat);
  const int roots[4] = {48, 43, 45, 41};  // C3 G2 A2 F2
  const int chords[4][3] = {{60, 64, 67}, {59, 62, 67}, {57, 60, 64}, {57, 60, 65}};
  for (int bar = 0; bar < 4; ++bar) {
    for (int q = 0; q < 4; ++q) {
      const float t = (static_cast<float>(bar * 4 + q)) * beat;
      Note(b, t, beat * 0.9f, Midi(roots[bar]), 0.45f, Wave::Triangle, 0.01f, 0.15f);
    }
    for (int e = 0; e < 8; ++e) {
      const float t = (static_cast<float>(bar * 4) + static_cast<float>(e) * 0.5f) * beat;
      // The eighths cycle through the three chord notes, and the last two go up an octave. The
      // first bar plays 60, 64, 67, 60, 64, 67, 72, 76.
      const int note = chords[bar][e % 3] + (e >= 6 ? 12 : 0);
      Note(b, t, beat * 0.45f, Midi(note), 0.22f, Wave::Soft, 0.005f, 0.12f);
    }
  }
  return b;
}

// A pea whistle: a high tone with a fast trill.
Buffer Whistle() {
  const float dur = 0.7f;
  Buffer b = Silence(dur);
  float phase = 0.0f;
  for (std::size_t i = 0; i < b.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    const float f = 2900.0f + 140.0f * std::sin(kTwoPi * 32.0f * t);
    // The pitch swings between 2760 and 3040 Hz, so phase is summed sample by sample; computing it
    // as frequency times t would make the swing grow as the clip goes on.
    phase += kTwoPi * f / kRate;
    b[i] = Envelope(t, dur, 0.02f, 0.1f) * std::sin(phase);
  }
  // Has to follow the loop, which assigns the samples and would wipe out noise added earlier.
  FilteredNoise(b, 0.0f, dur, 4000.0f, 0.08f, 0x5eed03u, 0.02f, 0.1f);
  return b;
}

// A short decaying blip at `freq` with a noisy edge.
Buffer Blip(float dur, float freq, float decay, std::uint32_t seed) {
  Buffer b = Silence(dur);
  Noise noise(seed);
  for (std::size_t i = 0; i < b.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    // `decay` is the time to fall to about 37%. There is no release ramp, so the clip must last
    // several decays to end quietly: the click's 0.04 s at 0.006 leaves about 0.1%.
    const float e = std::exp(-t / decay);
    b[i] = e * std::sin(kTwoPi * freq * t) + (t < 0.003f ? 0.3f * noise.Next() : 0.0f);
  }
  return b;
}

// Two sine notes back to back, the second half as high again in frequency, which together fill the
// 0.1 seconds exactly.
Buffer Select() {
  Buffer b = Silence(0.1f);
  Note(b, 0.0f, 0.045f, 880.0f, 0.8f, Wave::Sine, 0.002f, 0.02f);
  Note(b, 0.045f, 0.055f, 1320.0f, 0.8f, Wave::Sine, 0.002f, 0.03f);
  return b;
}

// Three rising notes 0.15 s apart, then the top C held over the E from the run, fading out just
// before the buffer ends.
Buffer MatchStart() {
  Buffer b = Silence(1.1f);
  const int notes[4] = {72, 76, 79, 84};
  for (int i = 0; i < 3; ++i) Note(b, 0.15f * static_cast<float>(i), 0.14f, Midi(notes[i]), 0.5f, Wave::Soft);
  Note(b, 0.45f, 0.6f, Midi(notes[3]), 0.55f, Wave::Soft, 0.01f, 0.3f);
  Note(b, 0.45f, 0.6f, Midi(notes[1]), 0.3f, Wave::Soft, 0.01f, 0.3f);
  return b;
}

// A low roar with a brighter layer that enters 0.1 s later; both end together. Separate seeds keep
// the layers from being the same noise filtered twice.
Buffer GoalCheer() {
  const float dur = 2.5f;
  Buffer b = Silence(dur);
  FilteredNoise(b, 0.0f, dur, 900.0f, 1.0f, 0x5eed04u, 0.3f, 1.0f);
  FilteredNoise(b, 0.1f, dur - 0.1f, 3000.0f, 0.4f, 0x5eed05u, 0.4f, 1.0f);
  return b;
}

// The crowd's "ooh": a groan gliding down over a murmur.
Buffer GoalMiss() {
  const float dur = 1.2f;
  Buffer b = Silence(dur);
  FilteredNoise(b, 0.0f, dur, 400.0f, 0.8f, 0x5eed06u, 0.15f, 0.6f);
  float phase = 0.0f;
  for (std::size_t i = 0; i < b.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    // Glides from 300 Hz to 200 Hz over the clip, with phase summed as in Whistle because the
    // frequency changes.
    phase += kTwoPi * (300.0f - 100.0f * t / dur) / kRate;
    b[i] += 0.25f * Envelope(t, dur, 0.15f, 0.6f) * Osc(Wave::Soft, phase);
  }
  return b;
}

// A thump: a falling low tone with a click at the front.
Buffer Kick() {
  const float dur = 0.12f;
  Buffer b = Silence(dur);
  Noise noise(0x5eed07u);
  float phase = 0.0f;
  for (std::size_t i = 0; i < b.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    // The pitch drops from 160 Hz towards 50 Hz and is already near 90 Hz after 0.02 s, which
    // makes it a thump rather than a tone.
    phase += kTwoPi * (50.0f + 110.0f * std::exp(-t / 0.02f)) / kRate;
    b[i] = std::exp(-t / 0.035f) * std::sin(phase) + (t < 0.005f ? 0.5f * noise.Next() : 0.0f);
  }
  return b;
}

// The same rising run as MatchStart, but it lands on all four notes at once, each quieter because
// they add up.
Buffer WinJingle() {
  Buffer b = Silence(1.6f);
  const int up[3] = {72, 76, 79};
  for (int i = 0; i < 3; ++i) Note(b, 0.15f * static_cast<float>(i), 0.14f, Midi(up[i]), 0.5f, Wave::Soft);
  for (int n : {72, 76, 79, 84}) Note(b, 0.45f, 1.1f, Midi(n), 0.25f, Wave::Soft, 0.01f, 0.5f);
  return b;
}

// Falls G, F, E flat in slower steps than the win run, then rests on C and E flat, a minor third.
Buffer LoseJingle() {
  Buffer b = Silence(1.6f);
  const int down[3] = {67, 65, 63};
  for (int i = 0; i < 3; ++i) Note(b, 0.25f * static_cast<float>(i), 0.24f, Midi(down[i]), 0.5f, Wave::Triangle);
  for (int n : {60, 63}) Note(b, 0.75f, 0.85f, Midi(n), 0.35f, Wave::Triangle, 0.01f, 0.5f);
  return b;
}

// Each sample is the difference between neighbouring noise values, which removes the slow part and
// leaves a bright tick that dies away within the 25 ms.
Buffer Typing() {
  Buffer b = Silence(0.025f);
  Noise noise(0x5eed08u);
  float prev = 0.0f;
  for (std::size_t i = 0; i < b.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    const float x = noise.Next();
    b[i] = std::exp(-t / 0.004f) * (x - prev);  // high-passed tick
    prev = x;
  }
  return b;
}

}  // namespace

// The path is also the key in the asset store. Each one must begin with "Sounds/", because
// SynthesizeGameSound skips that many characters to get the clip's name.
const char* GameSoundPath(GameSound sound) {
  switch (sound) {
    case GameSound::Crowd: return "Sounds/crowd";
    case GameSound::MenuMusic: return "Sounds/menu_music";
    case GameSound::Whistle: return "Sounds/whistle";
    case GameSound::Click: return "Sounds/click";
    case GameSound::Select: return "Sounds/select";
    case GameSound::MatchStart: return "Sounds/match_start";
    case GameSound::Goal: return "Sounds/goal";
    case GameSound::GoalMiss: return "Sounds/goal_miss";
    case GameSound::Kick: return "Sounds/kick";
    case GameSound::Win: return "Sounds/win";
    case GameSound::Lose: return "Sounds/lose";
    case GameSound::Typing: return "Sounds/typing";
  }
  return "Sounds/unknown";
}

std::shared_ptr<AudioClip> SynthesizeGameSound(GameSound sound) {
  const char* name = GameSoundPath(sound) + 7;  // without "Sounds/"
  switch (sound) {
    case GameSound::Crowd: return ToClip(Crowd(), name, 0.5f);
    case GameSound::MenuMusic: return ToClip(MenuMusic(), name, 0.6f);
    case GameSound::Whistle: return ToClip(Whistle(), name, 0.8f);
    case GameSound::Click: return ToClip(Blip(0.04f, 1800.0f, 0.006f, 0x5eed09u), name, 0.7f);
    case GameSound::Select: return ToClip(Select(), name, 0.7f);
    case GameSound::MatchStart: return ToClip(MatchStart(), name, 0.8f);
    case GameSound::Goal: return ToClip(GoalCheer(), name, 0.9f);
    case GameSound::GoalMiss: return ToClip(GoalMiss(), name, 0.8f);
    case GameSound::Kick: return ToClip(Kick(), name, 0.9f);
    case GameSound::Win: return ToClip(WinJingle(), name, 0.8f);
    case GameSound::Lose: return ToClip(LoseJingle(), name, 0.8f);
    case GameSound::Typing: return ToClip(Typing(), name, 0.5f);
  }
  // A value outside the enum still yields a valid clip, 10 ms of silence, rather than null.
  return ToClip(Silence(0.01f), name, 0.0f);
}

std::shared_ptr<AudioClip> GameSoundClip(AssetStore& assets, GameSound sound) {
  const char* path = GameSoundPath(sound);
  // A clip already available under this path wins over the synthesized one.
  if (auto clip = assets.Load<AudioClip>(path)) return clip;
  // Clips are never changed once made, so one synthesis serves every runtime
  // of the process (tests build many).
  // Runtimes on several threads (simulate --jobs) share them under a lock.
  static std::mutex madeMutex;
  static std::shared_ptr<AudioClip> made[kGameSoundCount];
  const int index = static_cast<int>(sound);
  std::shared_ptr<AudioClip> clip;
  // The range check guards the array; any other value is synthesized without being cached in it.
  if (index >= 0 && index < kGameSoundCount) {
    // Held during synthesis as well, so a second thread asking for a sound waits for the finished
    // clip instead of making its own.
    std::lock_guard<std::mutex> lock(madeMutex);
    auto& slot = made[index];
    if (!slot) slot = SynthesizeGameSound(sound);
    clip = slot;
  } else {
    clip = SynthesizeGameSound(sound);
  }
  // The cache is shared by the process but each store is not, so the clip is registered with the
  // store that asked.
  assets.Register(path, clip);
  return clip;
}

// Puts the manager and one audio source per sound on a single object.
GameObject& CreateGameSoundManager(Scene& scene) {
  AssetStore& assets = scene.runtime().assets();
  GameObject& object = scene.CreateObject("GameSoundManager");
  auto& manager = object.AddComponent<GameSoundManager>();
  auto source = [&](GameSound sound, bool loop, float volume) {
    auto& s = object.AddComponent<AudioSource>();
    s.clip = GameSoundClip(assets, sound);
    s.loop = loop;
    s.volume = volume;
    // The manager keeps this pointer while further sources are added, so adding a component must
    // not move the existing ones.
    return &s;
  };
  // Only the crowd and the menu music loop; the rest play once.
  manager.gameBackgroundMusic = source(GameSound::Crowd, true, 0.6f);
  manager.menuBackgroundMusic = source(GameSound::MenuMusic, true, 0.7f);
  manager.whistleSound = source(GameSound::Whistle, false, 1.0f);
  manager.btnSound = source(GameSound::Click, false, 1.0f);
  manager.btnSelectSound = source(GameSound::Select, false, 1.0f);
  manager.gameStartSound = source(GameSound::MatchStart, false, 1.0f);
  manager.goalSound = source(GameSound::Goal, false, 1.0f);
  manager.goalMissSound = source(GameSound::GoalMiss, false, 1.0f);
  manager.ballKickSound = source(GameSound::Kick, false, 1.0f);
  manager.matchWinSound = source(GameSound::Win, false, 1.0f);
  manager.matchLoseSound = source(GameSound::Lose, false, 1.0f);
  manager.typingSound = source(GameSound::Typing, false, 0.8f);
  return object;
}

}  // namespace kb
