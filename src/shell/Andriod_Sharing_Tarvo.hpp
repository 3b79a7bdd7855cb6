#pragma once
// The share button: hands an invitation (subject and the store link of this
// app) to the phone's share sheet through the Android bridge. Without the
// bridge (the desktop) the invitation goes on the clipboard and a short
// message says so.
#include <string>

#include "platform/component.hpp"
#include "platform/routine.hpp"

namespace kb {

class GameObject;

class Andriod_Sharing_Tarvo : public Component {
 public:
  static constexpr float kMessageSeconds = 2.0f;
  // Pointers into its own scene, set at build or on start: the scene frees
  // those objects only when it unloads, with this one (scene.hpp).
  GameObject* copiedMessage = nullptr;  // shown for a moment after a desktop share

  void Start() override;
  void OnAndroid_TextSharing_Click();

  const std::string& subjectText() const { return subject; }
  const std::string& bodyText() const { return body; }

 private:
  Routine Share();
  Routine ShowCopiedMessage();
  std::string subject = "Hey,Please Install ";
  std::string body;
};

}  // namespace kb
