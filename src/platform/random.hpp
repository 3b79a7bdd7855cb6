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

 private:
  std::uint64_t state_ = 0;
  std::uint64_t inc_ = 0;
};

}  // namespace kb
