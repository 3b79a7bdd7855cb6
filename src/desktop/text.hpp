#pragma once
// TrueType text through a baked glyph atlas (stb_truetype). The atlas is one
// byte of coverage per pixel; the renderer uploads it once and draws text as
// textured quads like any image.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/math.hpp"

namespace kb::desktop {

struct GlyphQuad {
  float x0, y0, x1, y1;  // screen pixels, y down
  float s0, t0, s1, t1;  // atlas uvs
};

class Font {
 public:
  // Loads a .ttf file and bakes Latin-1 at `bakePixels`. False if the file is unreadable.
  bool Load(const std::string& path, float bakePixels = 48.0f);
  bool loaded() const { return !glyphs_.empty(); }
  // The atlas's coverage, row 0 at the top; empty once dropped.
  const std::vector<std::uint8_t>& coverage() const { return coverage_; }
  int atlasWidth() const;
  int atlasHeight() const;
  // Frees the coverage once the renderer holds its own copy; layout still works.
  // Swapped out, not assigned `{}`: that would pick the initializer-list
  // assignment, which empties the vector but keeps its half-megabyte block.
  void DropCoverage() { std::vector<std::uint8_t>().swap(coverage_); }

  // Width of one line of UTF-8 text at `pixelSize`.
  float LineWidth(const std::string& text, float pixelSize) const;
  float Ascent(float pixelSize) const { return ascent_ * pixelSize / bake_; }
  float LineHeight(float pixelSize) const { return (ascent_ - descent_ + lineGap_) * pixelSize / bake_; }
  // Quads of one line with its baseline starting at (x, baseline).
  void Layout(const std::string& text, float pixelSize, float x, float baseline, std::vector<GlyphQuad>& out) const;

 private:
  struct Baked {
    float x0, y0, x1, y1;  // atlas pixels
    float xoff, yoff, advance;
  };
  std::vector<std::uint8_t> coverage_;
  std::vector<Baked> glyphs_;  // code points 32..255
  float bake_ = 48.0f;
  float ascent_ = 0.0f, descent_ = 0.0f, lineGap_ = 0.0f;
};

}  // namespace kb::desktop
