#pragma once
// Opening a web page for the player, with a short message on screen when the
// page cannot be opened (no browser here, or the page is not installed), so a
// link button never looks dead.
#include <string>

#include "platform/component.hpp"

namespace kb {

class Runtime;
class Text;

// Opens `url` through the runtime's browser. When it cannot be opened (or the
// address is empty) the player sees a short message naming the address for a
// few seconds instead. Returns whether the browser took the address.
bool OpenLink(Runtime& rt, const std::string& url);

// The message box at the top of the screen. It counts real time, so it also
// goes away over a frozen match, and removes itself when its time is up.
class LinkMessage : public Component {
 public:
  static constexpr const char* kObjectName = "LinkMessage";
  static constexpr float kShownSeconds = 4.0f;

  // A child of its own object: the box destroys itself, and the text with it.
  Text* text = nullptr;  // set by OpenLink when it builds the box
  float remaining = kShownSeconds;

  void Show(const std::string& message);
  void Update() override;
};

// The text the player sees for an address that did not open.
std::string LinkFailureMessage(const std::string& url);

}  // namespace kb
