/*
 * Builds each smaller mip level from the one above it and hands it to GL. HalveRgba8 does the
 * filtering, with an integer path for even sizes and a weighted four-texel path for the rest. Both
 * upload functions loop over it until 1×1, the coverage one by widening its bytes to RGBA8 texels
 * and narrowing them again. They act on the texture bound at the time, so a GL context must be
 * current.
 */
#include "desktop/mip_chain.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace kb::desktop {
namespace {

// Where destination texel `i` of `dst` samples a row or column of `src`
// texels: the two texels either side of its centre and the weight of the second.
struct Tap {
  int a, b;
  float t;
};

std::vector<Tap> Taps(int src, int dst) {
  std::vector<Tap> taps(static_cast<std::size_t>(dst));
  const float scale = static_cast<float>(src) / static_cast<float>(dst);
  for (int i = 0; i < dst; ++i) {
    const float x = (static_cast<float>(i) + 0.5f) * scale - 0.5f;
    const float x0 = std::floor(x);
    const int a = std::clamp(static_cast<int>(x0), 0, src - 1);
    // The clamp matters for a side of one texel, where the second neighbour would lie outside:
    // both taps then read texel 0.
    const int b = std::clamp(static_cast<int>(x0) + 1, 0, src - 1);
    taps[static_cast<std::size_t>(i)] = {a, b, x - x0};
  }
  return taps;
}

// Channel 0 is the lowest byte, red in this packing.
float Channel(std::uint32_t p, int c) { return static_cast<float>((p >> (8 * c)) & 0xFFu); }

// Even sizes: each texel the rounded average of a 2×2 block (what the
// bilinear sample at the block's centre gives, in integers).
void HalveEven(const std::vector<std::uint32_t>& texels, int w, int dw, int dh, std::vector<std::uint32_t>& out) {
  // Rows are stepped by the source width, which must be exactly 2 * dw; `out` must already hold dw
  // * dh texels.
  const auto stride = static_cast<std::size_t>(w);
  for (int y = 0; y < dh; ++y) {
    const std::uint32_t* top = texels.data() + static_cast<std::size_t>(2 * y) * stride;
    const std::uint32_t* bottom = top + stride;
    std::uint32_t* row = out.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(dw);
    for (int x = 0; x < dw; ++x) {
      const std::uint32_t a = top[2 * x], b = top[2 * x + 1], c = bottom[2 * x], d = bottom[2 * x + 1];
      std::uint32_t packed = 0;
      for (int k = 0; k < 32; k += 8) {
        const std::uint32_t sum = ((a >> k) & 0xFFu) + ((b >> k) & 0xFFu) + ((c >> k) & 0xFFu) + ((d >> k) & 0xFFu);
        // Adding 2 before the shift rounds to nearest: a sum of 3 gives 1, a sum of 1 gives 0. The
        // largest sum, 1020, gives 255, so no channel spills into the next.
        packed |= ((sum + 2) >> 2) << k;
      }
      row[x] = packed;
    }
  }
}

}  // namespace

std::vector<std::uint32_t> HalveRgba8(const std::vector<std::uint32_t>& texels, int w, int h) {
  const int dw = std::max(1, w / 2), dh = std::max(1, h / 2);
  std::vector<std::uint32_t> out(static_cast<std::size_t>(dw) * static_cast<std::size_t>(dh));
  // A side of one texel fails this test as odd sizes do, since its half is held at 1; 4×1
  // therefore takes the weighted path.
  if (w == 2 * dw && h == 2 * dh) {
    HalveEven(texels, w, dw, dh, out);
    return out;
  }
  const std::vector<Tap> xs = Taps(w, dw), ys = Taps(h, dh);
  auto at = [&](int x, int y) {
    return texels[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)];
  };
  for (int y = 0; y < dh; ++y) {
    const Tap& ty = ys[static_cast<std::size_t>(y)];
    for (int x = 0; x < dw; ++x) {
      const Tap& tx = xs[static_cast<std::size_t>(x)];
      const std::uint32_t p00 = at(tx.a, ty.a), p10 = at(tx.b, ty.a), p01 = at(tx.a, ty.b), p11 = at(tx.b, ty.b);
      std::uint32_t packed = 0;
      for (int c = 0; c < 4; ++c) {
        const float top = Channel(p00, c) + (Channel(p10, c) - Channel(p00, c)) * tx.t;
        const float bottom = Channel(p01, c) + (Channel(p11, c) - Channel(p01, c)) * tx.t;
        const float v = top + (bottom - top) * ty.t;
        // The cast truncates, so the added half rounds to nearest, and the clamp keeps 255.5
        // within a byte.
        packed |= static_cast<std::uint32_t>(std::clamp(v + 0.5f, 0.0f, 255.0f)) << (8 * c);
      }
      out[static_cast<std::size_t>(y) * static_cast<std::size_t>(dw) + static_cast<std::size_t>(x)] = packed;
    }
  }
  return out;
}

void UploadWithMipmaps(const std::uint32_t* texels, int w, int h, bool inPlace) {
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  auto upload = [inPlace](int level, int lw, int lh, const void* data) {
    if (inPlace) glTexSubImage2D(GL_TEXTURE_2D, level, 0, 0, lw, lh, GL_RGBA, GL_UNSIGNED_BYTE, data);
    else glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, lw, lh, 0, GL_RGBA, GL_UNSIGNED_BYTE, data);
  };
  upload(0, w, h, texels);
  if (w <= 1 && h <= 1) return;
  // Level 0 is copied because HalveRgba8 takes a vector; the caller's texels are only read.
  std::vector<std::uint32_t> level =
      HalveRgba8(std::vector<std::uint32_t>(texels, texels + static_cast<std::size_t>(w) * static_cast<std::size_t>(h)), w, h);
  int lw = std::max(1, w / 2), lh = std::max(1, h / 2);
  // Uploads before testing for the end, so the 1×1 level is included: 8×2 gives 4×1, 2×1 and 1×1.
  for (int n = 1;; ++n) {
    upload(n, lw, lh, level.data());
    if (lw == 1 && lh == 1) break;
    // Needs the size of the level just uploaded, so lw and lh are halved only afterwards.
    level = HalveRgba8(level, lw, lh);
    lw = std::max(1, lw / 2);
    lh = std::max(1, lh / 2);
  }
}

void UploadCoverageWithMipmaps(const std::vector<std::uint8_t>& coverage, int w, int h) {
  // Rows are tightly packed bytes: with an alignment of 4, GL would step 8 bytes for a row of 5
  // and skew the image.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, w, h, 0, GL_RED, GL_UNSIGNED_BYTE, coverage.data());
  std::vector<std::uint32_t> level(coverage.begin(), coverage.end());  // coverage in the red byte
  std::vector<std::uint8_t> bytes;
  for (int n = 1; w > 1 || h > 1; ++n) {
    // The upper three bytes are zero and stay zero through the filter, so only red carries data.
    level = HalveRgba8(level, w, h);
    w = std::max(1, w / 2);
    h = std::max(1, h / 2);
    bytes.assign(level.size(), 0);
    for (std::size_t i = 0; i < level.size(); ++i) bytes[i] = static_cast<std::uint8_t>(level[i] & 0xFFu);
    glTexImage2D(GL_TEXTURE_2D, n, GL_R8, w, h, 0, GL_RED, GL_UNSIGNED_BYTE, bytes.data());
  }
  // Back to 4, GL's default, for uploads that do not set the alignment themselves.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
}

}  // namespace kb::desktop
