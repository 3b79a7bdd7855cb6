// The window's mipmaps are made on the CPU: each level must be what a GPU's
// blit gives (the level above sampled bilinearly at its texels' centres), so
// a texture looks the same from afar as it did with the driver's mipmaps.
#include <gtest/gtest.h>

#if KICKABOUT_HAVE_DESKTOP
#include <cstdint>
#include <vector>

#include "desktop/mip_chain.hpp"

namespace kb::desktop {
namespace {

constexpr std::uint32_t Rgba(std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a) {
  return r | (g << 8) | (b << 16) | (a << 24);
}

TEST(MipChain, EachLevelIsTheBilinearSampleOfTheOneAbove) {
  struct Case {
    const char* what;
    int w, h;
    std::vector<std::uint32_t> texels;
    std::vector<std::uint32_t> expected;
  };
  const Case cases[] = {
      // Every channel averaged on its own, rounded to nearest (2+3+3+3 = 11 -> 2.75 -> 3).
      {"a 2x2 block", 2, 2,
       {Rgba(0, 255, 2, 255), Rgba(255, 255, 3, 0), Rgba(0, 0, 3, 255), Rgba(255, 0, 3, 0)},
       {Rgba(128, 128, 3, 128)}},
      // Blocks do not bleed into each other, and the alpha of a glyph's edge
      // halves with its coverage.
      {"two blocks", 4, 2,
       {Rgba(255, 255, 255, 0), Rgba(255, 255, 255, 0), Rgba(255, 255, 255, 200), Rgba(255, 255, 255, 255),
        Rgba(255, 255, 255, 0), Rgba(255, 255, 255, 255), Rgba(255, 255, 255, 255), Rgba(255, 255, 255, 255)},
       {Rgba(255, 255, 255, 64), Rgba(255, 255, 255, 241)}},
      // An odd width: the one texel's centre falls on the middle texel.
      {"odd width", 3, 2,
       {Rgba(0, 0, 0, 0), Rgba(90, 0, 0, 0), Rgba(255, 0, 0, 0), Rgba(0, 0, 0, 0), Rgba(30, 0, 0, 0),
        Rgba(255, 0, 0, 0)},
       {Rgba(60, 0, 0, 0)}},
      // A column keeps its width of one and halves its height.
      {"a column", 1, 4,
       {Rgba(10, 0, 0, 0), Rgba(20, 0, 0, 0), Rgba(100, 0, 0, 0), Rgba(201, 0, 0, 0)},
       {Rgba(15, 0, 0, 0), Rgba(151, 0, 0, 0)}},
  };
  for (const Case& c : cases) EXPECT_EQ(HalveRgba8(c.texels, c.w, c.h), c.expected) << c.what;
}

TEST(MipChain, ALevelOfOneColourStaysThatColourDownToOneTexel) {
  const std::uint32_t grass = Rgba(40, 140, 50, 255);
  std::vector<std::uint32_t> level(static_cast<std::size_t>(20 * 6), grass);
  int w = 20, h = 6;
  while (w > 1 || h > 1) {
    level = HalveRgba8(level, w, h);
    w = w > 1 ? w / 2 : 1;
    h = h > 1 ? h / 2 : 1;
    ASSERT_EQ(level.size(), static_cast<std::size_t>(w * h));
    for (std::uint32_t p : level) ASSERT_EQ(p, grass) << w << "x" << h;
  }
}

}  // namespace
}  // namespace kb::desktop
#endif
