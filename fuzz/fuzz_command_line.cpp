// Fuzzes both commands' command lines. The first byte picks the command
// (even: the game, odd: simulate); the rest, split at NUL bytes, are the
// arguments. A parse either succeeds with every value in its range or fails
// with a one-line message.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "game_options.hpp"
#include "sim/simulate.hpp"

namespace {

void Require(bool ok) {
  if (!ok) __builtin_trap();
}

std::vector<std::string> Split(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> args(1);
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0) args.emplace_back();
    else args.back() += static_cast<char>(data[i]);
  }
  return args;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0 || size > 4096) return 0;
  const std::vector<std::string> args = Split(data + 1, size - 1);
  std::string error;
  if (data[0] & 1) {
    kb::sim::SimulateOptions o;
    if (kb::sim::ParseSimulateOptions(args, o, error)) {
      Require(o.matches >= 1 && o.matches <= 100000);
      Require(o.time >= -1 && o.time <= 5 && o.mode >= -1 && o.mode <= 2);
      Require(o.tournament >= -1 && o.tournament <= 3 && o.home >= -1 && o.away >= -1);
    } else {
      Require(!error.empty() && error.find('\n') == std::string::npos);
    }
  } else {
    kb::apps::GameCommand c;
    if (kb::apps::ParseGameCommand(args, c, error)) {
      Require(c.options.width >= 160 && c.options.width <= 16384);
      Require(c.options.height >= 120 && c.options.height <= 16384);
      Require(c.options.frames >= 1);
      Require(c.windowOnly.size() <= args.size());
    } else {
      Require(!error.empty() && error.find('\n') == std::string::npos);
    }
  }
  return 0;
}
