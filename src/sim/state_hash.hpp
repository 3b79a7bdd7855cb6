#pragma once
// Hashes of the state of play, for the golden test and for replays. Only
// what play depends on goes in (where things stand, the phase, the clock),
// never what only changes how a frame looks, so a match drawn in a window
// and the same match played headless hash the same.
#include <cstdint>
#include <cstring>

#include "platform/math.hpp"

namespace kb {
class Runtime;
}

namespace kb::sim {

// FNV-1a over the raw bytes of the values fed in.
class StateHash {
 public:
  template <class T>
  void Add(const T& value) {
    unsigned char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    for (unsigned char b : bytes) hash_ = (hash_ ^ b) * 0x100000001b3ull;
  }
  void Add(const Vec3& v) {
    Add(v.x);
    Add(v.y);
    Add(v.z);
  }
  std::uint64_t value() const { return hash_; }

 private:
  std::uint64_t hash_ = 0xcbf29ce484222325ull;
};

// The match the runtime holds: the phase, the half, the ball, every player
// and keeper where they stand, and the clock; 0 when there is no match.
std::uint64_t FinalStateHash(Runtime& rt);

// What a replay checks: the match's hash as above, or in a challenge level
// the level's progress; then every physics body's place and velocity and the
// random source's state, which a difference reaches soon after it happens.
std::uint64_t PlayStateHash(Runtime& rt);

}  // namespace kb::sim
