#include "platform/component.hpp"

#include <cstdio>
#include <cstdlib>
#include <exception>

#include "platform/game_object.hpp"
#include "platform/runtime.hpp"
#include "platform/scene.hpp"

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

Transform& Component::transform() const { return gameObject_->transform(); }
ComponentHandle Component::handle() const { return {gameObject_->id(), creationIndex_}; }
Runtime& Component::runtime() const { return gameObject_->runtime(); }

bool Component::isActiveAndEnabled() const {
  return enabled_ && !destroyed_ && gameObject_ && !gameObject_->destroyed() && gameObject_->activeInHierarchy();
}

void Component::SetEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  if (gameObject_) runtime().NoteStructureChange();
  if (gameObject_) gameObject_->RefreshActivity();
}

RoutineId Component::StartRoutine(Routine routine) { return runtime().StartRoutine(*this, std::move(routine)); }


void Component::StopAllRoutines() { runtime().StopRoutines(*this); }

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
