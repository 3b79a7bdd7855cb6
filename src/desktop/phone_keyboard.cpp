#include "desktop/phone_keyboard.hpp"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace kb::desktop {
namespace {
bool g_shown = false;
std::optional<std::string> g_typed;
}  // namespace

void ShowPhoneKeyboard(const std::string& text, int characterLimit) {
  g_shown = true;
  g_typed.reset();
#ifdef __EMSCRIPTEN__
  EM_ASM({ if (Module.kickaboutPhoneKeyboard) Module.kickaboutPhoneKeyboard(true, UTF8ToString($0), $1); },
         text.c_str(), characterLimit);
#else
  (void)text;
  (void)characterLimit;
#endif
}

void HidePhoneKeyboard() {
  if (!g_shown) return;
  g_shown = false;
  g_typed.reset();
#ifdef __EMSCRIPTEN__
  EM_ASM({ if (Module.kickaboutPhoneKeyboard) Module.kickaboutPhoneKeyboard(false, "", 0); });
#endif
}

bool PhoneKeyboardShown() { return g_shown; }

void SetPhoneKeyboardText(const std::string& utf8) {
  if (g_shown) g_typed = utf8;
}

std::optional<std::string> TakePhoneKeyboardText() {
  std::optional<std::string> typed;
  typed.swap(g_typed);
  return typed;
}

}  // namespace kb::desktop

#ifdef __EMSCRIPTEN__
// The page calls this on each change of its text box.
extern "C" EMSCRIPTEN_KEEPALIVE void kickabout_phone_text(const char* utf8) {
  kb::desktop::SetPhoneKeyboardText(utf8 ? utf8 : "");
}
#endif
