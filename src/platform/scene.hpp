#pragma once
// A scene: the objects built by one scene function, loaded and unloaded together.
//
// Lifetimes, which the game's pointer members rely on: a load replaces every
// loaded scene at once, and only then are their objects destroyed, after all
// their components have ended; the objects moved to the scene that survives
// loads stay. So a component that keeps a pointer into its own scene (or into
// the survivors) across frames cannot outlive what it points at, unless the
// pointee is destroyed on its own mid-scene (Runtime::Destroy). What can be
// destroyed while its holder lives is kept as an ObjectHandle or a
// ComponentHandle instead (component.hpp).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/game_object.hpp"
#include "platform/runtime_services.hpp"

namespace kb {

class Scene {
 public:
  Scene(RuntimeServices* services, std::string name, int buildIndex);
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;
  ~Scene();

  const std::string& name() const { return name_; }
  int buildIndex() const { return buildIndex_; }
  Runtime& runtime() const { return services_->runtime(); }

  // Creates an object in this scene (shown, tag "Untagged" unless given).
  GameObject& CreateObject(std::string name, std::string tag = "Untagged", Transform* parent = nullptr);
  const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

 private:
  friend class Runtime;
  RuntimeServices* services_;
  std::string name_;
  int buildIndex_;
  std::vector<std::unique_ptr<GameObject>> objects_;
};

}  // namespace kb
