#pragma once
// The first screen: initialises adverts, types the loading text, then opens
// the start screen "Menu" 3 s later.
#include "frontend/TypingTextEffect.hpp"

namespace kb {

class LoadingSplash : public TypingTextEffect {
 public:
  Routine LoadingStart();

 protected:
  void BeforeTyping() override;
  void OnTyped() override;
};

}  // namespace kb
