#pragma once
// The game's log: one level, plain lines. Backends decide where lines go;
// tests capture them to check what the game reported.
#include <string>
#include <string_view>
#include <vector>

namespace kb {

class Log {
 public:
  virtual ~Log() = default;
  virtual void Write(std::string_view line) = 0;
};

// Writes each line to standard error, prefixed with "[kickabout] ".
class StderrLog final : public Log {
 public:
  void Write(std::string_view line) override;
};

// Discards every line (headless runs that want a quiet console).
class SilentLog final : public Log {
 public:
  void Write(std::string_view) override {}
};

// Keeps every line, in order, for tests.
class CapturingLog final : public Log {
 public:
  void Write(std::string_view line) override { lines.emplace_back(line); }
  bool Contains(std::string_view needle) const;
  std::vector<std::string> lines;
};

}  // namespace kb
