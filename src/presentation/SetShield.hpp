#pragma once
// Shows the stored shield of one side: the sprite "Textures/Shield_" + the
// text preference named by `localOrVisiting`, on the object's Image.
#include <string>

#include "platform/component.hpp"

namespace kb {

class SetShield : public Component {
 public:
  std::string localOrVisiting = "Local";  // the preference key: "Local" or "Visit"

  void Start() override;
};

}  // namespace kb
