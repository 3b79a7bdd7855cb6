#pragma once
// Position, rotation and scale of a scene object, with an optional parent.
//
// The transform stores its pose relative to its parent (local values); the
// world-space accessors compose the chain, so a parent that moves carries its
// children with it at once. The world rotation is kept from the last time it
// was composed and composed again only when the pose stamp says something on
// the chain changed (same arithmetic, so the same bits as composing each time).
//
// Local frame: a point "in the local frame" of an object is the point expressed
// in that object's own axes, origin and scale (InverseTransformPoint). "In front
// of" means a positive local z, "to the right" a positive local x.
#include <cstdint>
#include <vector>

#include "platform/math.hpp"

namespace kb {

class GameObject;

enum class Space { Self, World };

// The destructor and SetParent, which tell the owning object that its place
// in the hierarchy changed, are defined with the object in game_object.cpp.
class Transform {
 public:
  explicit Transform(GameObject* owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;
  ~Transform();

  GameObject& gameObject() const { return *owner_; }

  // --- world space ---
  Vec3 position() const { return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_; }
  void SetPosition(const Vec3& p);
  Quat rotation() const { return parent_ ? CachedWorldRotation() : localRotation_; }
  void SetRotation(const Quat& q);
  // Product of the scales down the chain (rotation of parents is ignored, as
  // is usual for a "lossy" scale).
  Vec3 lossyScale() const { return parent_ ? parent_->lossyScale() * localScale_ : localScale_; }
  Vec3 eulerAngles() const { return ToEulerDegrees(rotation()); }
  void SetEulerAngles(const Vec3& deg) { SetRotation(EulerDegrees(deg)); }

  // --- relative to the parent ---
  const Vec3& localPosition() const { return localPosition_; }
  void SetLocalPosition(const Vec3& p) {
    localPosition_ = p;
    Touch();
  }
  const Quat& localRotation() const { return localRotation_; }
  void SetLocalRotation(const Quat& q) {
    StoreLocalRotation(glm::normalize(q));
    Touch();
  }
  const Vec3& localScale() const { return localScale_; }
  void SetLocalScale(const Vec3& s) {
    localScale_ = s;
    Touch();
  }

  // A stamp that grows whenever the world pose or scale of this transform may
  // have changed (its own local values, an ancestor's, or its parent). Equal
  // stamps mean an unchanged world pose; stamps of different transforms are
  // comparable (one counter per thread, and a scene lives on one thread).
  std::uint64_t poseStamp() const {
    std::uint64_t s = changed_;
    for (const Transform* p = parent_; p; p = p->parent_) s = s > p->changed_ ? s : p->changed_;
    return s;
  }

  // Watched poses: marking a transform marks its ancestors too, and from then
  // on touching any marked transform moves watchedPoseStamp() (one counter per
  // thread, like the pose stamps). A watcher that marks what it follows again
  // after each structure change (a re-parent is one) learns of any pose change
  // among those transforms from one number, however many there are. Marks are
  // never taken off: a stale one only costs a needless look.
  void WatchPose() {
    for (Transform* t = this; t; t = t->parent_) t->watched_ = true;
  }
  static std::uint64_t watchedPoseStamp() { return watchedClock_; }

  // --- directions (unit vectors, world space) ---
  Vec3 forward() const { return rotation() * kForward; }
  Vec3 right() const { return rotation() * kRight; }
  Vec3 up() const { return rotation() * kUp; }
  // Turns the object so its forward points along `dir` with world up kept up.
  // A zero vector leaves the rotation as it is.
  void SetForward(const Vec3& dir);

  // --- frames ---
  Mat4 localToWorldMatrix() const;
  Mat4 worldToLocalMatrix() const;
  // World point to this object's local frame (position, rotation and scale).
  // The chain is undone step by step rather than by inverting a matrix: exact
  // for the common case of no parent and unit scale, and safe for a zero scale
  // axis. Inline: the game asks it many times a frame of unscaled roots.
  Vec3 InverseTransformPoint(const Vec3& world) const {
    const Vec3 inParent = parent_ ? parent_->InverseTransformPoint(world) : world;
    const Vec3 p = inverseLocalRotation_ * (inParent - localPosition_);
    return localScale_ == Vec3(1.0f) ? p : UnscaledInParent(p);  // x / 1 is x
  }
  // Local point to world space.
  Vec3 TransformPoint(const Vec3& local) const {
    const Vec3 inParent = localPosition_ + localRotation_ * (local * localScale_);
    return parent_ ? parent_->TransformPoint(inParent) : inParent;
  }
  // Local direction (rotation only) to world axes.
  Vec3 TransformDirection(const Vec3& local) const;

  // --- turning ---
  // Points forward at `target` with world up; a target at the object's own
  // position leaves the rotation unchanged.
  void LookAt(const Vec3& target, const Vec3& worldUp = kUp);
  void LookAt(const Transform& target, const Vec3& worldUp = kUp) { LookAt(target.position(), worldUp); }
  // Rotates by Euler angles in degrees (EulerDegrees order), about the object's
  // own axes (Space::Self, the default) or the world axes.
  void Rotate(const Vec3& eulerDeg, Space space = Space::Self);
  // Turns about the vertical by `degrees`: positive turns forward towards right.
  // For an upright object Self and World give the same result.
  void RotateYaw(float degrees) { Rotate({0.0f, degrees, 0.0f}); }
  // Moves by `delta`, in world axes (default) or the object's own axes.
  void Translate(const Vec3& delta, Space space = Space::World);

  // --- hierarchy ---
  Transform* parent() const { return parent_; }
  // Re-parents; with keepWorldPose the world pose stays as it was.
  void SetParent(Transform* parent, bool keepWorldPose = true);
  const std::vector<Transform*>& children() const { return children_; }

 private:
  void Touch() {
    changed_ = ++changeClock_;
    if (watched_) watchedClock_ = changed_;
  }
  // The only writer of localRotation_: keeps its inverse beside it, which
  // InverseTransformPoint and SetRotation of children need on every call.
  void StoreLocalRotation(const Quat& q) {
    localRotation_ = q;
    inverseLocalRotation_ = glm::inverse(q);
  }
  Quat CachedWorldRotation() const;
  // Divides by the local scale, a zero axis giving 0.
  Vec3 UnscaledInParent(Vec3 p) const;
  // One counter per thread: a runtime and its transforms live on one thread,
  // and runtimes on other threads (simulate --jobs) keep their own.
  static inline thread_local std::uint64_t changeClock_ = 0;
  static inline thread_local std::uint64_t watchedClock_ = 0;  // the last touch of a watched transform

  GameObject* owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vec3 localPosition_{0.0f};
  Quat localRotation_ = IdentityQuat();
  Quat inverseLocalRotation_ = IdentityQuat();
  Vec3 localScale_{1.0f};
  std::uint64_t changed_ = ++changeClock_;
  bool watched_ = false;
  // World rotation as composed at pose stamp worldRotationStamp_ (0: never).
  mutable Quat worldRotation_ = IdentityQuat();
  mutable std::uint64_t worldRotationStamp_ = 0;
};

}  // namespace kb
