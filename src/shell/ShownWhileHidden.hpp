#pragma once
// Keeps `target` shown exactly while every one of `covers` is hidden: a
// control that only makes sense once its cover (a lock overlay) is gone,
// instead of a control hidden under it, or a hint that stands in for buttons
// until they show.
#include <vector>

#include "platform/component.hpp"

namespace kb {

class GameObject;

class ShownWhileHidden : public Component {
 public:
  // Pointers into its own scene, set at build or on start: the scene frees
  // those objects only when it unloads, with this one (scene.hpp).
  std::vector<GameObject*> covers;
  GameObject* target = nullptr;

  void Start() override { Sync(); }
  void LateUpdate() override { Sync(); }

 private:
  void Sync();
};

}  // namespace kb
