#include "desktop/phone_keyboard.hpp"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#ifdef __EMSCRIPTEN__
// A named JavaScript function rather than EM_ASM's numbered arguments: the
// numbered form spells them "$0", which the browser build's pedantic warnings
// (errors there) refuse as an identifier.
EM_JS(void, kickabout_phone_keyboard, (int shown, const char* text, int limit), {
  if (Module.kickaboutPhoneKeyboard) Module.kickaboutPhoneKeyboard(shown != 0, UTF8ToString(text), limit);
});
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
  kickabout_phone_keyboard(1, text.c_str(), characterLimit);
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
  kickabout_phone_keyboard(0, "", 0);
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
