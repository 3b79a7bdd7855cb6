// Placeholder physics world: integrates nothing. Replaced by the Bullet world.
#include "platform/physics.hpp"
#include "platform/runtime.hpp"

namespace kb {

struct PhysicsWorld::Impl {};

PhysicsWorld::PhysicsWorld(Runtime& runtime) : runtime_(runtime), impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;
void PhysicsWorld::Step(float) {}
BoxCollider2D* PhysicsWorld::OverlapPoint2D(Vec2) const { return nullptr; }
void PhysicsWorld::Add(Collider&) {}
void PhysicsWorld::Remove(Collider&) {}
void PhysicsWorld::Add(Rigidbody&) {}
void PhysicsWorld::Remove(Rigidbody&) {}
void PhysicsWorld::OnKinematicChanged(Rigidbody&) {}
void PhysicsWorld::OnVelocityWritten(Rigidbody&) {}

}  // namespace kb
