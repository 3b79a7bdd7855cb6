/*
 * Steps a 64-bit linear congruential state and scrambles the old state into 32 output bits. Every
 * draw goes through NextU32, and Range and Value may reject and draw again, so one call can use
 * several steps. Adding, dropping or reordering a call therefore shifts every number drawn after
 * it.
 */
#include "platform/random.hpp"

namespace kb {

void Random::Seed(std::uint64_t seed) {
  state_ = 0;
  // The increment must be odd, or the state would not run through all 2^64 values.
  inc_ = (seed << 1u) | 1u;
  NextU32();
  state_ += 0x853c49e6748fea9bULL ^ seed;
  NextU32();
}

std::uint32_t Random::NextU32() {
  const std::uint64_t old = state_;
  state_ = old * 6364136223846793005ULL + inc_;
  const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
  const auto rot = static_cast<std::uint32_t>(old >> 59u);
  return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
  // Rejection sampling keeps every value equally likely.
  const std::uint64_t limit = (std::uint64_t{1} << 32) - ((std::uint64_t{1} << 32) % span);
  std::uint64_t r;
  do {
    r = NextU32();
  } while (r >= limit);
  return static_cast<int>(minInclusive + static_cast<std::int64_t>(r % span));
}

float Random::Value() {
  // 2^24 + 1 equally spaced values from 0 to 1 inclusive.
  constexpr std::uint32_t kSteps = 1u << 24;
  std::uint32_t r;
  do {
    r = NextU32() >> 7;  // 25 bits: 0 .. 2^25-1
  } while (r > kSteps);
  return static_cast<float>(r) / static_cast<float>(kSteps);
}

float Random::Range(float minInclusive, float maxInclusive) {
  const float v = Value();
  // Returns the bound itself, since min + (max - min) can round to another float.
  if (v >= 1.0f) return maxInclusive;
  return minInclusive + (maxInclusive - minInclusive) * v;
}

}  // namespace kb
