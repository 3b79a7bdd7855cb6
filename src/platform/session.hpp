#pragma once
// What one run of the game carries from scene to scene (the one sound manager,
// the teams picked on the menus, the last result, the settings read on the
// settings screen). The runtime owns the one Session; each part is a plain
// struct declared beside the code that owns that state, made on first use
// and ended with the runtime. A new runtime is a new run: nothing carries over
// between runtimes, and a test needs no reset.
#include <memory>
#include <unordered_map>

namespace kb {

// A key per part type (the address of a constant made once per type).
template <class Part>
const void* SessionPartKey() {
  static const char key = 0;
  return &key;
}

class Session {
 public:
  Session() = default;
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // The part of type Part, default-made on first use.
  template <class Part>
  Part& Get() {
    std::shared_ptr<void>& slot = parts_[SessionPartKey<Part>()];
    if (!slot) slot = std::make_shared<Part>();
    return *static_cast<Part*>(slot.get());
  }

 private:
  std::unordered_map<const void*, std::shared_ptr<void>> parts_;  // by SessionPartKey
};

}  // namespace kb
