// The window's sound mixer: voices summed into 16-bit stereo at their volume,
// a clip that ends lets its voice go (a looping one wraps), the pause holds
// every voice where it is, and a full mix clips instead of wrapping round.
#include <gtest/gtest.h>

#if KICKABOUT_HAVE_DESKTOP
#include <cstdint>
#include <memory>
#include <vector>

#include "desktop/sdl_audio.hpp"

namespace kb::desktop {
namespace {

std::vector<std::int16_t> Mixed(SoundMixer& m, int frames) {
  std::vector<std::int16_t> out(2 * static_cast<std::size_t>(frames), 1234);
  m.Mix(out.data(), frames);
  return out;
}

TEST(SoundMixer, SumsVoicesAtTheirVolumeIntoBothChannels) {
  const std::vector<std::int16_t> mono{1000, -2000, 3000};
  const std::vector<std::int16_t> stereo{100, 200, 300, 400, 500, 600};
  SoundMixer m;
  ASSERT_EQ(m.Start(nullptr, mono.data(), 3, 1, false, SoundMixer::kFullVolume / 2), 0);
  ASSERT_EQ(m.Start(nullptr, stereo.data(), 3, 2, false, SoundMixer::kFullVolume), 1);
  EXPECT_EQ(Mixed(m, 3), (std::vector<std::int16_t>{600, 700, -700, -600, 2000, 2100}));
}

TEST(SoundMixer, EndedVoicesGoAndLoopsWrap) {
  const std::vector<std::int16_t> clip{10, 20, 30};
  SoundMixer m;
  const int once = m.Start(nullptr, clip.data(), 3, 1, false, SoundMixer::kFullVolume);
  const int looped = m.Start(nullptr, clip.data(), 3, 1, true, SoundMixer::kFullVolume);
  const std::vector<std::int16_t> out = Mixed(m, 5);
  // Frames 4 and 5: only the loop, from its start again.
  EXPECT_EQ(out, (std::vector<std::int16_t>{20, 20, 40, 40, 60, 60, 10, 10, 20, 20}));
  EXPECT_FALSE(m.Playing(once));
  EXPECT_TRUE(m.Playing(looped));
  // The free voice is the first one handed out next, and a halted one is silent.
  EXPECT_EQ(m.Start(nullptr, clip.data(), 3, 1, false, SoundMixer::kFullVolume), once);
  m.Halt(once);
  m.Halt(looped);
  EXPECT_EQ(Mixed(m, 2), std::vector<std::int16_t>(4, 0));
}

TEST(SoundMixer, PauseHoldsEveryVoiceWhereItIs) {
  const std::vector<std::int16_t> clip{1, 2, 3};
  SoundMixer m;
  m.Start(nullptr, clip.data(), 3, 1, false, SoundMixer::kFullVolume);
  Mixed(m, 1);
  m.SetPaused(true);
  EXPECT_EQ(Mixed(m, 2), std::vector<std::int16_t>(4, 0));
  m.SetPaused(false);
  EXPECT_EQ(Mixed(m, 2), (std::vector<std::int16_t>{2, 2, 3, 3}));
}

TEST(SoundMixer, LoudSumsClipAndVoicesRunOut) {
  const std::vector<std::int16_t> loud{30000, -30000};
  SoundMixer m;
  m.Start(nullptr, loud.data(), 2, 1, true, SoundMixer::kFullVolume);
  m.Start(nullptr, loud.data(), 2, 1, true, SoundMixer::kFullVolume);
  EXPECT_EQ(Mixed(m, 2), (std::vector<std::int16_t>{32767, 32767, -32768, -32768}));
  // Every voice busy: no room for one more; volumes out of range are held to it.
  for (int i = 2; i < SoundMixer::kVoices; ++i) EXPECT_EQ(m.Start(nullptr, loud.data(), 2, 1, true, 999), i);
  EXPECT_EQ(m.Start(nullptr, loud.data(), 2, 1, true, 0), -1);
}

TEST(SoundMixer, FinishedVoicesLetGoOfWhatTheyHeld) {
  const std::vector<std::int16_t> clip{1};
  auto keep = std::make_shared<int>(0);
  std::weak_ptr<int> watch = keep;
  SoundMixer m;
  m.Start(std::move(keep), clip.data(), 1, 1, false, SoundMixer::kFullVolume);
  m.Release();
  EXPECT_FALSE(watch.expired());  // still playing
  Mixed(m, 1);
  m.Release();
  EXPECT_TRUE(watch.expired());
}

}  // namespace
}  // namespace kb::desktop
#endif
