#pragma once
// Types the loading text, then opens "MainMenu" through the scene loader with
// a loading screen 3 s later.
#include "frontend/TypingTextEffect.hpp"

namespace kb {

class LoadingScript : public TypingTextEffect {
 public:
  Routine LoadingStart();

 protected:
  void OnTyped() override;
};

}  // namespace kb
