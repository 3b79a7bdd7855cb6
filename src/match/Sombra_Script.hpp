#pragma once
// The ball's shadow: keeps a fixed orientation (lying flat, -90 degrees about x).
#include "platform/component.hpp"

namespace kb {

class Sombra_Script : public Component {
 public:
  void LateUpdate() override;
};

}  // namespace kb
