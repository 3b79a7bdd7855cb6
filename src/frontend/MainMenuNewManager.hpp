#pragma once
// The main menu variant with sound on after a fresh install (see MainMenuManager.hpp).
#include "frontend/MainMenuManager.hpp"

namespace kb {

class MainMenuNewManager : public MainMenuCommon {
 public:
  MainMenuNewManager() : MainMenuCommon({0, true, false, true}) {}
};

}  // namespace kb
