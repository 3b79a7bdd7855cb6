#pragma once
// The help screen: static text and a back button to the main menu.
#include "platform/component.hpp"

namespace kb {

class HelpScript : public Component {
 public:
  void Start() override;
  void Back();
};

}  // namespace kb
