/*
 * Yes quits right after the click sound; no starts a routine that shows the loading overlay before
 * returning to the menu.
 */
#include "frontend/Quit.hpp"

#include "frontend/menu_helpers.hpp"
#include "platform/runtime.hpp"

namespace kb {

void Quit::Start() { menu::ShowBanner(runtime()); }

void Quit::btnYes() {
  WithSoundManager(runtime(), &GameSoundManager::BtnClickSound);
  runtime().application().Quit();
}

void Quit::btnNo() {
  WithSoundManager(runtime(), &GameSoundManager::BtnClickSound);
  StartRoutine(Wait_Main());
}

Routine Quit::Wait_Main() {
  SetShown(loading, true);
  // The two waits add up to 2.5 s.
  co_await WaitForSeconds{2.0f};
  co_await WaitForSeconds{0.5f};
  runtime().LoadScene("MainMenu");
}

}  // namespace kb
