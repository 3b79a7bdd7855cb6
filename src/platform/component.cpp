#include "platform/component.hpp"

#include <cstdio>
#include <cstdlib>
#include <exception>


namespace kb {

void Routine::promise_type::unhandled_exception() {
  // Game code does not throw. A routine that does is a programming error: say so
  // and stop rather than resume a half-finished routine.
  try {
    throw;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "[kickabout] routine threw: %s\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "[kickabout] routine threw an unknown exception\n");
  }
  std::abort();
}

Component::~Component() = default;

namespace {
Routine DelayedCall(float seconds, std::function<void()> fn) {
  co_await WaitForSeconds{seconds};
  fn();
}
}  // namespace

RoutineId Component::Invoke(std::function<void()> fn, float delaySeconds) {
  return StartRoutine(DelayedCall(delaySeconds, std::move(fn)));
}

}  // namespace kb
