#pragma once
// Keeps `target` shown exactly while `cover` is hidden: a control that only
// makes sense once its cover (a lock overlay) is gone, instead of a control
// hidden under it.
#include "platform/component.hpp"

namespace kb {

class GameObject;

class ShownWhileHidden : public Component {
 public:
  GameObject* cover = nullptr;
  GameObject* target = nullptr;

  void Start() override { Sync(); }
  void LateUpdate() override { Sync(); }

 private:
  void Sync();
};

}  // namespace kb
