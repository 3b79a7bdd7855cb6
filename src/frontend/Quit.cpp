#include "frontend/Quit.hpp"

#include "frontend/menu_helpers.hpp"
#include "platform/runtime.hpp"

namespace kb {

void Quit::Start() { menu::ShowBanner(runtime()); }

void Quit::btnYes() {
  menu::PlayClick();
  runtime().application().Quit();
}

void Quit::btnNo() {
  menu::PlayClick();
  StartRoutine(Wait_Main());
}

Routine Quit::Wait_Main() {
  menu::SetShown(loading, true);
  co_await WaitForSeconds{2.0f};
  co_await WaitForSeconds{0.5f};
  runtime().LoadScene("MainMenu");
}

}  // namespace kb
