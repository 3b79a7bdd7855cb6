#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace kb::desktop {
// Writes RGBA pixels (row 0 at the top) as an opaque RGB PNG, alpha dropped;
// false on failure.
bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba);
}  // namespace kb::desktop
