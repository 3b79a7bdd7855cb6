/*
 * Adverts are set up in the hook before typing; the hook after it starts the timed exit.
 */
#include "frontend/LoadingSplash.hpp"

#include "platform/runtime.hpp"

namespace kb {

void LoadingSplash::BeforeTyping() { runtime().ads().Initialize(); }

void LoadingSplash::OnTyped() { StartRoutine(LoadingStart()); }

Routine LoadingSplash::LoadingStart() {
  co_await WaitForSeconds{3.0f};
  runtime().LoadScene("Menu");
}

}  // namespace kb
