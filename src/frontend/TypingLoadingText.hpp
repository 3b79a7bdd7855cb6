#pragma once
// Types the loading text and leaves it shown (used on loading overlays).
#include "frontend/TypingTextEffect.hpp"

namespace kb {

class TypingLoadingText : public TypingTextEffect {};

}  // namespace kb
