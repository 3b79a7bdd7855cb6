// The window draws text with the layout the headless measure gives: the UI's
// face, as the desktop loads it, advances every character by the width the
// game's own metrics table holds, so a layout checked without a window is the
// layout on screen.
#include <gtest/gtest.h>

#if KICKABOUT_HAVE_DESKTOP
#include <string>

#include "desktop/font_files.hpp"
#include "desktop/text.hpp"
#include "platform/text_metrics.hpp"

namespace kb::desktop {
namespace {

TEST(DesktopText, TheWindowsFontMeasuresAsTheHeadlessMetrics) {
  for (const FontWeight weight : {FontWeight::Regular, FontWeight::Bold}) {
    const bool bold = weight == FontWeight::Bold;
    Font font;
    for (const std::string& file : SansFontFiles(weight))
      if (font.Load(file)) break;
    ASSERT_TRUE(font.loaded()) << "no UI font (fonts-dejavu-core)";
    for (unsigned cp = 32; cp < 256; ++cp) {
      std::string s;
      if (cp < 0x80) {
        s.push_back(static_cast<char>(cp));
      } else {
        s.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        s.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
      }
      EXPECT_NEAR(font.LineWidth(s, 100.0f), TextLineWidth(s, 100.0f, bold), 0.01f) << "code point " << cp;
    }
    for (const char* line : {"Level complete!", "Choose your footballer", "Random 1500", "Müller ßé"})
      EXPECT_NEAR(font.LineWidth(line, 28.0f), TextLineWidth(line, 28.0f, bold), 0.01f) << line;
    EXPECT_NEAR(font.LineHeight(28.0f), TextLineHeight(28.0f, bold), 0.01f);
    EXPECT_NEAR(font.Ascent(28.0f), TextAscent(28.0f, bold), 0.01f);
  }
}

// The window keeps the atlas only on the GPU: once dropped, the CPU copy's
// storage is gone (not just emptied), and layout still measures the same.
TEST(DesktopText, DroppingTheCoverageFreesItAndKeepsTheLayout) {
  Font font;
  for (const std::string& file : SansFontFiles(FontWeight::Regular))
    if (font.Load(file)) break;
  ASSERT_TRUE(font.loaded()) << "no UI font (fonts-dejavu-core)";
  ASSERT_EQ(font.coverage().size(), static_cast<std::size_t>(font.atlasWidth()) * font.atlasHeight());
  const float width = font.LineWidth("Level complete!", 28.0f);
  font.DropCoverage();
  EXPECT_EQ(font.coverage().capacity(), 0u);
  EXPECT_TRUE(font.loaded());
  EXPECT_FLOAT_EQ(font.LineWidth("Level complete!", 28.0f), width);
}

}  // namespace
}  // namespace kb::desktop
#endif
