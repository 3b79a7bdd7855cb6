#pragma once
// A key pickup in a level scene: a trigger volume that the user's footballer
// (tag "Player") collects. It hides itself and counts the key through the
// level manager. Anything else entering it is ignored.
#include "platform/component.hpp"

namespace kb {

class KeyTriggerWithPlayer : public Component {
 public:
  static constexpr const char* kCollectorTag = "Player";
  void OnTriggerEnter(Collider& other) override;
};

}  // namespace kb
