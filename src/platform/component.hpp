#pragma once
// Components: the behaviours attached to scene objects.
//
// Lifecycle, as the runtime calls it:
//   Awake        once, when the component exists on an active object. Components
//                built with a scene are awoken after the whole scene is built, in
//                creation order; a component on a hidden object is awoken when the
//                object is first shown.
//   OnEnable     after Awake, and each time the component becomes active and
//                enabled again. OnDisable is its mirror.
//   Start        once, at the beginning of the first frame in which the component
//                is active and enabled, before that frame's physics and per-frame
//                steps. An object that starts hidden therefore starts on the frame
//                after it is first shown.
//   Update, LateUpdate   each frame, while active, enabled and started.
//   OnGUI        twice each frame (the layout pass, then the repaint pass; gui.hpp),
//                while active, enabled and started.
//   AdvanceClips each frame after the tweens, while active and enabled (clip
//                time of Animation and Animator).
//   OnCollisionStay, OnTrigger* from the physics steps at the top of the frame,
//                to enabled components of active objects.
//   OnDestroy    when the component or its object is destroyed (end of frame) or
//                its scene unloads.
//   OnFocusChanged  between frames, when the application loses the user's
//                focus (another window, minimised, sent to the background) or
//                gets it back; to active and enabled components, in creation order.
//
// One frame runs: Start for new components → physics steps (with their reports)
// → every Update → routines → tweens → animation → every LateUpdate → every OnGUI
// (two passes) → end-of-frame routines → destruction and scene changes. Within
// each group the order is the components' creation order.
#include <concepts>
#include <cstdint>
#include <functional>

#include "platform/routine.hpp"

namespace kb {

class GameObject;
class Transform;
class Runtime;
class RuntimeServices;
class Collider;
struct Collision;

// A reference to a component for whoever keeps it beyond the frame (input
// queued for the next frame, an element pressed and not yet released). It
// names the owner object's id and the component's creation index, neither of
// which the runtime ever hands out again, so a handle never resolves to a
// newer component that happens to sit at the same address. Runtime::Resolve
// turns it back into the component while that exists.
struct ComponentHandle {
  std::uint64_t objectId = 0;
  std::uint64_t creationIndex = 0;  // 0: no component
  explicit operator bool() const { return creationIndex != 0; }
  bool operator==(const ComponentHandle&) const = default;
};

// An object kept across frames: its id, which the runtime never hands out
// again. Runtime::Resolve gives the object back while it exists, and null
// once it is destroyed, where a kept pointer would dangle.
struct ObjectHandle {
  std::uint64_t objectId = 0;  // 0: no object
  explicit operator bool() const { return objectId != 0; }
  bool operator==(const ObjectHandle&) const = default;
};

// Its members that read or change the owning object (transform, runtime,
// services, handle, isActiveAndEnabled, SetEnabled, the routines) are defined with the
// object in game_object.cpp: a component and its object are one unit, and
// keeping them there lets this header sit below game_object.hpp.
class Component {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component();

  GameObject& gameObject() const { return *gameObject_; }
  // The owning object's transform, kept beside it: game code asks for it all
  // the time.
  Transform& transform() const { return *transform_; }
  Runtime& runtime() const;
  // The runtime as the platform's own components see it (runtime_services.hpp).
  RuntimeServices& services() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool on);
  bool isActiveAndEnabled() const;
  bool started() const { return started_; }
  bool destroyed() const { return destroyed_; }
  // False when the class overrides none of the collision and trigger reports:
  // the physics need not offer it any.
  bool hearsPhysics() const { return hearsPhysics_; }
  std::uint64_t creationIndex() const { return creationIndex_; }
  ComponentHandle handle() const;

  // Sibling lookup on the same object.
  template <class T>
  T* GetComponent() const;

  // --- runtime hooks (override what the component needs) ---
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnGUI() {}
  virtual void AdvanceClips(float /*dt*/) {}
  virtual void OnDestroy() {}
  virtual void OnFocusChanged(bool /*focused*/) {}
  // Every physics step while this object's collider touches a non-trigger
  // collider and at least one of the two has a non-kinematic rigid body.
  virtual void OnCollisionStay(const Collision&) {}
  // A trigger collider overlapping another collider: Enter on the first step of
  // the overlap, Stay on every step of it (the first too, after Enter), Exit on
  // the first step after it ends or when either collider goes away.
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerStay(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}

  // --- timed routines owned by this component ---
  RoutineId StartRoutine(Routine routine);
  void StopAllRoutines();
  // Calls `fn` after `delaySeconds` of scaled time (a delayed call).
  RoutineId Invoke(std::function<void()> fn, float delaySeconds);

 private:
  friend class GameObject;
  friend class Runtime;
  GameObject* gameObject_ = nullptr;
  Transform* transform_ = nullptr;  // gameObject_'s, set with it
  bool hearsPhysics_ = true;
  std::uint64_t creationIndex_ = 0;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // OnEnable delivered and not yet matched by OnDisable
  bool destroyed_ = false;
};

// A key per component class, for look-ups by class that need no RTTI.
template <class T>
const void* ClassKey() {
  static const char key = 0;
  return &key;
}

// The per-frame hooks a component class overrides. The runtime keeps one list
// per hook and calls only the components on it, so a frame costs nothing for
// components that do not take part in a pass. A hook that cannot be inspected
// (declared private in the class) counts as overridden.
namespace frame_hooks {
// kPhysics: any of the collision and trigger reports.
enum : unsigned { kUpdate = 1u, kLateUpdate = 2u, kOnGUI = 4u, kClips = 8u, kPhysics = 16u };

template <class T>
constexpr unsigned Of() {
  unsigned hooks = 0;
  if (!requires { requires std::same_as<decltype(&T::Update), void (Component::*)()>; }) hooks |= kUpdate;
  if (!requires { requires std::same_as<decltype(&T::LateUpdate), void (Component::*)()>; }) hooks |= kLateUpdate;
  if (!requires { requires std::same_as<decltype(&T::OnGUI), void (Component::*)()>; }) hooks |= kOnGUI;
  if (!requires { requires std::same_as<decltype(&T::AdvanceClips), void (Component::*)(float)>; }) hooks |= kClips;
  if (!requires { requires std::same_as<decltype(&T::OnCollisionStay), void (Component::*)(const Collision&)>; } ||
      !requires { requires std::same_as<decltype(&T::OnTriggerEnter), void (Component::*)(Collider&)>; } ||
      !requires { requires std::same_as<decltype(&T::OnTriggerStay), void (Component::*)(Collider&)>; } ||
      !requires { requires std::same_as<decltype(&T::OnTriggerExit), void (Component::*)(Collider&)>; })
    hooks |= kPhysics;
  return hooks;
}
}  // namespace frame_hooks

}  // namespace kb
