#pragma once
// A penalty-area volume: a keeper whose collider leaves it walks home.
#include "platform/component.hpp"

namespace kb {

class Collider;

class Area_Script : public Component {
 public:
  void OnTriggerExit(Collider& other) override;
};

}  // namespace kb
