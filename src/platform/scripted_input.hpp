#pragma once
// An input source that plays a script back, for tests and recorded demos.
#include <cstdint>
#include <vector>

#include "platform/input.hpp"

namespace kb {

// Plays back a script of input: from a given frame on, hold these axes and keys
// (until a later entry replaces them). For tests and recorded demos.
class ScriptedInput final : public InputSource {
 public:
  struct Entry {
    std::int64_t fromFrame = 1;  // the runtime's frame count (1 = first frame)
    float horizontal = 0.0f;
    float vertical = 0.0f;
    bool pass = false;   // Space
    bool shoot = false;  // left Control
  };
  void Add(Entry e) { entries_.push_back(e); }
  void Feed(InputState& input, Runtime& runtime) override;

 private:
  std::vector<Entry> entries_;
};

}  // namespace kb
