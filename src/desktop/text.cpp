/*
 * Bakes a font file's glyphs once into a single coverage atlas, then measures and places text from
 * that table. Load must succeed first; until then LineWidth returns 0 and Layout adds nothing.
 * Both decode the text the same way and scale the baked sizes by pixelSize / bake_, so a measured
 * width matches the advance of the laid-out line.
 */
#include "desktop/text.hpp"

#include <cstdio>
#include <fstream>
#include <iterator>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#include "stb_truetype.h"
#pragma GCC diagnostic pop

namespace kb::desktop {
namespace {
constexpr int kFirst = 32;
constexpr int kCount = 224;  // 32..255
constexpr int kAtlasW = 1024;
constexpr int kAtlasH = 512;

// Code points of UTF-8 text; invalid bytes become '?'.
std::vector<unsigned> DecodeUtf8(const std::string& s) {
  std::vector<unsigned> out;
  const std::size_t n = s.size();
  for (std::size_t i = 0; i < n;) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      out.push_back(c);
      ++i;
      continue;
    }
    std::size_t extra = 0;
    unsigned cp = 0;
    if ((c & 0xE0u) == 0xC0u) extra = 1, cp = c & 0x1Fu;
    else if ((c & 0xF0u) == 0xE0u) extra = 2, cp = c & 0x0Fu;
    else if ((c & 0xF8u) == 0xF0u) extra = 3, cp = c & 0x07u;
    // A sequence cut off by the end of the text is rejected here, before the loop reads past it.
    // "é" is C3 A9: cp starts at 3, then (3 << 6) | 0x29 gives 233.
    bool ok = extra > 0 && i + extra < n;
    for (std::size_t k = 1; ok && k <= extra; ++k) {
      const auto b = static_cast<unsigned char>(s[i + k]);
      if ((b & 0xC0u) != 0x80u) ok = false;
      cp = (cp << 6) | (b & 0x3Fu);
    }
    out.push_back(ok ? cp : '?');
    // A bad sequence skips only its first byte, so a valid character right after it still shows.
    i += ok ? extra + 1 : 1;
  }
  return out;
}

}  // namespace


bool Font::Load(const std::string& path, float bakePixels) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::vector<unsigned char> ttf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (ttf.empty()) return false;
  stbtt_fontinfo info;
  if (!stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0))) return false;
  std::vector<std::uint8_t> bitmap(static_cast<std::size_t>(kAtlasW) * kAtlasH);
  std::vector<stbtt_bakedchar> baked(kCount);
  if (stbtt_BakeFontBitmap(ttf.data(), 0, bakePixels, bitmap.data(), kAtlasW, kAtlasH, kFirst, kCount, baked.data()) == 0)
    return false;
  // Members change only from here on, so a failed Load leaves an earlier font usable.
  bake_ = bakePixels;
  const float scale = stbtt_ScaleForPixelHeight(&info, bakePixels);
  int a = 0, d = 0, g = 0;
  stbtt_GetFontVMetrics(&info, &a, &d, &g);
  ascent_ = static_cast<float>(a) * scale;
  descent_ = static_cast<float>(d) * scale;
  lineGap_ = static_cast<float>(g) * scale;
  glyphs_.clear();
  for (const auto& b : baked)
    glyphs_.push_back({static_cast<float>(b.x0), static_cast<float>(b.y0), static_cast<float>(b.x1),
                       static_cast<float>(b.y1), b.xoff, b.yoff, b.xadvance});
  coverage_ = std::move(bitmap);
  return true;
}

int Font::atlasWidth() const { return kAtlasW; }
int Font::atlasHeight() const { return kAtlasH; }

float Font::LineWidth(const std::string& text, float pixelSize) const {
  if (glyphs_.empty()) return 0.0f;
  float w = 0.0f;
  for (unsigned cp : DecodeUtf8(text)) {
    // Characters outside the atlas are drawn as '?', which keeps the index in range: 233 maps to
    // glyph 201, the last is 223.
    if (cp < kFirst || cp >= kFirst + kCount) cp = '?';
    w += glyphs_[cp - kFirst].advance;
  }
  // Advances are in baked pixels: a font baked at 48 and drawn at 24 halves them.
  return w * pixelSize / bake_;
}

void Font::Layout(const std::string& text, float pixelSize, float x, float baseline, std::vector<GlyphQuad>& out) const {
  if (glyphs_.empty()) return;
  const float s = pixelSize / bake_;
  for (unsigned cp : DecodeUtf8(text)) {
    if (cp < kFirst || cp >= kFirst + kCount) cp = '?';
    const Baked& g = glyphs_[cp - kFirst];
    // A glyph with no box, such as a space, adds no quad but still moves x.
    if (g.x1 > g.x0) {
      // The offsets run from the pen position and the baseline; texture coordinates are fractions
      // of the atlas size.
      const float x0 = x + g.xoff * s, y0 = baseline + g.yoff * s;
      out.push_back({x0, y0, x0 + (g.x1 - g.x0) * s, y0 + (g.y1 - g.y0) * s, g.x0 / kAtlasW, g.y0 / kAtlasH,
                     g.x1 / kAtlasW, g.y1 / kAtlasH});
    }
    x += g.advance * s;
  }
}

}  // namespace kb::desktop
