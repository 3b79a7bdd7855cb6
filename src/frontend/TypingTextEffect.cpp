#include "frontend/TypingTextEffect.hpp"

#include "platform/ui.hpp"
#include "presentation/GameSoundManager.hpp"

namespace kb {

void TypingTextEffect::Start() {
  typingWord = kLoadingTypingWord;
  BeforeTyping();
  StartRoutine(TypeText());
}

Routine TypingTextEffect::TypeText() {
  if (typingText) typingText->text.clear();
  co_await WaitForSeconds{1.0f};
  std::string shown;
  for (char c : typingWord) {
    shown += c;
    // A loading scene may open before any sound manager exists: type silently then.
    WithSoundManager(runtime(), &GameSoundManager::TypingSound);
    if (typingText) typingText->text = shown;
    if (shown.size() == typingWord.size()) co_await NextFrame{};
    co_await WaitForSeconds{typingDelay};
  }
  OnTyped();
}

}  // namespace kb
