// One physics step of a match-sized scene: a ball, 22 kinematic player and
// keeper capsules moving every step, the ground, two goal frames and 12 trigger
// volumes (goal mouths, goal lines, touchlines, penalty areas, dive volumes).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/game_object.hpp"
#include "platform/physics.hpp"
#include "platform/runtime.hpp"
#include "platform/scene.hpp"

namespace {

using namespace kb;

class Match {
 public:
  Match() {
    Scene& s = rt_.CreateScene("bench");
    s.CreateObject("Ground").AddComponent<PlaneCollider>();
    for (float z : {-50.0f, 50.0f}) {
      const float in = z > 0 ? 1.0f : -1.0f;
      for (float x : {-3.7f, 3.7f}) Box(s, {x, 1.2f, z}, {0.12f, 2.4f, 0.12f}, false);  // posts
      Box(s, {0.0f, 2.4f, z}, {7.5f, 0.12f, 0.12f}, false);                            // crossbar
      Box(s, {0.0f, 1.2f, z + in * 1.0f}, {7.3f, 2.4f, 1.6f}, true);                   // goal mouth
      Box(s, {0.0f, 1.0f, z + in * 0.5f}, {70.0f, 2.0f, 1.0f}, true);                  // goal line
      Box(s, {0.0f, 1.0f, z - in * 8.0f}, {40.0f, 2.0f, 16.0f}, true);                 // penalty area
      Box(s, {-6.0f, 1.5f, z - in * 3.0f}, {6.0f, 3.0f, 4.0f}, true);                  // dive left
      Box(s, {6.0f, 1.5f, z - in * 3.0f}, {6.0f, 3.0f, 4.0f}, true);                   // dive right
    }
    for (float x : {-35.5f, 35.5f}) Box(s, {x, 1.0f, 0.0f}, {1.0f, 2.0f, 100.0f}, true);  // touchlines
    for (int i = 0; i < 22; ++i) {
      GameObject& p = s.CreateObject("Player");
      CapsuleCollider& c = p.AddComponent<CapsuleCollider>();
      c.radius = 0.35f;
      c.height = 1.8f;
      c.center = {0.0f, 0.9f, 0.0f};
      p.AddComponent<Rigidbody>().SetKinematic(true);
      players_[i] = &p.transform();
    }
    GameObject& ball = s.CreateObject("Ball", "Ball");
    ball.transform().SetPosition({0.0f, 0.11f, 0.0f});
    SphereCollider& sc = ball.AddComponent<SphereCollider>();
    sc.radius = 0.11f;
    sc.bounciness = 0.5f;
    ball_ = &ball.AddComponent<Rigidbody>();
    ball_->mass = 5.0f;
    ball_->drag = 0.5f;
    ball_->angularDrag = 0.5f;
    // The people's paths, worked out once: the sines and Euler turns that
    // make them are the bench's own, not the physics step's (they were a
    // fifth of the loop's instructions). The paths start again after
    // kPathSteps steps, which only teleports everyone once in a while.
    for (int n = 0; n < kPathSteps; ++n) {
      const float t = static_cast<float>(n + 1) * 0.02f;
      for (int i = 0; i < 22; ++i) {
        const float k = static_cast<float>(i);
        Pose& pose = paths_[static_cast<std::size_t>(n * 22 + i)];
        pose.position = {std::sin(t * 0.3f + k) * 30.0f, 0.0f, std::cos(t * 0.2f + k * 1.7f) * 45.0f};
        pose.rotation = EulerDegrees({0.0f, t * 20.0f + k * 15.0f, 0.0f});
      }
    }
  }

  void Step() {
    ++n_;
    const Pose* poses = &paths_[static_cast<std::size_t>((n_ - 1) % kPathSteps * 22)];
    for (int i = 0; i < 22; ++i) {
      players_[i]->SetPosition(poses[i].position);
      players_[i]->SetRotation(poses[i].rotation);
    }
    // Kicked about the pitch now and then; it rolls, bounces and crosses volumes.
    if (n_ % 150 == 1) {
      const float k = static_cast<float>(n_ / 150);
      ball_->transform().SetPosition({std::sin(k) * 20.0f, 0.3f, std::cos(k * 1.3f) * 30.0f});
      ball_->SetVelocity({std::cos(k * 2.1f) * 20.0f, 6.0f, std::sin(k * 0.7f) * 25.0f});
    }
    rt_.physics().Step(0.02f);
  }

 private:
  static void Box(Scene& s, Vec3 at, Vec3 size, bool trigger) {
    GameObject& o = s.CreateObject(trigger ? "Volume" : "Frame");
    o.transform().SetPosition(at);
    BoxCollider& b = o.AddComponent<BoxCollider>();
    b.size = size;
    b.isTrigger = trigger;
  }

  static constexpr int kPathSteps = 250;
  struct Pose {
    Vec3 position{0.0f};
    Quat rotation = IdentityQuat();
  };

  Runtime rt_;
  std::vector<Pose> paths_ = std::vector<Pose>(static_cast<std::size_t>(kPathSteps * 22));
  Transform* players_[22] = {};
  Rigidbody* ball_ = nullptr;
  long n_ = 0;
};

void BM_PhysicsStep(benchmark::State& state) {
  Match match;
  for (int i = 0; i < 50; ++i) match.Step();  // settle the broadphase
  for (auto _ : state) match.Step();
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
