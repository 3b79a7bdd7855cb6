/*
 * Keeps the services' indexes, the cached activity flags and the component callbacks in step as an
 * object changes. SetActive, SetEnabled and Attach lead to RefreshActivity, which compares what
 * each component has already been told with its wanted state and calls just the handlers that are
 * due. While a scene is building, Awake is held back, and with it OnEnable.
 */
#include "platform/game_object.hpp"

#include <algorithm>

#include "platform/runtime_services.hpp"

namespace kb {

GameObject::GameObject(Scene* scene, RuntimeServices* services, std::uint64_t id, std::string n, std::string tag)
    : name(std::move(n)), scene_(scene), services_(services), id_(id), tag_(std::move(tag)), transform_(this) {
  services_->IndexObject(*this);
}

// Runs before the members are destroyed, so the tag and id can still be read while unindexing.
GameObject::~GameObject() { services_->UnindexObject(*this); }

Runtime& GameObject::runtime() const { return services_->runtime(); }

void GameObject::SetTag(std::string tag) {
  if (tag == tag_) return;
  // UnindexTag is given only the object, so it must run while tag_ still holds the old value.
  services_->UnindexTag(*this);
  tag_ = std::move(tag);
  services_->IndexTag(*this);
}

bool GameObject::ComputeActiveInHierarchy() const {
  if (!activeSelf_) return false;
  const Transform* parent = transform_.parent();
  return !parent || parent->gameObject().activeInHierarchy();
}

// Does not stop at an unknown cache: a child that is itself inactive caches false without asking
// its parent, so a known answer can sit below an unknown one.
void GameObject::ForgetActiveInHierarchy() {
  activeCache_ = -1;
  for (Transform* child : transform_.children()) child->gameObject().ForgetActiveInHierarchy();
}

void GameObject::SetActive(bool on) {
  if (activeSelf_ == on) return;
  activeSelf_ = on;
  services_->NoteStructureChange();
  // Must come before RefreshActivity, which would otherwise read the old cached answer and deliver
  // nothing.
  ForgetActiveInHierarchy();
  RefreshActivity();
}

void GameObject::Attach(std::unique_ptr<Component> c, unsigned frameHooks, const void* classKey) {
  Component* raw = c.get();
  raw->gameObject_ = this;
  raw->transform_ = &transform_;
  raw->hearsPhysics_ = (frameHooks & frame_hooks::kPhysics) != 0;
  components_.push_back(std::move(c));
  // GetComponent remembers misses too, so a stored null could hide the new component.
  ForgetLookups();
  services_->RegisterComponent(*raw, frameHooks, classKey);
  if (services_->building()) return;  // awoken when the scene is complete
  RefreshActivity();
}

void GameObject::RefreshActivity() {
  const bool building = services_->building();
  const bool active = activeInHierarchy() && !destroyed_;
  // Index loop: a handler may add components to this object.
  for (std::size_t i = 0; i < components_.size(); ++i) {
    // A handler that adds a component may reallocate the vector, but the component itself stays
    // where it is.
    Component* c = components_[i].get();
    if (c->destroyed_) continue;
    if (active && !c->awoken_ && !building) {
      // Set before the call, so a nested RefreshActivity (Awake adding a sibling, say) does not
      // wake it twice.
      c->awoken_ = true;
      c->Awake();
    }
    if (!c->awoken_) continue;
    // Reads the flags again after Awake: one that calls SetEnabled(false) there gets no OnEnable.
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

// A component, its object and the object's transform are one unit: the
// members of the other two that read or change the owning object are defined
// here, so their headers stay below this one.

ComponentHandle Component::handle() const { return {gameObject_->id(), creationIndex_}; }
Runtime& Component::runtime() const { return gameObject_->runtime(); }
RuntimeServices& Component::services() const { return *gameObject_->services_; }

bool Component::isActiveAndEnabled() const {
  return enabled_ && !destroyed_ && gameObject_ && !gameObject_->destroyed() && gameObject_->activeInHierarchy();
}

void Component::SetEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  // Before Attach there is no object, so only the flag is stored.
  if (gameObject_) gameObject_->services_->NoteStructureChange();
  if (gameObject_) gameObject_->RefreshActivity();
}

RoutineId Component::StartRoutine(Routine routine) { return gameObject_->services_->StartRoutine(*this, std::move(routine)); }

void Component::StopAllRoutines() { gameObject_->services_->StopRoutines(*this); }

Transform::~Transform() {
  if (parent_) {
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  }
  for (Transform* c : children_) {
    c->parent_ = nullptr;
    c->Touch();
    // An orphan under a hidden parent becomes a root, so its cached false may no longer hold.
    c->gameObject().ForgetActiveInHierarchy();
  }
}

void Transform::SetParent(Transform* parent, bool keepWorldPose) {
  if (parent == parent_) return;
  // Read before relinking, while the old parent still determines the world pose.
  const Vec3 p = position();
  const Quat r = rotation();
  if (parent_) {
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  }
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  Touch();
  owner_->ForgetActiveInHierarchy();
  owner_->services_->NoteStructureChange();
  if (keepWorldPose) {
    SetPosition(p);
    SetRotation(r);
  }
}

}  // namespace kb
