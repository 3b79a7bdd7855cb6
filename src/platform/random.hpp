#pragma once
// The program's one seeded random source (PCG32). Same seed, same sequence, on
// every platform: the ranges below do their own mapping rather than relying on
// the standard library's distributions.
#include <cstdint>

namespace kb {

class Random {
 public:
  explicit Random(std::uint64_t seed = 1) { Seed(seed); }
  void Seed(std::uint64_t seed);
  std::uint32_t NextU32();
  // Integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
  int Range(int minInclusive, int maxExclusive);
  // Float in [minInclusive, maxInclusive]: both ends can be drawn.
  float Range(float minInclusive, float maxInclusive);
  // Float in [0, 1], both ends included.
  float Value();

  // The generator's whole state, to carry a sequence on elsewhere (replays).
  struct State {
    std::uint64_t state = 0;
    std::uint64_t inc = 0;
  };
  State state() const { return {state_, inc_}; }
  void Restore(State s) {
    state_ = s.state;
    inc_ = s.inc;
  }

 private:
  std::uint64_t state_ = 0;
  std::uint64_t inc_ = 0;
};

}  // namespace kb
