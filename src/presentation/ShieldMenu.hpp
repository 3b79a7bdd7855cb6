#pragma once
// One club shield on the shield picker. Its object carries a BoxCollider2D
// (what a tap hits) and a MeshRenderer (whose material shows the selection).
#include <string>

#include "platform/component.hpp"

namespace kb {

class ShieldMenu : public Component {
 public:
  std::string nameTeam;  // the kit name this shield stands for ("Blue", "Green", ...)
};

}  // namespace kb
