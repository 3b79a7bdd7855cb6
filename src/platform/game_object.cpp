#include "platform/game_object.hpp"

#include "platform/runtime.hpp"
#include "platform/scene.hpp"

namespace kb {

GameObject::GameObject(Scene* scene, std::uint64_t id, std::string n)
    : name(std::move(n)), scene_(scene), id_(id), transform_(this) {}

GameObject::~GameObject() = default;

Runtime& GameObject::runtime() const { return scene_->runtime(); }

bool GameObject::activeInHierarchy() const {
  for (const Transform* t = &transform_; t; t = t->parent())
    if (!t->gameObject().activeSelf_) return false;
  return true;
}

void GameObject::SetActive(bool on) {
  if (activeSelf_ == on) return;
  activeSelf_ = on;
  RefreshActivity();
}

void GameObject::Attach(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  raw->gameObject_ = this;
  components_.push_back(std::move(c));
  Runtime& rt = runtime();
  rt.RegisterComponent(*raw);
  if (rt.building()) return;  // awoken when the scene is complete
  RefreshActivity();
}

void GameObject::RefreshActivity() {
  Runtime& rt = runtime();
  const bool active = activeInHierarchy() && !destroyed_;
  // Index loop: a handler may add components to this object.
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (c->destroyed_) continue;
    if (active && !c->awoken_ && !rt.building()) {
      c->awoken_ = true;
      c->Awake();
    }
    if (!c->awoken_) continue;
    const bool shouldRun = active && c->enabled_ && !c->destroyed_;
    if (shouldRun && !c->enabledCalled_) {
      c->enabledCalled_ = true;
      c->OnEnable();
    } else if (!shouldRun && c->enabledCalled_) {
      c->enabledCalled_ = false;
      c->OnDisable();
    }
  }
  for (Transform* child : std::vector<Transform*>(transform_.children()))
    child->gameObject().RefreshActivity();
}

}  // namespace kb
