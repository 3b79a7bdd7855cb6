#pragma once
// The loading screens' typing effect: after 1 s the word types itself out one
// character at a time, with the typing sound and a pause of `typingDelay`
// after every character (the last one waits a frame first). What happens once
// the text is complete is up to the screen (OnTyped).
#include <string>

#include "platform/component.hpp"
#include "platform/routine.hpp"

namespace kb {

class Text;

inline constexpr const char* kLoadingTypingWord = "loading game assets Please wait!";

class TypingTextEffect : public Component {
 public:
  // Pointers into its own scene, set at build or on start: the scene frees
  // those objects only when it unloads, with this one (scene.hpp).
  Text* typingText = nullptr;
  float typingDelay = 0.2f;
  std::string typingWord;

  void Start() override;
  Routine TypeText();

 protected:
  // Between setting the word and starting to type (the splash initialises adverts here).
  virtual void BeforeTyping() {}
  // After the pause that follows the last character.
  virtual void OnTyped() {}
};

}  // namespace kb
