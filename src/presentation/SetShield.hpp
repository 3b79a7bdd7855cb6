#pragma once
// Shows the stored shield of one side: the sprite "Textures/Shield_" + the
// text preference named by `localOrVisiting`, on the object's Image.
//
// No scene creates it: the only writer of "Local" and "Visit" is the shield
// picker, which no screen opens, so a shield shown here would always be empty.
#include <string>

#include "platform/component.hpp"

namespace kb {

class SetShield : public Component {
 public:
  std::string localOrVisiting = "Local";  // the preference key: "Local" or "Visit"

  void Start() override;
};

}  // namespace kb
