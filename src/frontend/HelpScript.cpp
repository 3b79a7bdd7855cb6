/*
 * Shows a banner when the help screen opens; going back clicks, then loads "MainMenu" directly.
 */
#include "frontend/HelpScript.hpp"

#include "frontend/menu_helpers.hpp"
#include "platform/runtime.hpp"

namespace kb {

void HelpScript::Start() { menu::ShowBanner(runtime()); }

void HelpScript::Back() {
  WithSoundManager(runtime(), &GameSoundManager::BtnClickSound);
  runtime().LoadScene("MainMenu");
}

}  // namespace kb
