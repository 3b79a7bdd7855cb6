#pragma once
// Writing a whole file so that it is either there complete or not at all.
#include <cstdint>
#include <string>
#include <vector>

namespace kb {

// Writes `bytes` to a new temporary file in the target's folder, flushes it
// to disk, closes it and only then renames it over `path`: a failure (a full
// disk, an I/O error) leaves no partial file behind, and whatever `path` held
// before stays as it was. A path that is a link writes the file it points to.
// On false, `why` says what went wrong.
bool WriteFileAtomically(const std::string& path, const std::vector<std::uint8_t>& bytes, std::string* why = nullptr);

}  // namespace kb
