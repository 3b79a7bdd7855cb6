#pragma once
// Mipmaps made on the CPU and uploaded level by level. glGenerateMipmap on a
// software rasteriser compiles blit shaders the first time it runs (about a
// tenth of a second of start-up on llvmpipe), where filtering an RGBA8 image
// here takes a millisecond or two. Each level is the one above it sampled
// bilinearly at the centres of its texels, as a GPU's blit makes it (for even
// sizes, the average of each 2×2 block).
#include <cstdint>
#include <vector>

#include "desktop/gl_api.hpp"

namespace kb::desktop {

// The level under an RGBA8 image of `w`×`h` texels (packed 0xAABBGGRR, row by
// row): max(1, w/2) × max(1, h/2).
std::vector<std::uint32_t> HalveRgba8(const std::vector<std::uint32_t>& texels, int w, int h);

// Uploads `texels` as level 0 of the bound 2D texture and every level under it
// down to 1×1. With `inPlace` the texture already has this size and its
// levels are rewritten (glTexSubImage2D) instead of re-specified.
void UploadWithMipmaps(const std::uint32_t* texels, int w, int h, bool inPlace);

// The same for one byte a texel (GL_R8): each level filtered as the red
// channel of an RGBA8 image would be.
void UploadCoverageWithMipmaps(const std::vector<std::uint8_t>& coverage, int w, int h);

}  // namespace kb::desktop
