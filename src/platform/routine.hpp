#pragma once
// Timed routines on C++20 coroutines.
//
// A routine is a member or free function returning `Routine` that uses
// `co_await` on one of the waits below. `Component::StartRoutine` runs it at
// once up to its first wait; the runtime resumes it in the routine phase of a
// later frame (after every per-frame step, before the late steps):
//
//   WaitForSeconds{s}          s seconds of scaled time (held while the time scale is 0)
//   WaitForSecondsRealtime{s}  s seconds of unscaled time (runs while frozen)
//   NextFrame{}                the routine phase of the next frame
//   WaitForEndOfFrame{}        the end of this frame, after the GUI pass
//   WaitUntil{condition}       the first routine phase in which condition() is true
//
// A wait of s seconds started at scaled time T resumes in the first frame whose
// scaled time is >= T + s (so never in the frame it was started). A routine ends
// when it returns, when it is stopped, when its component or object is
// destroyed, or when its scene unloads.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace kb {

struct WaitRequest {
  enum class Kind { None, Scaled, Realtime, NextFrame, EndOfFrame, Until };
  Kind kind = Kind::None;
  double seconds = 0.0;  // for Scaled / Realtime: the length of the wait
  std::function<bool()> condition;
};

class Routine {
 public:
  struct promise_type {
    WaitRequest wait;
    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();  // game code does not throw; reports and aborts
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }
  // Hands the coroutine over to the scheduler.
  Handle Release() { return std::exchange(handle_, {}); }
  bool valid() const { return static_cast<bool>(handle_); }

 private:
  Handle handle_{};
};

namespace detail {
struct WaitAwaiter {
  WaitRequest request;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) { h.promise().wait = std::move(request); }
  void await_resume() const noexcept {}
};
}  // namespace detail

struct WaitForSeconds {
  float seconds;
  detail::WaitAwaiter operator co_await() const {
    return {{WaitRequest::Kind::Scaled, seconds, {}}};
  }
};
struct WaitForSecondsRealtime {
  float seconds;
  detail::WaitAwaiter operator co_await() const {
    return {{WaitRequest::Kind::Realtime, seconds, {}}};
  }
};
struct NextFrame {
  detail::WaitAwaiter operator co_await() const { return {{WaitRequest::Kind::NextFrame, 0.0, {}}}; }
};
struct WaitForEndOfFrame {
  detail::WaitAwaiter operator co_await() const { return {{WaitRequest::Kind::EndOfFrame, 0.0, {}}}; }
};
struct WaitUntil {
  std::function<bool()> condition;
  detail::WaitAwaiter operator co_await() const { return {{WaitRequest::Kind::Until, 0.0, condition}}; }
};

// Identifies a started routine so that it can be stopped.
struct RoutineId {
  std::uint64_t value = 0;
  explicit operator bool() const { return value != 0; }
};

}  // namespace kb
