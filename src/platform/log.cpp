/*
 * Prints with an explicit length, since a string_view need not end in a null; Contains is a
 * case-sensitive substring search.
 */
#include "platform/log.hpp"

#include <cstdio>

namespace kb {

void StderrLog::Write(std::string_view line) {
  std::fprintf(stderr, "[kickabout] %.*s\n", static_cast<int>(line.size()), line.data());
}

bool CapturingLog::Contains(std::string_view needle) const {
  for (const auto& l : lines)
    if (l.find(needle) != std::string::npos) return true;
  return false;
}

}  // namespace kb
