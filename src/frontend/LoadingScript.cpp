/*
 * The end of typing starts a timed routine that goes through sceneLoader(), not
 * runtime().LoadScene().
 */
#include "frontend/LoadingScript.hpp"

#include "platform/runtime.hpp"

namespace kb {

void LoadingScript::OnTyped() { StartRoutine(LoadingStart()); }

Routine LoadingScript::LoadingStart() {
  co_await WaitForSeconds{3.0f};
  runtime().sceneLoader().LoadScene("MainMenu");
}

}  // namespace kb
