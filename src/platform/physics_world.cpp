// The physics world on Bullet: one collision object per enabled collider, poses
// synced from the transforms before each step, dynamic bodies written back after
// it, then the reports: contacts from Bullet's contact manifolds, trigger
// overlaps from our own shape test of the broadphase pairs.
#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <btBulletDynamicsCommon.h>

#include "platform/game_object.hpp"
#include "platform/physics.hpp"
#include "platform/runtime.hpp"

namespace kb {

namespace {

// A non-trigger pair touches when its deepest point is at most this far apart
// (a resting ball hovers around zero distance).
constexpr float kContactSlop = 0.005f;
// A trigger overlaps when the shapes meet.
constexpr float kTriggerSlop = 0.0f;
constexpr float kMinDimension = 1e-4f;
constexpr float kBoxMargin = 0.04f;

// Collision filter groups. Fixed = a solid collider moved only by its transform
// (no body or a kinematic one); fixed solids never meet each other or the ground,
// triggers never meet each other or the ground.
constexpr int kGroupDynamic = 1;
constexpr int kGroupFixed = 2;
constexpr int kGroupTrigger = 4;
constexpr int kGroupGround = 8;

int MaskFor(int group) {
  switch (group) {
    case kGroupDynamic: return kGroupDynamic | kGroupFixed | kGroupTrigger | kGroupGround;
    case kGroupFixed: return kGroupDynamic | kGroupTrigger;
    case kGroupTrigger: return kGroupDynamic | kGroupFixed;
    default: return kGroupDynamic;
  }
}

btVector3 ToBt(const Vec3& v) { return {v.x, v.y, v.z}; }
Vec3 ToVec(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion ToBt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
Quat ToQuat(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }

enum class Kind { Sphere, Capsule, Cylinder, Box, Plane, Other };

Kind KindOf(const Collider& c) {
  if (dynamic_cast<const SphereCollider*>(&c)) return Kind::Sphere;
  if (dynamic_cast<const CapsuleCollider*>(&c)) return Kind::Capsule;
  if (dynamic_cast<const CylinderCollider*>(&c)) return Kind::Cylinder;
  if (dynamic_cast<const BoxCollider*>(&c)) return Kind::Box;
  if (dynamic_cast<const PlaneCollider*>(&c)) return Kind::Plane;
  return Kind::Other;
}

btScalar CombineRestitution(const btCollisionObject* a, const btCollisionObject* b) {
  return std::max(a->getRestitution(), b->getRestitution());
}
btScalar CombineFriction(const btCollisionObject* a, const btCollisionObject* b) {
  return (a->getFriction() + b->getFriction()) * 0.5f;
}

// Bullet scales velocity by (1 - d)^dt each step; this d makes that factor
// 1 / (1 + drag * dt).
float DampingFor(float drag, float dt) {
  if (drag <= 0.0f || dt <= 0.0f) return 0.0f;
  const double keep = std::pow(1.0 + static_cast<double>(drag) * dt, -1.0 / dt);
  return static_cast<float>(std::clamp(1.0 - keep, 0.0, 1.0));
}

// A collider's own shape settings and its body's, as the game set them.
struct ShapeFields {
  Vec3 size{0.0f};  // sphere (radius), capsule and cylinder (radius, height), box size
  int axis = 1;
  bool trigger = false;
  Rigidbody* body = nullptr;
  bool kinematic = false;
  float mass = 0.0f;
  bool meetsBodies = true;
  bool operator==(const ShapeFields& o) const {
    return size == o.size && axis == o.axis && trigger == o.trigger && body == o.body && kinematic == o.kinematic &&
           mass == o.mass && meetsBodies == o.meetsBodies;
  }
};

// What a collider's Bullet object is built from; a change rebuilds it.
struct BuildKey {
  Kind kind = Kind::Other;
  Vec3 dims{0.0f};  // sphere (r), capsule (r, full height), box half extents
  int axis = 1;
  bool trigger = false;
  Rigidbody* body = nullptr;  // the enabled Rigidbody this collider carries, if any
  bool dynamic = false;
  float mass = 0.0f;
  // Pairs are filtered when they form: a change re-adds the object so that
  // its pairs form again under the new rule.
  bool meetsBodies = true;
  bool operator==(const BuildKey& o) const {
    return kind == o.kind && dims == o.dims && axis == o.axis && trigger == o.trigger && body == o.body &&
           dynamic == o.dynamic && mass == o.mass && meetsBodies == o.meetsBodies;
  }
};

float MaxAbs(float a, float b) { return std::max(std::abs(a), std::abs(b)); }

// True when two convex shapes meet: the distance between their cores (GJK only,
// no penetration depth) is within their margins (sphere and capsule radius, the
// box's rounding).
bool ConvexShapesMeet(const btCollisionObject& a, const btCollisionObject& b) {
  const auto* sa = static_cast<const btConvexShape*>(a.getCollisionShape());
  const auto* sb = static_cast<const btConvexShape*>(b.getCollisionShape());
  const btTransform& ta = a.getWorldTransform();
  const btTransform& tb = b.getWorldTransform();
  btGjkEpaSolver2::sResults r;
  if (!btGjkEpaSolver2::Distance(sa, ta, sb, tb, tb.getOrigin() - ta.getOrigin(), r)) return true;  // cores overlap
  return r.distance <= sa->getMargin() + sb->getMargin() + kTriggerSlop;
}

// Distances this much inside the meeting distance are beyond doubt; GJK's own
// tolerance is a hundredth of this.
constexpr float kSureMeet = 0.01f;

// True when a sphere or capsule surely meets an unrotated box by the measure of
// ConvexShapesMeet: a point of its core (the centre, or the capsule's segment
// ends and middle) lies within the two margins of the box's core. False means
// only "not sure".
bool SurelyMeetsBox(const btCollisionObject& box, const btCollisionObject& other) {
  const auto* boxShape = static_cast<const btBoxShape*>(box.getCollisionShape());
  const btCollisionShape* shape = other.getCollisionShape();
  const btTransform& xf = other.getWorldTransform();
  btVector3 ends[3];
  int count = 0;
  if (shape->getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
    ends[count++] = xf.getOrigin();
  } else if (shape->getShapeType() == CAPSULE_SHAPE_PROXYTYPE) {
    const auto* capsule = static_cast<const btCapsuleShape*>(shape);
    const btVector3 axis = xf.getBasis().getColumn(capsule->getUpAxis()) * capsule->getHalfHeight();
    ends[count++] = xf.getOrigin();
    ends[count++] = xf.getOrigin() + axis;
    ends[count++] = xf.getOrigin() - axis;
  } else {
    return false;
  }
  const float reach = boxShape->getMargin() + static_cast<const btConvexShape*>(shape)->getMargin() + kTriggerSlop;
  if (reach <= kSureMeet) return false;
  const btVector3 centre = box.getWorldTransform().getOrigin();
  const btVector3& core = boxShape->getHalfExtentsWithoutMargin();
  for (int k = 0; k < count; ++k) {
    btVector3 out = (ends[k] - centre).absolute() - core;
    out.setMax(btVector3(0, 0, 0));
    if (out.length() < reach - kSureMeet) return true;
  }
  return false;
}

// A trigger against another shape. Most pitch volumes are unrotated boxes: a
// shape whose bounds lie clear of one, or wholly inside it, or whose core is
// well within reach of it, needs no GJK.
bool ShapesMeet(const btCollisionObject& trigger, bool axisAlignedBox, const Vec3& half, const btCollisionObject& other) {
  if (axisAlignedBox) {
    const btVector3 c = trigger.getWorldTransform().getOrigin();
    const btVector3 lo = c - ToBt(half), hi = c + ToBt(half);
    btVector3 omin, omax;
    other.getCollisionShape()->getAabb(other.getWorldTransform(), omin, omax);
    bool inside = true;
    for (int i = 0; i < 3; ++i) {
      if (omax[i] < lo[i] || omin[i] > hi[i]) return false;
      inside = inside && omin[i] >= lo[i] && omax[i] <= hi[i];
    }
    if (inside) return true;
    if (SurelyMeetsBox(trigger, other)) return true;
  }
  return ConvexShapesMeet(trigger, other);
}

// Bullet's speculative contacts for fast bodies drop the restitution of the
// contact (a fast ball would stop dead on a post); the swept-sphere clamp of the
// motion stays, so a fast ball still cannot pass through thin solids.
class World final : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

 protected:
  void createPredictiveContacts(btScalar) override { releasePredictiveContacts(); }
};

// Sweep and prune without Bullet's second tree for ray tests. The only ray
// tests made are the ball's swept motion, one short segment a step; a bounds
// check of each of a few dozen proxies answers it for less than keeping that
// tree up to date whenever anything moves. A proxy is handed on when the
// segment, widened by the swept shape's bounds, crosses its bounds: the test
// Bullet's tree makes, on the proxy's own bounds instead of the tree's padded
// ones, so no proxy the swept shape can reach is left out.
class SweepAndPrune final : public btAxisSweep3 {
 public:
  SweepAndPrune(const btVector3& worldMin, const btVector3& worldMax, unsigned short maxHandles)
      : btAxisSweep3(worldMin, worldMax, maxHandles, nullptr, /*disableRaycastAccelerator=*/true) {}

