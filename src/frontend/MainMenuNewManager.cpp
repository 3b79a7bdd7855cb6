#include "frontend/MainMenuNewManager.hpp"

// The shared behaviour lives in MainMenuManager.cpp; this variant only differs
// in the table it passes to MainMenuCommon.
