#include "frontend/TypingLoadingText.hpp"

// Nothing beyond the shared typing effect (TypingTextEffect.cpp).
