/*
 * A linear scan with a string compare for each live object, so a miss costs a walk over all loaded
 * scenes; empty list slots are skipped.
 */
#include "platform/find_by_name.hpp"

#include "platform/game_object.hpp"
#include "platform/runtime.hpp"
#include "platform/scene.hpp"

namespace kb {

GameObject* FindObjectByName(const Runtime& rt, const std::string& name, HiddenObjects hidden) {
  for (Scene* scene : rt.loadedScenes())
    for (const auto& o : scene->objects())
      if (o && !o->destroyed() && o->name == name &&
          (hidden == HiddenObjects::Include || o->activeInHierarchy()))
        return o.get();
  return nullptr;
}

}  // namespace kb
