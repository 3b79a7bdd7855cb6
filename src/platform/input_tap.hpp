#pragma once
// A watcher of what reaches the game: the replay recorder reads each frame's
// input at the one point every source has written it, and the player uses
// the same points to set a match up and check it.
#include <string>

namespace kb {

class Runtime;
struct UiPress;

class InputTap {
 public:
  virtual ~InputTap() = default;
  // A scene replacing the loaded ones is about to be built (the old ones are
  // gone already): nothing of it has run, and nothing has drawn on the random
  // source for it.
  virtual void BeforeSceneBuild(Runtime& runtime, const std::string& scene) = 0;
  // Every input source has written this frame's input; nothing has read it.
  virtual void AfterInput(Runtime& runtime) = 0;
  // A person's press of a UI element (or typing) is about to run, during a
  // frame's input or between frames.
  virtual void BeforeUiPress(Runtime& runtime, const UiPress& press) = 0;
  // The frame has run (its scene change too); its one-frame input still reads.
  virtual void AfterFrame(Runtime& runtime) = 0;
};

}  // namespace kb