  // A new proxy keeps the bounds it was made with until they are next set
  // (Bullet's sweep and prune stores only their quantized edges until then; the
  // ground plane's are never set again).
  btBroadphaseProxy* createProxy(const btVector3& min, const btVector3& max, int shapeType, void* owner, int group,
                                 int mask, btDispatcher* dispatcher) override {
    btBroadphaseProxy* proxy = btAxisSweep3::createProxy(min, max, shapeType, owner, group, mask, dispatcher);
    proxy->m_aabbMin = min;
    proxy->m_aabbMax = max;
    return proxy;
  }

  void rayTest(const btVector3& from, const btVector3& to, btBroadphaseRayCallback& callback, const btVector3& shapeMin,
               const btVector3& shapeMax) override {
    btVector3 lo = from, hi = from;
    lo.setMin(to);
    hi.setMax(to);
    for (unsigned short i = 1; i < m_numHandles * 2 + 1; ++i) {
      if (!m_pEdges[0][i].IsMax()) continue;
      Handle* h = getHandle(m_pEdges[0][i].m_handle);
      const btVector3 bounds[2] = {h->m_aabbMin - shapeMax, h->m_aabbMax - shapeMin};
      if (!TestAabbAgainstAabb2(lo, hi, bounds[0], bounds[1])) continue;
      btScalar enter = 0;
      if (!btRayAabb2(from, callback.m_rayDirectionInverse, callback.m_signs, bounds, enter, 0, callback.m_lambda_max))
        continue;
      callback.process(h);
    }
  }
};

}  // namespace

struct PhysicsWorld::Impl {
  struct Entry {
    Collider* collider = nullptr;
    GameObject* object = nullptr;
    std::uint64_t order = 0;  // the collider's creation index
    Kind kind = Kind::Other;
    bool alive = true;
    Rigidbody* binding = nullptr;
    bool built = false;
    bool moved = true;  // pose or shape changed in this step's sync
    BuildKey key;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> co;
    btRigidBody* body = nullptr;  // co, when the collider is simulated
    Vec3 offset{0.0f};            // scaled centre, in the object's axes
    Vec3 writtenPos{0.0f};        // the pose last written back, to spot game moves
    Quat writtenRot = IdentityQuat();
    // What the pose of a collider that follows its transform was last taken
    // from: unchanged, the pose is the same.
    std::uint64_t followStamp = 0;
    Vec3 followCentre{0.0f};
    // What `key` was last made from: the settings, and the scale at that pose
    // stamp (a new stamp with the same scale makes the same key).
    ShapeFields fields;
    std::uint64_t keyStamp = 0;
    Vec3 keyScale{0.0f};
    // The body's damping factors and the drags and step they were made for.
    float dampedDrag = -1.0f, dampedAngularDrag = -1.0f, dampedDt = -1.0f;
    float linearDamping = 0.0f, angularDamping = 0.0f;
  };

