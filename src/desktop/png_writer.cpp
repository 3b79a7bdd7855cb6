/*
 * Packs the pixels to RGB, encodes the PNG wholly in memory, and only then passes the bytes to
 * WriteFileAtomically. Bad dimensions or a failed encoding therefore return before the target path
 * is touched.
 */
#include "desktop/png_writer.hpp"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include "stb_image_write.h"
#pragma GCC diagnostic pop

#include "platform/atomic_file.hpp"

namespace kb::desktop {
namespace {

// Encoder callback: appends, so the result is right however many pieces the encoder delivers.
// `context` must be the byte vector passed alongside it.
void Collect(void* context, void* data, int size) {
  auto* bytes = static_cast<std::vector<std::uint8_t>*>(context);
  const auto* p = static_cast<const std::uint8_t*>(data);
  bytes->insert(bytes->end(), p, p + size);
}

bool Fail(std::string* why, std::string text) {
  if (why) *why = std::move(text);
  return false;
}

}  // namespace

bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba,
              std::string* why) {
  // The product is taken in size_t, since int could overflow on a large picture. A longer buffer
  // passes and its tail is ignored.
  if (width <= 0 || height <= 0 || rgba.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)
    return Fail(why, "no picture to write");
  // The alpha channel is what blending left in the framebuffer, not
  // transparency: the picture is written opaque, as RGB.
  const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  std::vector<std::uint8_t> rgb(pixels * 3);
  for (std::size_t i = 0; i < pixels; ++i)
    for (std::size_t c = 0; c < 3; ++c) rgb[i * 3 + c] = rgba[i * 4 + c];
  std::vector<std::uint8_t> png;
  // The last argument is the row stride in bytes; rows are packed without padding.
  if (stbi_write_png_to_func(Collect, &png, width, height, 3, rgb.data(), width * 3) == 0 || png.empty())
    return Fail(why, "could not encode the picture");

  return WriteFileAtomically(path, png, why);
}

}  // namespace kb::desktop
