/*
 * Passes text to and from SDL's clipboard, copying SDL's buffer into a string before freeing it.
 */
#include "desktop/sdl_clipboard.hpp"

#include <SDL.h>

namespace kb::desktop {

void SdlClipboard::SetText(const std::string& text) { SDL_SetClipboardText(text.c_str()); }

std::string SdlClipboard::text() const {
  char* raw = SDL_GetClipboardText();  // never null; "" on failure
  std::string out = raw ? raw : "";
  SDL_free(raw);
  return out;
}

}  // namespace kb::desktop
