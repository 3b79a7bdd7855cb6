#pragma once
// What the runtime's own pieces ask of it: the objects, components,
// transforms and scenes for their bookkeeping, and the systems it owns (sound,
// the UI elements, the keyboard and gamepad focus) for time, the screen and the
// objects. The runtime implements it; those pieces include this header rather
// than runtime.hpp, so they sit below the runtime that owns them and nothing in
// the platform includes itself round a loop. Game code keeps using Runtime.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <type_traits>
#include <vector>

#include "platform/component.hpp"
#include "platform/math.hpp"
#include "platform/routine.hpp"
#include "platform/time.hpp"

namespace kb {

class AudioSystem;
class GameObject;
class InputState;
class Runtime;
struct Rect;

class RuntimeServices {
 public:
  RuntimeServices(const RuntimeServices&) = delete;
  RuntimeServices& operator=(const RuntimeServices&) = delete;

  // The runtime itself, for the components' runtime().
  Runtime& runtime() const { return *self_; }

  // --- object and component bookkeeping ---
  virtual std::uint64_t NextObjectId() = 0;
  virtual void IndexObject(GameObject& o) = 0;
  virtual void UnindexObject(GameObject& o) = 0;
  virtual void IndexTag(GameObject& o) = 0;
  virtual void UnindexTag(GameObject& o) = 0;
  virtual void RegisterComponent(Component& c, unsigned frameHooks, const void* classKey) = 0;
  // A scene is being built: components are awoken once it is complete.
  virtual bool building() const = 0;
  // See Runtime::structureStamp.
  virtual std::uint64_t structureStamp() const = 0;
  virtual void NoteStructureChange() = 0;
  virtual RoutineId StartRoutine(Component& owner, Routine routine) = 0;
  virtual void StopRoutines(const Component& owner) = 0;

  // --- what the systems read ---
  virtual const Time& time() const = 0;
  virtual InputState& input() = 0;
  virtual AudioSystem& audio() = 0;
  virtual Vec2 screenSize() const = 0;
  virtual Rect SafeArea(Vec2 screen) const = 0;
  virtual GameObject* FindObjectById(std::uint64_t id) const = 0;
  virtual void ForEachComponent(const std::function<void(Component&)>& fn) const = 0;

  // Every live component of class T, in creation order, on shown objects or
  // hidden ones. T is final, so its components are exactly those added as T;
  // the answer comes from an index, without a look at any other component.
  template <class T, class Fn>
  void ForEachOfClass(Fn&& fn) const {
    static_assert(std::is_final_v<T>, "only a final class has all its components added under its own name");
    const std::vector<Component*>* list = ComponentsOfClass(ClassKey<T>());
    if (!list) return;
    // Index loop: fn may add components.
    for (std::size_t i = 0; i < list->size(); ++i)
      if (!(*list)[i]->destroyed()) fn(*static_cast<T*>((*list)[i]));
  }

 protected:
  explicit RuntimeServices(Runtime* self) : self_(self) {}
  virtual ~RuntimeServices() = default;
  // The components added under the class `classKey`, or null if none ever was.
  virtual const std::vector<Component*>* ComponentsOfClass(const void* classKey) const = 0;

 private:
  Runtime* self_;
};

}  // namespace kb
