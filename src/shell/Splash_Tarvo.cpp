#include "shell/Splash_Tarvo.hpp"

#include <string>

#include "platform/runtime.hpp"
#include "platform/ui.hpp"

namespace kb {

namespace {
// The splash's part of the session.
struct SplashSession {
  bool loaded = false;
};
}  // namespace

bool& Splash_Tarvo::isSplashLoaded(Runtime& rt) { return rt.session().Get<SplashSession>().loaded; }

void Splash_Tarvo::Start() {
  Invoke([this] { LoadMenu(); }, kLoadMenuAfter);
  isSplashLoaded(runtime()) = true;
  StartRoutine(Percentages());
}

void Splash_Tarvo::LoadMenu() { runtime().LoadScene(sceneToLoad); }

Routine Splash_Tarvo::Percentages() {
  // Each step: the wait before it and the drawn range (upper bound excluded).
  struct Step {
    float wait;
    int lo, hiExclusive;
  };
  static constexpr Step kSteps[] = {{0.5f, 10, 23}, {0.5f, 50, 70}, {1.0f, 85, 98}};
  for (const Step& s : kSteps) {
    co_await WaitForSeconds{s.wait};
    if (loadingValuText) loadingValuText->text = std::to_string(runtime().random().Range(s.lo, s.hiExclusive)) + "%";
  }
}

}  // namespace kb
