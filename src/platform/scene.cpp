/*
 * Keeps a scene's objects in creation order: new ones go on the end of one vector, and teardown
 * takes them off from the back.
 */
#include "platform/scene.hpp"

#include "platform/runtime_services.hpp"

namespace kb {

Scene::Scene(RuntimeServices* services, std::string name, int buildIndex)
    : services_(services), name_(std::move(name)), buildIndex_(buildIndex) {}

Scene::~Scene() {
  // Children before parents, so no transform points at a freed parent.
  while (!objects_.empty()) objects_.pop_back();
}

GameObject& Scene::CreateObject(std::string name, std::string tag, Transform* parent) {
  auto obj = std::make_unique<GameObject>(this, services_, services_->NextObjectId(), std::move(name), std::move(tag));
  // Passing false keeps the local values, so the object is placed relative to its parent.
  if (parent) obj->transform().SetParent(parent, false);
  GameObject& ref = *obj;
  objects_.push_back(std::move(obj));
  return ref;
}

}  // namespace kb
