#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace kb::desktop {
// Writes RGBA pixels (row 0 at the top) as an opaque RGB PNG, alpha dropped.
// The picture goes to a new temporary file in the target's folder, which is
// written, flushed to disk, closed and only then renamed over `path`: a
// failure (a full disk, an I/O error) leaves no file or a truncated one
// behind, and whatever `path` held before stays as it was. A path that is a
// link writes the file it points to. On false, `why` says what went wrong.
bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba,
              std::string* why = nullptr);
}  // namespace kb::desktop
