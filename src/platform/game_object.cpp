#include "platform/game_object.hpp"

#include "platform/runtime.hpp"
#include "platform/scene.hpp"

namespace kb {

GameObject::GameObject(Scene* scene, std::uint64_t id, std::string n, std::string tag)
    : name(std::move(n)), scene_(scene), id_(id), tag_(std::move(tag)), transform_(this) {
  runtime().IndexObject(*this);
}

GameObject::~GameObject() { runtime().UnindexObject(*this); }

Runtime& GameObject::runtime() const { return scene_->runtime(); }

void GameObject::SetTag(std::string tag) {
  if (tag == tag_) return;
  Runtime& rt = runtime();
  rt.UnindexTag(*this);
  tag_ = std::move(tag);
  rt.IndexTag(*this);
}

bool GameObject::ComputeActiveInHierarchy() const {
  if (!activeSelf_) return false;
  const Transform* parent = transform_.parent();
  return !parent || parent->gameObject().activeInHierarchy();
}

void GameObject::ForgetActiveInHierarchy() {
  activeCache_ = -1;
  for (Transform* child : transform_.children()) child->gameObject().ForgetActiveInHierarchy();
}

void GameObject::SetActive(bool on) {
  if (activeSelf_ == on) return;
  activeSelf_ = on;
  runtime().NoteStructureChange();
  ForgetActiveInHierarchy();
  RefreshActivity();
}

void GameObject::Attach(std::unique_ptr<Component> c, unsigned frameHooks, const void* classKey) {
  Component* raw = c.get();
  raw->gameObject_ = this;
  components_.push_back(std::move(c));
  ForgetLookups();
  Runtime& rt = runtime();
  rt.RegisterComponent(*raw, frameHooks, classKey);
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