  struct Overlap {
    Entry* trigger = nullptr;
    Entry* other = nullptr;
    bool entered = false;  // its enter has been delivered (only then does it get an exit)
  };
  using PairKey = std::pair<std::uint64_t, std::uint64_t>;

  enum class EventKind { TriggerExit, TriggerEnter, TriggerStay, Contact };
  struct Event {
    EventKind kind;
    Entry* a;  // trigger side for trigger events
    Entry* b;
    Vec3 point{0.0f};
    Vec3 normalOnB{0.0f};  // from b towards a
  };

  // Two bodies of which one is set to pass through bodies.
  static bool PassThrough(const Entry& a, const Entry& b) {
    if (!a.binding || !b.binding) return false;
    return !a.binding->collidesWithBodies || !b.binding->collidesWithBodies;
  }

  // Colliders on the same object never collide; otherwise the group masks decide.
  struct Filter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
      if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask)) return false;
      if (!(p1->m_collisionFilterGroup & p0->m_collisionFilterMask)) return false;
      auto* o0 = static_cast<btCollisionObject*>(p0->m_clientObject);
      auto* o1 = static_cast<btCollisionObject*>(p1->m_clientObject);
      auto* e0 = static_cast<Entry*>(o0->getUserPointer());
      auto* e1 = static_cast<Entry*>(o1->getUserPointer());
      if (e0 && e1 && PassThrough(*e0, *e1)) return false;  // also keeps the swept test from stopping it
      return !(e0 && e1 && e0->object == e1->object);
    }
  };

  // Pairs with a trigger skip Bullet's contact generation: they only need a yes
  // or no, which TestTriggerPair answers.
  struct Dispatcher final : btCollisionDispatcher {
    Dispatcher(btCollisionConfiguration* c, Impl* owner) : btCollisionDispatcher(c), impl(owner) {
      setNearCallback(&Near);
    }
    static void Near(btBroadphasePair& pair, btCollisionDispatcher& d, const btDispatcherInfo& info) {
      auto* o0 = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
      auto* o1 = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
      auto* e0 = static_cast<Entry*>(o0->getUserPointer());
      auto* e1 = static_cast<Entry*>(o1->getUserPointer());
      if (e0 && e1 && (e0->key.trigger || e1->key.trigger)) {
        static_cast<Dispatcher&>(d).impl->TestTriggerPair(*e0, *e1);
        return;
      }
      if (e0 && e1 && PassThrough(*e0, *e1)) {
        // Points kept from earlier steps would still push and be reported.
        if (pair.m_algorithm) {
          btManifoldArray manifolds;
          pair.m_algorithm->getAllContactManifolds(manifolds);
          for (int i = 0; i < manifolds.size(); ++i) manifolds[i]->clearManifold();
        }
        return;
      }
      btCollisionDispatcher::defaultNearCallback(pair, d, info);
    }
    Impl* impl;
  };

  explicit Impl(Runtime& rt) : runtime(rt) {
    // Process-wide Bullet hooks; every world here combines materials the same
    // way. Set once: worlds may be made on several threads (simulate --jobs).
    static std::once_flag hooksSet;
    std::call_once(hooksSet, [] {
      gCalculateCombinedRestitutionCallback = &CombineRestitution;
      gCalculateCombinedFrictionCallback = &CombineFriction;
    });
    MakeEngine();
  }

  void StartAfresh() {
    if (dispatching > 0) return;  // never under a report being delivered
    for (auto& e : entries) Unbuild(*e);
    for (auto& e : dead) Unbuild(*e);
    dead.clear();
    world.reset();
    solver.reset();
    broadphase.reset();
    dispatcher.reset();
    config.reset();
    MakeEngine();
    bindingsDirty = true;
  }

  void MakeEngine() {
    // Pools sized for a scene of a few dozen bodies (Bullet's defaults of 4,096
    // each reserve about 3.5 MB); beyond them Bullet allocates from the heap.
    btDefaultCollisionConstructionInfo pools;
    pools.m_defaultMaxPersistentManifoldPoolSize = 256;
    pools.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    config = std::make_unique<btDefaultCollisionConfiguration>(pools);
    dispatcher = std::make_unique<Dispatcher>(config.get(), this);
    // Sweep and prune: cheap for a few dozen objects of which many move a little
    // every step. Objects outside these bounds still collide, only less cheaply.
    broadphase = std::make_unique<SweepAndPrune>(btVector3(-500, -100, -500), btVector3(500, 400, 500), 4096);
    broadphase->getOverlappingPairCache()->setOverlapFilterCallback(&filter);
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    world = std::make_unique<World>(dispatcher.get(), broadphase.get(), solver.get(), config.get());
    btContactSolverInfo& info = world->getSolverInfo();
    info.m_numIterations = 10;
    info.m_solverMode &= ~SOLVER_RANDMIZE_ORDER;
    // Only awake objects get new bounds: colliders that did not move sleep.
    world->setForceUpdateAllAabbs(false);
  }

  ~Impl() {
    for (auto& e : entries) Unbuild(*e);
    for (auto& e : dead) Unbuild(*e);
  }

  // ------------------------------------------------------------ registry

  Entry* Find(const Collider& c) const {
    for (const auto& e : entries)
      if (e->collider == &c) return e.get();
    return nullptr;
  }

  bool Registered(const Rigidbody& b) const { return std::find(bodies.begin(), bodies.end(), &b) != bodies.end(); }

  void AddCollider(Collider& c) {
    if (Find(c)) return;
    auto e = std::make_unique<Entry>();
    e->collider = &c;
    e->object = &c.gameObject();
    e->order = c.creationIndex();
    e->kind = KindOf(c);
    auto at = std::lower_bound(entries.begin(), entries.end(), e->order,
                               [](const std::unique_ptr<Entry>& x, std::uint64_t o) { return x->order < o; });
    entries.insert(at, std::move(e));
    bindingsDirty = true;
  }

  void RemoveCollider(Collider& c) {
    auto it = std::find_if(entries.begin(), entries.end(), [&](const std::unique_ptr<Entry>& e) { return e->collider == &c; });
    if (it == entries.end()) return;
    Entry* e = it->get();
    e->alive = false;
    Unbuild(*e);
    dead.push_back(std::move(*it));
    entries.erase(it);
    bindingsDirty = true;
    ExitAll(e);
    FreeDeadIfIdle();
  }

  void AddBody(Rigidbody& b) {
    if (!Registered(b)) bodies.push_back(&b);
    bindingsDirty = true;
  }

  void RemoveBody(Rigidbody& b) {
    bodies.erase(std::remove(bodies.begin(), bodies.end(), &b), bodies.end());
    for (auto& e : entries)
      if (e->binding == &b) {
        Unbuild(*e);
        e->binding = nullptr;
      }
    bindingsDirty = true;
  }

  void FreeDeadIfIdle() {
    if (dispatching == 0) dead.clear();
  }

  // Which collider carries each enabled Rigidbody: the first non-plane one.
  void Rebind() {
    bindingsDirty = false;
    std::vector<GameObject*> taken;
    for (auto& e : entries) {
      e->binding = nullptr;
      if (e->kind == Kind::Plane || e->kind == Kind::Other) continue;
      if (std::find(taken.begin(), taken.end(), e->object) != taken.end()) continue;
      for (Rigidbody* b : bodies)
        if (&b->gameObject() == e->object) {
          e->binding = b;
          taken.push_back(e->object);
          break;
        }
    }
  }

  // ------------------------------------------------------------ building

  // What a collider's key is made from, before the transform's scale: read
  // every step, cheaply, to see whether the key must be made again.
  static ShapeFields FieldsOf(const Entry& e) {
    ShapeFields f;
    const Collider& c = *e.collider;
    switch (e.kind) {
      case Kind::Sphere: f.size.x = static_cast<const SphereCollider&>(c).radius; break;
      case Kind::Capsule: {
        const auto& cap = static_cast<const CapsuleCollider&>(c);
        f.size = Vec3(cap.radius, cap.height, 0.0f);
        f.axis = cap.direction();
        break;
      }
      case Kind::Cylinder: {
        const auto& cyl = static_cast<const CylinderCollider&>(c);
        f.size = Vec3(cyl.radius, cyl.height, 0.0f);
        f.axis = std::clamp(cyl.direction, 0, 2);
        break;
      }
      case Kind::Box: f.size = static_cast<const BoxCollider&>(c).size; break;
      default: break;
    }
    f.trigger = c.isTrigger;
    f.body = e.binding;
    if (e.binding) {
      f.kinematic = e.binding->isKinematic();
      f.mass = e.binding->mass;
      f.meetsBodies = e.binding->collidesWithBodies;
    }
    return f;
  }

  static BuildKey BuildKeyOf(Kind kind, const ShapeFields& f, const Vec3& s) {
    BuildKey k;
    k.kind = kind;
    k.axis = f.axis;
    switch (kind) {
      case Kind::Sphere: {
        const float r = f.size.x * std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)});
        k.dims = Vec3(std::max(r, kMinDimension), 0.0f, 0.0f);
        break;
      }
      case Kind::Capsule: {
        const int a1 = (k.axis + 1) % 3, a2 = (k.axis + 2) % 3;
        const float r = std::max(f.size.x * MaxAbs(s[a1], s[a2]), kMinDimension);
        const float h = std::max(f.size.y * std::abs(s[k.axis]), 2.0f * r);
        k.dims = Vec3(r, h, 0.0f);
        break;
      }
      case Kind::Cylinder: {
        const int a1 = (k.axis + 1) % 3, a2 = (k.axis + 2) % 3;
        const float r = std::max(f.size.x * MaxAbs(s[a1], s[a2]), kMinDimension);
        const float h = std::max(f.size.y * std::abs(s[k.axis]), kMinDimension);
        k.dims = Vec3(r, h, 0.0f);
        break;
      }
      case Kind::Box: {
        const Vec3 half = glm::abs(f.size * s) * 0.5f;
        k.dims = glm::max(half, Vec3(kMinDimension));
        break;
      }
      default: break;
    }
    k.trigger = f.trigger;
    k.body = f.body;
    k.dynamic = f.body && !f.kinematic;
    k.mass = k.dynamic ? (f.mass > 0.0f ? f.mass : 1.0f) : 0.0f;
    k.meetsBodies = !f.body || f.meetsBodies;
    return k;
  }

  static std::unique_ptr<btCollisionShape> MakeShape(const BuildKey& k) {
    switch (k.kind) {
      case Kind::Sphere: return std::make_unique<btSphereShape>(k.dims.x);
      case Kind::Capsule: {
        const float r = k.dims.x, cyl = std::max(k.dims.y - 2.0f * r, 0.0f);
        if (k.axis == 0) return std::make_unique<btCapsuleShapeX>(r, cyl);
        if (k.axis == 2) return std::make_unique<btCapsuleShapeZ>(r, cyl);
        return std::make_unique<btCapsuleShape>(r, cyl);
      }
      case Kind::Cylinder: {
        const float r = k.dims.x, h = k.dims.y * 0.5f;
        if (k.axis == 0) return std::make_unique<btCylinderShapeX>(btVector3(h, r, r));
        if (k.axis == 2) return std::make_unique<btCylinderShapeZ>(btVector3(r, r, h));
        return std::make_unique<btCylinderShape>(btVector3(r, h, r));
      }
      case Kind::Box: {
        auto box = std::make_unique<btBoxShape>(ToBt(k.dims));
        box->setMargin(std::min(kBoxMargin, std::min({k.dims.x, k.dims.y, k.dims.z}) * 0.5f));
        return box;
      }
      case Kind::Plane: return std::make_unique<btStaticPlaneShape>(btVector3(0, 1, 0), 0);
      default: return nullptr;
    }
  }

  static int GroupFor(const BuildKey& k) {
    if (k.trigger) return kGroupTrigger;
    if (k.kind == Kind::Plane) return kGroupGround;
    return k.dynamic ? kGroupDynamic : kGroupFixed;
  }

  // World pose of a collider that follows its transform.
  static btTransform FollowPose(const Entry& e) {
    const Transform& t = e.collider->transform();
    if (e.kind == Kind::Plane) return btTransform(btQuaternion::getIdentity(), btVector3(0, t.position().y, 0));
    const Vec3& c = e.collider->center;
    const Vec3 p = (c == Vec3(0.0f)) ? t.position() : t.TransformPoint(c);
    return btTransform(ToBt(t.rotation()), ToBt(p));
  }

  void Unbuild(Entry& e) {
    if (e.co) {
      if (e.body)
        world->removeRigidBody(e.body);
      else
        world->removeCollisionObject(e.co.get());
    }
    e.co.reset();
    e.shape.reset();
    e.body = nullptr;
    e.built = false;
  }

  void Build(Entry& e, const BuildKey& k) {
    Unbuild(e);
    e.key = k;
    e.built = true;
    e.moved = true;
    e.shape = MakeShape(k);
    if (!e.shape) return;
    Transform& t = e.collider->transform();
    const int group = GroupFor(k);
    if (k.dynamic) {
      e.offset = e.collider->center * t.lossyScale();
      e.writtenPos = t.position();
      e.writtenRot = t.rotation();
      btVector3 inertia(0, 0, 0);
      e.shape->calculateLocalInertia(k.mass, inertia);
      btRigidBody::btRigidBodyConstructionInfo info(k.mass, nullptr, e.shape.get(), inertia);
      auto body = std::make_unique<btRigidBody>(info);
      const btTransform xf(ToBt(e.writtenRot), ToBt(e.writtenPos + e.writtenRot * e.offset));
      body->setWorldTransform(xf);
      body->setInterpolationWorldTransform(xf);
      body->setLinearVelocity(ToBt(k.body->velocity_));
      body->setAngularVelocity(ToBt(k.body->angularVelocity_));
      if (k.trigger) body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
      if (k.kind == Kind::Sphere) {
        // Swept test once the ball moves a tenth of its radius in a step; motion
        // along or away from a surface is not clamped, so rolling is unaffected.
        body->setCcdMotionThreshold(k.dims.x * 0.1f);
        body->setCcdSweptSphereRadius(k.dims.x * 0.9f);
      }
      e.body = body.get();
      e.co = std::move(body);
      e.co->setUserPointer(&e);
      e.co->setActivationState(DISABLE_DEACTIVATION);
      world->addRigidBody(e.body, group, MaskFor(group));
    } else {
      auto co = std::make_unique<btCollisionObject>();
      co->setCollisionShape(e.shape.get());
      int flags = btCollisionObject::CF_KINEMATIC_OBJECT;
      if (k.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
      co->setCollisionFlags(flags);
      const btTransform xf = FollowPose(e);
      co->setWorldTransform(xf);
      co->setInterpolationWorldTransform(xf);
      co->setUserPointer(&e);
      co->setActivationState(DISABLE_DEACTIVATION);
      e.co = std::move(co);
      world->addCollisionObject(e.co.get(), group, MaskFor(group));
    }
  }

  // ------------------------------------------------------------ the step

  void PreStep(Entry& e, float dt) {
    if (e.kind == Kind::Other) return;
    // The key is made again only when the settings or the pose stamp (which
    // covers the scale) moved: most colliders stand still, unchanged.
    const ShapeFields fields = FieldsOf(e);
    Transform& t = e.collider->transform();
    const std::uint64_t stamp = t.poseStamp();
    e.moved = false;
    const bool sameFields = e.built && !e.collider->shapeDirty() && fields == e.fields;
    if (!sameFields || stamp != e.keyStamp) {
      // A pose that moved at the same scale makes the same key: people move
      // every step, and only the settings or the scale change the shape.
      const Vec3 scale = t.lossyScale();
      if (!sameFields || !(scale == e.keyScale)) {
        const BuildKey k = BuildKeyOf(e.kind, fields, scale);
        e.fields = fields;
        e.keyScale = scale;
        if (!e.built || !(k == e.key) || e.collider->shapeDirty()) {
          Build(e, k);
          e.collider->ClearShapeDirty();
        }
      }
      e.keyStamp = stamp;
    }
    if (!e.co) return;
    e.co->setFriction(e.collider->friction);
    e.co->setRestitution(e.collider->bounciness);
    if (!e.body) {
      if (Rigidbody* rb = e.binding) {  // kinematic: forces never act
        rb->pendingForce_ = Vec3(0.0f);
      }
      if (stamp != e.followStamp || e.collider->center != e.followCentre) {
        const btTransform xf = FollowPose(e);
        if (!(xf == e.co->getWorldTransform())) {
          e.co->setWorldTransform(xf);
          e.co->setInterpolationWorldTransform(xf);
          e.moved = true;
        }
        e.followStamp = stamp;
        e.followCentre = e.collider->center;
      }
      const int activation = e.moved ? ACTIVE_TAG : ISLAND_SLEEPING;
      if (e.co->getActivationState() != activation) e.co->forceActivationState(activation);
      return;
    }
    e.moved = true;
    Rigidbody& rb = *e.binding;
    const Vec3 p = t.position();
    const Quat q = t.rotation();
    if (p != e.writtenPos || q != e.writtenRot) {  // moved by game code: teleport, keep velocity
      const btTransform xf(ToBt(q), ToBt(p + q * e.offset));
      e.body->setWorldTransform(xf);
      e.body->setInterpolationWorldTransform(xf);
      e.writtenPos = p;
      e.writtenRot = q;
    }
    e.body->setLinearVelocity(ToBt(rb.velocity_));
    e.body->setAngularVelocity(ToBt(rb.angularVelocity_));
    e.body->setGravity(rb.useGravity ? ToBt(gravity) : btVector3(0, 0, 0));
    if (rb.drag != e.dampedDrag || rb.angularDrag != e.dampedAngularDrag || dt != e.dampedDt) {
      e.linearDamping = DampingFor(rb.drag, dt);
      e.angularDamping = DampingFor(rb.angularDrag, dt);
      e.dampedDrag = rb.drag;
      e.dampedAngularDrag = rb.angularDrag;
      e.dampedDt = dt;
    }
    e.body->setDamping(e.linearDamping, e.angularDamping);
    e.body->clearForces();
    e.body->applyCentralForce(ToBt(rb.pendingForce_));
    rb.pendingForce_ = Vec3(0.0f);
  }

  void PostStep(Entry& e) {
    if (!e.body) return;
    Rigidbody& rb = *e.binding;
    Transform& t = e.collider->transform();
    const btTransform& xf = e.body->getWorldTransform();
    const Quat q = ToQuat(xf.getRotation());
    t.SetRotation(q);
    t.SetPosition(ToVec(xf.getOrigin()) - t.rotation() * e.offset);
    e.writtenPos = t.position();
    e.writtenRot = t.rotation();
    rb.velocity_ = ToVec(e.body->getLinearVelocity());
    rb.angularVelocity_ = ToVec(e.body->getAngularVelocity());
  }

  void Step(float dt) {
    if (dt <= 0.0f) return;
    FreeDeadIfIdle();
    if (bindingsDirty) Rebind();
    for (auto& e : entries) PreStep(*e, dt);
    triggerHits.clear();
    world->stepSimulation(dt, 0, dt);
    ++steps;
    for (auto& e : entries) PostStep(*e);
    Report();
  }

  // ------------------------------------------------------------ reports

  // Called from collision detection for every broadphase pair with a trigger
  // (the bounding boxes meet; triggers never pair with triggers or the ground).
  // When neither side moved the answer of the last step stands.
  void TestTriggerPair(Entry& e0, Entry& e1) {
    if (!e0.alive || !e1.alive || !e0.co || !e1.co) return;
    Entry& trig = e0.key.trigger ? e0 : e1;
    Entry& other = e0.key.trigger ? e1 : e0;
    const PairKey key = KeyOf(&trig, &other);
    bool meet;
    if (trig.moved || other.moved) {
      const bool aligned = trig.kind == Kind::Box && trig.co->getWorldTransform().getBasis() == btMatrix3x3::getIdentity();
      meet = ShapesMeet(*trig.co, aligned, trig.key.dims, *other.co);
    } else {
      meet = FindOverlap(key) != nullptr;
    }
    if (meet) triggerHits.push_back({key, Overlap{&trig, &other}});
  }

  static PairKey KeyOf(const Entry* a, const Entry* b) { return {a->order, b->order}; }

  // The order std::stable_sort gives, by insertion: a step's lists are a few
  // dozen entries at most, and stable_sort takes a buffer from the heap each
  // time.
  template <class T, class Less>
  static void StableSortShort(std::vector<T>& v, Less less) {
    for (std::size_t i = 1; i < v.size(); ++i) {
      if (!less(v[i], v[i - 1])) continue;
      T moving = std::move(v[i]);
      std::size_t j = i;
      for (; j > 0 && less(moving, v[j - 1]); --j) v[j] = std::move(v[j - 1]);
      v[j] = std::move(moving);
    }
  }

  Overlap* FindOverlap(const PairKey& key) {
    auto at = std::lower_bound(overlaps.begin(), overlaps.end(), key,
                               [](const std::pair<PairKey, Overlap>& x, const PairKey& k) { return x.first < k; });
    return at != overlaps.end() && at->first == key ? &at->second : nullptr;
  }

  void Report() {
    std::vector<std::pair<PairKey, Overlap>>& touching = triggerHits;
    std::vector<std::pair<PairKey, Event>>& contacts = contactBuffer;
    contacts.clear();
    const int n = dispatcher->getNumManifolds();
    for (int i = 0; i < n; ++i) {
      btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
      const int points = m->getNumContacts();
      if (points == 0) continue;
      auto* e0 = static_cast<Entry*>(m->getBody0()->getUserPointer());
      auto* e1 = static_cast<Entry*>(m->getBody1()->getUserPointer());
      if (!e0 || !e1 || !e0->alive || !e1->alive) continue;
      if (e0->key.trigger || e1->key.trigger) continue;
      if (!e0->key.dynamic && !e1->key.dynamic) continue;
      int deepest = 0;
      for (int j = 1; j < points; ++j)
        if (m->getContactPoint(j).getDistance() < m->getContactPoint(deepest).getDistance()) deepest = j;
      const btManifoldPoint& pt = m->getContactPoint(deepest);
      if (pt.getDistance() > kContactSlop) continue;
      // Order each pair by creation; the normal points from b to a.
      const bool swap = e1->order < e0->order;
      Event ev{EventKind::Contact, swap ? e1 : e0, swap ? e0 : e1};
      ev.point = ToVec((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
      const Vec3 nB = ToVec(pt.m_normalWorldOnB);  // from body1 towards body0
      ev.normalOnB = swap ? -nB : nB;
      contacts.push_back({KeyOf(ev.a, ev.b), ev});
    }
    auto byKey = [](const auto& x, const auto& y) { return x.first < y.first; };
    auto sameKey = [](const auto& x, const auto& y) { return x.first == y.first; };
    StableSortShort(touching, byKey);
    touching.erase(std::unique(touching.begin(), touching.end(), sameKey), touching.end());
    StableSortShort(contacts, byKey);
    contacts.erase(std::unique(contacts.begin(), contacts.end(), sameKey), contacts.end());

    std::vector<Event>& events = eventBuffer;
    events.clear();
    std::vector<std::pair<PairKey, Overlap>>& next = overlapBuffer;
    next.clear();
    auto cur = touching.begin();
    for (const auto& [key, ov] : overlaps) {
      while (cur != touching.end() && cur->first < key) ++cur;
      if (cur == touching.end() || cur->first != key) events.push_back({EventKind::TriggerExit, ov.trigger, ov.other});
    }
    for (const auto& [key, ov] : touching) {
      const bool isNew = FindOverlap(key) == nullptr;
      if (isNew) events.push_back({EventKind::TriggerEnter, ov.trigger, ov.other});
      events.push_back({EventKind::TriggerStay, ov.trigger, ov.other});
      next.push_back({key, Overlap{ov.trigger, ov.other, !isNew}});  // touching is in key order
    }
    overlaps.swap(next);
    for (const auto& c : contacts) events.push_back(c.second);
    Dispatch(events);
  }

  // Every enabled component of the object, if it is active (an object marked
  // for destruction no longer is), that takes physics reports at all.
  template <class Fn>
  static void DeliverTo(GameObject& object, Fn&& fn) {
    // Index loop: a handler may add components.
    for (std::size_t i = 0; i < object.components().size(); ++i) {
      Component* c = object.components()[i].get();
      if (c->hearsPhysics() && c->isActiveAndEnabled()) fn(*c);
    }
  }

  static Collision MakeCollision(const Entry& self, const Entry& other, const Vec3& point, const Vec3& normal) {
    Collision col;
    col.collider = other.collider;
    col.gameObject = other.object;
    col.rigidbody = other.collider->attachedRigidbody();
    col.point = point;
    col.normal = normal;
    const Rigidbody* mine = self.collider->attachedRigidbody();
    const Vec3 vo = col.rigidbody ? col.rigidbody->velocity() : Vec3(0.0f);
    const Vec3 vs = mine ? mine->velocity() : Vec3(0.0f);
    col.relativeVelocity = vo - vs;
    return col;
  }

  // `dying` is a collider being removed right now: it still gets its exit.
  void DeliverTrigger(EventKind kind, Entry& a, Entry& b, const Entry* dying = nullptr) {
    auto call = [kind](Component& c, Collider& other) {
      if (kind == EventKind::TriggerEnter) c.OnTriggerEnter(other);
      else if (kind == EventKind::TriggerStay) c.OnTriggerStay(other);
      else c.OnTriggerExit(other);
    };
    auto live = [dying](const Entry& e) { return e.alive || &e == dying; };
    // An object being torn down hears nothing more.
    auto hears = [dying](const Entry& e) { return &e != dying || !e.object->destroyed(); };
    if (!live(a) || !live(b)) return;
    if (hears(a)) DeliverTo(*a.object, [&](Component& c) { call(c, *b.collider); });
    if (!live(a) || !live(b)) return;
    if (hears(b)) DeliverTo(*b.object, [&](Component& c) { call(c, *a.collider); });
  }

  void Dispatch(const std::vector<Event>& events) {
    ++dispatching;
    for (const Event& ev : events) {
      if (!ev.a->alive || !ev.b->alive) continue;
      if (ev.kind != EventKind::Contact) {
        if (ev.kind == EventKind::TriggerEnter) {
          if (Overlap* ov = FindOverlap(KeyOf(ev.a, ev.b))) ov->entered = true;
        }
        DeliverTrigger(ev.kind, *ev.a, *ev.b);
        continue;
      }
      const Collision forA = MakeCollision(*ev.a, *ev.b, ev.point, ev.normalOnB);
      DeliverTo(*ev.a->object, [&](Component& c) { c.OnCollisionStay(forA); });
      if (!ev.a->alive || !ev.b->alive) continue;
      const Collision forB = MakeCollision(*ev.b, *ev.a, ev.point, -ev.normalOnB);
      DeliverTo(*ev.b->object, [&](Component& c) { c.OnCollisionStay(forB); });
    }
    --dispatching;
    FreeDeadIfIdle();
  }

  // A collider went away: its overlaps end now.
  void ExitAll(Entry* gone) {
    std::vector<Overlap> ended;
    for (auto it = overlaps.begin(); it != overlaps.end();) {
      if (it->second.trigger == gone || it->second.other == gone) {
        if (it->second.entered) ended.push_back(it->second);
        it = overlaps.erase(it);
      } else {
        ++it;
      }
    }
    // While scenes unload every party is going away: nothing to tell.
    if (ended.empty() || !runtime.activeScene()) return;
    ++dispatching;
    for (const Overlap& ov : ended) {
      // The dying side hears it too: its other components may still run.
      DeliverTrigger(EventKind::TriggerExit, *ov.trigger, *ov.other, gone);
    }
    --dispatching;
  }

  Runtime& runtime;
  Vec3 gravity{0.0f, -9.81f, 0.0f};
  Filter filter;
  std::unique_ptr<btDefaultCollisionConfiguration> config;
  std::unique_ptr<Dispatcher> dispatcher;
  std::unique_ptr<SweepAndPrune> broadphase;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
  std::unique_ptr<World> world;

  std::vector<std::unique_ptr<Entry>> entries;  // creation order
  std::vector<std::unique_ptr<Entry>> dead;      // removed during a dispatch; freed after it
  std::vector<Rigidbody*> bodies;                // enabled rigid bodies
  // Current trigger overlaps, (trigger, other), in key order.
  std::vector<std::pair<PairKey, Overlap>> overlaps;
  std::vector<std::pair<PairKey, Overlap>> triggerHits;  // found in this step's collision detection
  // Reused by every step's reports.
  std::vector<std::pair<PairKey, Overlap>> overlapBuffer;
  std::vector<std::pair<PairKey, Event>> contactBuffer;
  std::vector<Event> eventBuffer;
  bool bindingsDirty = false;
  int dispatching = 0;
  std::uint64_t steps = 0;
};

PhysicsWorld::PhysicsWorld(Runtime& runtime) : runtime_(runtime), impl_(std::make_unique<Impl>(runtime)) {}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::Step(float dt) {
  impl_->gravity = gravity;
  impl_->Step(dt);
}

std::uint64_t PhysicsWorld::stepCount() const { return impl_->steps; }

void PhysicsWorld::StartAfresh() { impl_->StartAfresh(); }

BoxCollider2D* PhysicsWorld::OverlapPoint2D(Vec2 p) const {
  BoxCollider2D* hit = nullptr;
  runtime_.ForEachComponent([&](Component& c) {
    if (hit) return;
    auto* box = dynamic_cast<BoxCollider2D*>(&c);
    if (box && box->isActiveAndEnabled() && box->OverlapPoint(p)) hit = box;
  });
  return hit;
}

void PhysicsWorld::Add(Collider& c) { impl_->AddCollider(c); }
void PhysicsWorld::Remove(Collider& c) { impl_->RemoveCollider(c); }
void PhysicsWorld::Add(Rigidbody& b) { impl_->AddBody(b); }
void PhysicsWorld::Remove(Rigidbody& b) { impl_->RemoveBody(b); }

}  // namespace kb
