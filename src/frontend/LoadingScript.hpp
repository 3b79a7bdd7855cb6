#pragma once
// Types the loading text, then opens "MainMenu" through the scene loader with
// a loading screen 3 s later.
//
// No scene creates it: the game's first scene types its line with
// LoadingSplash, which opens "Menu"; no scene opens "MainMenu" behind a typed
// loading line.
#include "frontend/TypingTextEffect.hpp"

namespace kb {

class LoadingScript : public TypingTextEffect {
 public:
  Routine LoadingStart();

 protected:
  void OnTyped() override;
};

}  // namespace kb
