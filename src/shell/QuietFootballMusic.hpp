#pragma once
// The shell plays its own music: on start it silences the football screens'
// menu music, which lives on across scene loads (the football main menu
// starts it again on the way back).
#include "platform/component.hpp"

namespace kb {

class QuietFootballMusic : public Component {
 public:
  void Start() override;
};

}  // namespace kb
