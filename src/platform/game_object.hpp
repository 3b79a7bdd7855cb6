#pragma once
// Scene objects: a name, a tag, an active flag, a transform and components.
//
// Tags are compared exactly (case included). Renaming an object changes nothing
// the game relies on; finds go by tag or by component class.
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/component.hpp"
#include "platform/misuse.hpp"
#include "platform/transform.hpp"

namespace kb {

class Scene;
class RuntimeServices;

class GameObject {
 public:
  GameObject(Scene* scene, RuntimeServices* services, std::uint64_t id, std::string name,
             std::string tag = "Untagged");
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;
  ~GameObject();

  std::string name;
  // 0-31: which cameras draw the object's renderers (Camera::cullingMask).
  int layer = 0;

  // The runtime indexes objects by tag, so the tag changes only through SetTag.
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag);

  std::uint64_t id() const { return id_; }
  ObjectHandle handle() const { return {id_}; }
  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Scene& scene() const { return *scene_; }
  Runtime& runtime() const;

  bool CompareTag(const std::string& t) const { return tag_ == t; }

  // Shown/hidden. Hiding an object hides its children too; components get
  // OnDisable/OnEnable as their effective state changes.
  bool activeSelf() const { return activeSelf_; }
  // Cached; SetActive and re-parenting clear the cache of the object and its
  // descendants.
  bool activeInHierarchy() const {
    if (activeCache_ < 0) activeCache_ = ComputeActiveInHierarchy() ? 1 : 0;
    return activeCache_ != 0;
  }
  void SetActive(bool on);

  bool destroyed() const { return destroyed_; }

  // A class that declares `static constexpr bool kOnePerObject = true` may be
  // added once to an object (a second body or layout rect would fight the
  // first); debug builds stop on a second one, and on adding to an object that
  // has been destroyed.
  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    KB_CHECK_USE(!destroyed_, "AddComponent<" + ClassName(typeid(T)) + "> on \"" + name +
                                  "\", which has been destroyed: its components would never run");
    if constexpr (requires { T::kOnePerObject; })
      KB_CHECK_USE(!T::kOnePerObject || !GetComponent<T>(), "AddComponent<" + ClassName(typeid(T)) + "> twice on \"" +
                                                                name + "\": an object takes one");
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *owned;
    Attach(std::move(owned), frame_hooks::Of<T>(), ClassKey<T>());
    return ref;
  }
  // The answer for each class asked is remembered until a component is added
  // or ends: game code asks for the same siblings every frame.
  template <class T>
  T* GetComponent() const {
    const void* key = ClassKey<T>();
    for (const Lookup& l : lookups_)
      if (l.key == key) return static_cast<T*>(l.found);
    T* found = nullptr;
    for (const auto& c : components_)
      if (!c->destroyed_)
        if ((found = dynamic_cast<T*>(c.get()))) break;
    lookups_.push_back({key, found});
    return found;
  }
  // First component of class T on this object or its descendants (depth first).
  template <class T>
  T* GetComponentInChildren(bool includeHidden = false) const;

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

 private:
  friend class Scene;
  friend class Runtime;
  friend class Component;
  friend class Transform;
  struct Lookup {
    const void* key;  // ClassKey of the class asked for
    void* found;      // the T* found, or null
  };
  void ForgetLookups() { lookups_.clear(); }
  void Attach(std::unique_ptr<Component> c, unsigned frameHooks, const void* classKey);
  bool ComputeActiveInHierarchy() const;
  void ForgetActiveInHierarchy();
  // Delivers OnEnable/OnDisable (and a deferred Awake) after an activity change.
  void RefreshActivity();

  Scene* scene_;
  RuntimeServices* services_;
  std::uint64_t id_;
  std::string tag_;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
  mutable std::vector<Lookup> lookups_;
  bool activeSelf_ = true;
  bool destroyed_ = false;
  mutable signed char activeCache_ = -1;  // -1 unknown, else activeInHierarchy
};

template <class T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeHidden) const {
  if (!includeHidden && !activeInHierarchy()) return nullptr;
  if (T* t = GetComponent<T>()) return t;
  for (Transform* child : transform_.children())
    if (T* t = child->gameObject().GetComponentInChildren<T>(includeHidden)) return t;
  return nullptr;
}

// Shows or hides an object a scene may leave unset (null is left alone).
inline void SetShown(GameObject* object, bool shown) {
  if (object) object->SetActive(shown);
}

}  // namespace kb
