/*
 * Checks the physics world through a headless runtime: forces and drag, resting and bouncing,
 * kinematic bodies, triggers and contacts, fast balls, repeatable runs and the 2D point query.
 * Most tests build a World, in which one driver step is one physics step, attach components that
 * append their reports to a vector held by the test, step a fixed number of times and compare the
 * result. The report lines end in the step count, so adding or removing a step before an event
 * changes the expected strings. The repeatability test instead ticks at 60 frames a second, so
 * that frames and physics steps do not line up.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "platform/driver.hpp"
#include "platform/game_object.hpp"
#include "platform/physics.hpp"
#include "platform/runtime.hpp"
#include "platform/scene.hpp"

namespace kb {
namespace {

// Seconds per frame and per physics step alike. Expected distances and speeds are worked out from
// it: 3 m/s moves a body 0.06 m in one step.
constexpr float kStep = 0.02f;

// Records every physics report its object receives, as "<self> <event> <other> @<step>".
class EventLog : public Component {
 public:
  // The vector belongs to the test and may be shared by several logs, in which case its lines
  // stand in the order the reports were delivered across objects.
  explicit EventLog(std::vector<std::string>* out) : out_(out) {}
  void OnTriggerEnter(Collider& o) override { Log("enter", o); }
  void OnTriggerStay(Collider& o) override { Log("stay", o); }
  void OnTriggerExit(Collider& o) override { Log("exit", o); }
  void OnCollisionStay(const Collision& c) override {
    Log("contact", *c.collider);
    last = c;
  }
  // A copy of the latest contact as this object was told of it, so its gameObject and rigidbody
  // are those of the other party.
  Collision last;

 private:
  void Log(const char* what, const Collider& other) {
    // The step in progress is already counted, so reports from the very first step read "@1". A
    // report sent between steps, as when a collider is disabled after step 3, carries the number
    // of the last step run.
    out_->push_back(gameObject().name + " " + what + " " + other.gameObject().name + " @" +
                    std::to_string(runtime().physics().stepCount()));
  }
  std::vector<std::string>* out_;
};

// Takes every report through the handlers of the class it derives from.
class InheritedLog : public EventLog {
 public:
  using EventLog::EventLog;
};

// Takes no physics report at all.
class Quiet : public Component {
 public:
  // Overriding Update alone gives the class a frame handler but no physics handler, which is the
  // case the inheritance test needs beside a listening component.
  void Update() override {}
};

// Pushes its body with a constant force every frame.
class Pusher : public Component {
 public:
  explicit Pusher(Vec3 f) : force_(f) {}
  // A force lasts for one step only, so a steady push has to be added again each frame. The object
  // must carry a Rigidbody.
  void Update() override { GetComponent<Rigidbody>()->AddForce(force_); }

 private:
  Vec3 force_;
};

// Searching backwards from position 0 can only match at the start, which makes this a starts-with
// test. The order of the lines is kept.
std::vector<std::string> Filter(const std::vector<std::string>& log, const std::string& prefix) {
  std::vector<std::string> out;
  for (const auto& l : log)
    if (l.rfind(prefix, 0) == 0) out.push_back(l);
  return out;
}

// A runtime stepped at exactly one physics step per frame.
struct World {
  // The first argument is the seed, the second the frame length. The driver has to be declared
  // before the scene, whose initialiser already uses it.
  HeadlessDriver driver{1, kStep};
  Scene& scene = driver.runtime().CreateScene("physics");
  Runtime& rt() { return driver.runtime(); }

  // A plane without a body; the tests take its surface to be at y = 0, so a ball of radius 0.2
  // rests with its centre at 0.2.
  GameObject& Ground() {
    GameObject& g = scene.CreateObject("Ground");
    g.AddComponent<PlaneCollider>();
    return g;
  }
  // The mass of 5 enters the expected speeds: a force of 500 for one step adds 500 / 5 * 0.02 = 2
  // m/s. Tests that need straight, unchanging motion pass false for gravity.
  GameObject& Ball(Vec3 at, float radius = 0.2f, bool gravity = true) {
    GameObject& b = scene.CreateObject("Ball", "Ball");
    b.transform().SetPosition(at);
    b.AddComponent<SphereCollider>().radius = radius;
    Rigidbody& rb = b.AddComponent<Rigidbody>();
    rb.mass = 5.0f;
    rb.useGravity = gravity;
    return b;
  }
  // The size is the full edge length, so a box of size 2 at the origin reaches from -1 to 1. It
  // has no body unless the test adds one.
  GameObject& Box(const std::string& name, Vec3 at, Vec3 size, bool trigger) {
    GameObject& o = scene.CreateObject(name);
    o.transform().SetPosition(at);
    BoxCollider& c = o.AddComponent<BoxCollider>();
    c.size = size;
    c.isTrigger = trigger;
    return o;
  }
};

TEST(Physics, DroppedBallBouncesThenRests) {
  World w;
  w.Ground();
  GameObject& ball = w.Ball({0.0f, 2.0f, 0.0f});
  ball.GetComponent<SphereCollider>()->bounciness = 0.6f;
  Rigidbody& rb = *ball.GetComponent<Rigidbody>();

  bool bounced = false;
  float peakAfterBounce = 0.0f;
  for (int i = 0; i < 300; ++i) {
    w.driver.Step();
    // An upward speed above 0.5 can only come after the ball has met the ground. Tracking the peak
    // from then on keeps the 2 m starting height out of it.
    if (rb.velocity().y > 0.5f) bounced = true;
    if (bounced) peakAfterBounce = std::max(peakAfterBounce, ball.transform().position().y);
    // The resting height is 0.2, so the solver is allowed to let the ball sink by at most 0.03 at
    // any step.
    ASSERT_GT(ball.transform().position().y, 0.17f) << "sank into the ground at step " << i;
  }
  EXPECT_TRUE(bounced);
  EXPECT_GT(peakAfterBounce, 0.5f);  // 2 m drop, restitution 0.6: first bounce ~0.7 m up
  EXPECT_LT(glm::length(rb.velocity()), 0.02f);
  EXPECT_NEAR(ball.transform().position().y, 0.2f, 0.01f);
  EXPECT_NEAR(ball.transform().position().x, 0.0f, 1e-4f);
}

// The physics offer reports only to classes that override a handler: one
// inherited from a base class counts, and a component taking none beside it
// changes nothing.
TEST(Physics, ReportsReachHandlersInheritedFromABaseClass) {
  World w;
  std::vector<std::string> log;
  GameObject& ball = w.Ball({0.0f, 1.0f, 0.0f}, 0.2f, false);
  ball.AddComponent<Quiet>();
  ball.AddComponent<InheritedLog>(&log);
  w.Box("Zone", {0.0f, 1.0f, 0.0f}, {2.0f, 2.0f, 2.0f}, true);
  w.driver.Step(2);
  // The first step of an overlap delivers both an enter and a stay, so two steps give one enter
  // and two stays.
  EXPECT_EQ(Filter(log, "Ball enter Zone"), std::vector<std::string>{"Ball enter Zone @1"});
  EXPECT_EQ(Filter(log, "Ball stay Zone").size(), 2u);
}

// Force is divided by mass and multiplied by the step: 4000 / 5 * 0.02 = 16. Acceleration leaves
// out the mass: 10 * 0.02 = 0.2. Impulse leaves out the time: 10 / 5 = 2. VelocityChange leaves
// out both, so 3 stays 3.
TEST(Physics, ForceModesChangeVelocityOverOneStep) {
  struct Case {
    ForceMode mode;
    Vec3 input;
    float mass;
    Vec3 expected;
  };
  const Case cases[] = {
      {ForceMode::Force, {4000.0f, 1300.0f, 0.0f}, 5.0f, {16.0f, 5.2f, 0.0f}},
      {ForceMode::Force, {0.0f, 0.0f, -1500.0f}, 1.0f, {0.0f, 0.0f, -30.0f}},
      {ForceMode::Acceleration, {10.0f, 0.0f, 0.0f}, 5.0f, {0.2f, 0.0f, 0.0f}},
      {ForceMode::Impulse, {10.0f, 0.0f, 0.0f}, 5.0f, {2.0f, 0.0f, 0.0f}},
      {ForceMode::VelocityChange, {0.0f, 3.0f, 0.0f}, 5.0f, {0.0f, 3.0f, 0.0f}},
  };
  for (const Case& c : cases) {
    World w;
    GameObject& ball = w.Ball({0.0f, 10.0f, 0.0f}, 0.2f, false);
    Rigidbody& rb = *ball.GetComponent<Rigidbody>();
    // This replaces the mass of 5 that Ball sets; the second case relies on it, with -1500 / 1 *
    // 0.02 = -30.
    rb.mass = c.mass;
    rb.AddForce(c.input, c.mode);
    w.driver.Step();
    ASSERT_EQ(w.rt().physics().stepCount(), 1u);
    const Vec3 v = rb.velocity();
    EXPECT_NEAR(v.x, c.expected.x, 1e-4f) << static_cast<int>(c.mode);
    EXPECT_NEAR(v.y, c.expected.y, 1e-4f) << static_cast<int>(c.mode);
    EXPECT_NEAR(v.z, c.expected.z, 1e-4f) << static_cast<int>(c.mode);
    // The force acted for that step only.
    w.driver.Step();
    // Exact equality is fair here: with gravity off and no force left over, nothing may touch the
    // velocity in the second step.
    EXPECT_EQ(rb.velocity(), v);
  }
}

TEST(Physics, ForcesAddedBetweenStepsAddUp) {
  World w;
  Rigidbody& rb = *w.Ball({0.0f, 10.0f, 0.0f}, 0.2f, false).GetComponent<Rigidbody>();
  rb.AddForce({500.0f, 0.0f, 0.0f});
  rb.AddForce({500.0f, 0.0f, 0.0f});
  w.driver.Step();
  // Both forces count: (500 + 500) / 5 * 0.02 = 4. If the second replaced the first, the speed
  // would be 2.
  EXPECT_NEAR(rb.velocity().x, 4.0f, 1e-4f);
}

TEST(Physics, DragScalesVelocityEachStep) {
  World w;
  Rigidbody& rb = *w.Ball({0.0f, 10.0f, 0.0f}, 0.2f, false).GetComponent<Rigidbody>();
  rb.drag = 1.0f;
  rb.SetVelocity({10.0f, 0.0f, 0.0f});
  w.driver.Step();
  // Each step divides the speed by 1 + drag * step, so 10 becomes 10 / 1.02, about 9.804.
  // Multiplying by 1 - 0.02 would give 9.8, which the tolerance rejects.
  EXPECT_NEAR(rb.velocity().x, 10.0f / (1.0f + 1.0f * kStep), 1e-4f);
  w.driver.Step(49);
  // One step was run above, so 49 more make 50 divisions: 10 / 1.02^50 is about 3.715.
  EXPECT_NEAR(rb.velocity().x, 10.0f * std::pow(1.0f / (1.0f + kStep), 50.0f), 1e-3f);
}

TEST(Physics, KinematicBodyKeepsPlacedPoseAndStillCollides) {
  World w;
  GameObject& block = w.Box("Block", {1.0f, 2.0f, 3.0f}, {2.0f, 0.5f, 2.0f}, false);
  Rigidbody& krb = block.AddComponent<Rigidbody>();
  krb.SetKinematic(true);
  // The forces and the velocity are given after the body became kinematic, and none may have an
  // effect: the pose stays where it was placed and the velocity reads zero.
  krb.AddForce({0.0f, 1000.0f, 0.0f});
  krb.AddForce({0.0f, 10.0f, 0.0f}, ForceMode::VelocityChange);
  krb.SetVelocity({5.0f, 0.0f, 0.0f});
  GameObject& ball = w.Ball({1.0f, 3.0f, 3.0f});

  w.driver.Step(10);
  EXPECT_EQ(block.transform().position(), Vec3(1.0f, 2.0f, 3.0f));
  EXPECT_EQ(krb.velocity(), Vec3(0.0f));
  // Moving the transform is how a kinematic body is moved. Lowering the block by 0.5 puts its top
  // at 1.5 + 0.25 = 1.75, and the ball must follow it down.
  block.transform().SetPosition({1.0f, 1.5f, 3.0f});
  w.driver.Step(100);
  EXPECT_EQ(block.transform().position(), Vec3(1.0f, 1.5f, 3.0f));
  // The ball fell onto the block and rests on its top face (y = 1.75).
  EXPECT_NEAR(ball.transform().position().y, 1.75f + 0.2f, 0.02f);
}

TEST(Physics, GameMovedDynamicBodyKeepsItsVelocity) {
  World w;
  GameObject& ball = w.Ball({5.0f, 5.0f, 5.0f}, 0.2f, false);
  Rigidbody& rb = *ball.GetComponent<Rigidbody>();
  rb.SetVelocity({3.0f, 0.0f, 0.0f});
  for (int i = 0; i < 5; ++i) {
    // Carried at a player's feet: placed every frame while still simulated.
    ball.transform().SetPosition({0.0f, 1.0f, 0.0f});
    w.driver.Step();
    // Each step starts from the placed position and adds 3 * 0.02 = 0.06, so the offset is the
    // same every round. Neither the placing nor its repetition may change the velocity.
    EXPECT_NEAR(ball.transform().position().x, 3.0f * kStep, 1e-5f);
    EXPECT_NEAR(rb.velocity().x, 3.0f, 1e-5f);
  }
}

TEST(Physics, TriggerEnterStayExitForABallRollingThrough) {
  World w;
  w.Ground();
  std::vector<std::string> log;
  GameObject& goal = w.Box("Goal", {0.0f, 0.5f, 0.0f}, {1.0f, 1.0f, 1.0f}, true);  // rests on the ground
  goal.AddComponent<EventLog>(&log);
  // A second trigger overlapping the first: triggers never report each other.
  w.Box("Area", {0.5f, 0.5f, 0.0f}, {1.0f, 1.0f, 1.0f}, true).AddComponent<EventLog>(&log);
  // The ball flies level at 0.1 m per step, with gravity off and its lowest point at 0.3, so it
  // meets the two boxes and never the ground.
  GameObject& ball = w.Ball({-2.0f, 0.5f, 0.0f}, 0.2f, false);
  ball.AddComponent<EventLog>(&log);
  ball.GetComponent<Rigidbody>()->SetVelocity({5.0f, 0.0f, 0.0f});

  w.driver.Step(60);  // 6 m: through both boxes and out

  const auto goalLog = Filter(log, "Goal ");
  // Entry, exit and at least two stays are needed before the first and last lines can be told
  // apart from the run between them.
  ASSERT_GE(goalLog.size(), 4u);
  const std::string first = goalLog.front();
  EXPECT_EQ(first.substr(0, first.find(" @")), "Goal enter Ball");
  const int enterStep = std::stoi(first.substr(first.find('@') + 1));
  for (std::size_t i = 1; i + 1 < goalLog.size(); ++i)
    EXPECT_EQ(goalLog[i], "Goal stay Ball @" + std::to_string(enterStep + static_cast<int>(i) - 1));
  // Of n lines n - 2 are stays, the first at the enter step, so the last one falls at enterStep +
  // n - 3. The exit must come in the very next step.
  const int lastStay = enterStep + static_cast<int>(goalLog.size()) - 3;
  EXPECT_EQ(goalLog.back(), "Goal exit Ball @" + std::to_string(lastStay + 1));
  // Overlap while the centre is within 0.7 of the box centre: 1.4 m at 0.1 m per step.
  EXPECT_NEAR(static_cast<double>(goalLog.size() - 2), 14.0, 1.0);

  // The ball hears the same reports about the box, in the same steps.
  std::vector<std::string> ballAboutGoal;
  for (const auto& l : Filter(log, "Ball "))
    if (l.find(" Goal @") != std::string::npos) ballAboutGoal.push_back(l);
  ASSERT_EQ(ballAboutGoal.size(), goalLog.size());
  for (std::size_t i = 0; i < goalLog.size(); ++i) {
    // Turns the box's line into the ball's: "Goal stay Ball @20" first becomes "Ball stay Ball
    // @20", then "Ball stay Goal @20". The leading space in the second search keeps it from
    // matching the name at the start.
    std::string mirrored = goalLog[i];
    mirrored.replace(0, 4, "Ball");
    mirrored.replace(mirrored.find(" Ball @"), 7, " Goal @");
    EXPECT_EQ(ballAboutGoal[i], mirrored);
  }

  for (const auto& l : log) {
    // The goal box rests on the ground and overlaps the other trigger throughout, yet neither
    // pairing may produce a line.
    EXPECT_EQ(l.find("Ground"), std::string::npos) << l;
    EXPECT_FALSE(l.rfind("Goal", 0) == 0 && l.find(" Area ") != std::string::npos) << l;
  }
  EXPECT_FALSE(Filter(log, "Area enter Ball").empty());
}

TEST(Physics, TriggerExitComesAtOnceWhenAColliderGoesAway) {
  enum class How { DisableTrigger, HideBall, DestroyBall };
  for (How how : {How::DisableTrigger, How::HideBall, How::DestroyBall}) {
    World w;
    std::vector<std::string> log;
    GameObject& box = w.Box("Box", {0.0f, 0.0f, 0.0f}, {2.0f, 2.0f, 2.0f}, true);
    box.AddComponent<EventLog>(&log);
    GameObject& ball = w.Ball({0.0f, 0.0f, 0.0f}, 0.2f, false);
    ball.AddComponent<EventLog>(&log);
    w.driver.Step(3);
    // The overlap exists from the first step, so three steps give three stays and the count stands
    // at 3 when the collider goes away.
    ASSERT_EQ(Filter(log, "Box stay Ball").size(), 3u);
    log.clear();

    switch (how) {
      case How::DisableTrigger:
        box.GetComponent<BoxCollider>()->SetEnabled(false);
        // Delivered at removal, to the box's own components as well.
        EXPECT_EQ(log, (std::vector<std::string>{"Box exit Ball @3", "Ball exit Box @3"}));
        break;
      case How::HideBall:
        // Hiding the ball ends the overlap at once, but the ball is inactive by then, so its own
        // log gets no line.
        ball.SetActive(false);
        EXPECT_EQ(log, (std::vector<std::string>{"Box exit Ball @3"}));
        break;
      case How::DestroyBall:
        w.rt().Destroy(ball);
        // Destroy only marks the ball. Its collider still takes part in step 4, and the exit
        // follows when the object goes at the end of that frame.
        EXPECT_TRUE(log.empty());
        w.driver.Step();  // destroyed at the end of the frame
        // An object marked for destruction is no longer active: only the box hears.
        EXPECT_EQ(log, (std::vector<std::string>{"Box stay Ball @4", "Box exit Ball @4"}));
        break;
    }
    log.clear();
    // The exit is given once: the steps that follow must stay silent in all three cases.
    w.driver.Step(3);
    EXPECT_TRUE(log.empty()) << log.front();

    if (how == How::DisableTrigger) {
      // Enabling the trigger again over a ball that never moved counts as a new enter. Three steps
      // before the change and three after it make this step 7.
      box.GetComponent<BoxCollider>()->SetEnabled(true);
      w.driver.Step();
      EXPECT_EQ(Filter(log, "Box ")[0], "Box enter Ball @7");
    }
  }
}

// Ends the overlap from inside the enter handler in the ways the match does.
class DisruptOnEnter : public Component {
 public:
  explicit DisruptOnEnter(std::vector<std::string>* log) : log_(log) {}
  void OnTriggerEnter(Collider& other) override {
    // The line is written before anything is changed, so the enter stands first in the log
    // whenever the exit arrives.
    log_->push_back("enter " + other.gameObject().name);
    other.attachedRigidbody()->SetKinematic(true);
    other.SetEnabled(false);
    runtime().Destroy(gameObject());
  }
  void OnTriggerStay(Collider& other) override { log_->push_back("stay " + other.gameObject().name); }
  void OnTriggerExit(Collider& other) override { log_->push_back("exit " + other.gameObject().name); }

 private:
  std::vector<std::string>* log_;
};

TEST(Physics, HandlersMayRemoveCollidersDuringReports) {
  World w;
  std::vector<std::string> log;
  std::vector<std::string> other;
  GameObject& dive = w.Box("Dive", {0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, true);
  dive.AddComponent<DisruptOnEnter>(&log);
  // The object destroys itself during the run, so its id is kept and looked up afterwards; the
  // reference could no longer be used by then.
  const auto diveId = dive.id();
  // This trigger has the same place and size as the first, so the ball overlaps both in the same
  // step and its enter is still due when the first handler disables the ball's collider.
  w.Box("Line", {0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, true).AddComponent<EventLog>(&other);
  GameObject& ball = w.Ball({0.0f, 0.0f, 0.0f}, 0.2f, false);
  w.driver.Step(5);
  // The ball's collider went away in the enter handler: exit, no stay. The line
  // volume, whose enter had not been delivered yet, hears nothing.
  EXPECT_EQ(log, (std::vector<std::string>{"enter Ball", "exit Ball"}));
  EXPECT_TRUE(other.empty()) << other.front();
  EXPECT_TRUE(ball.GetComponent<Rigidbody>()->isKinematic());
  EXPECT_EQ(w.rt().FindObjectById(diveId), nullptr);
}

TEST(Physics, ContactStayEveryStepAgainstAKinematicCapsule) {
  World w;
  std::vector<std::string> log;
  GameObject& keeper = w.scene.CreateObject("Keeper", "GoalKeeper");
  CapsuleCollider& cap = keeper.AddComponent<CapsuleCollider>();
  cap.radius = 0.3f;
  cap.height = 2.0f;
  keeper.AddComponent<Rigidbody>().SetKinematic(true);
  keeper.AddComponent<EventLog>(&log);
  // The surfaces are 0.6 - 0.3 - 0.2 = 0.1 apart at the start, and the push of 50 on a mass of 5
  // closes that well within the first 30 steps.
  GameObject& ball = w.Ball({0.6f, 0.0f, 0.0f}, 0.2f, false);
  ball.AddComponent<Pusher>(Vec3(-50.0f, 0.0f, 0.0f));
  EventLog& ballLog = ball.AddComponent<EventLog>(&log);

  w.driver.Step(30);  // the ball comes to lean on the capsule
  log.clear();
  w.driver.Step(20);
  const auto keeperSide = Filter(log, "Keeper contact Ball");
  const auto ballSide = Filter(log, "Ball contact Keeper");
  ASSERT_EQ(keeperSide.size(), 20u);
  ASSERT_EQ(ballSide.size(), 20u);
  // Step 31 is the first after the log was cleared. A contact dropped for even one step would
  // shift the numbers and fail here.
  for (int i = 0; i < 20; ++i) EXPECT_EQ(keeperSide[i], "Keeper contact Ball @" + std::to_string(31 + i));
  // Capsule radius 0.3 plus ball radius 0.2 puts the leaning ball's centre at 0.5, and the contact
  // point on the capsule's surface at 0.3.
  EXPECT_NEAR(ball.transform().position().x, 0.5f, 0.01f);
  EXPECT_EQ(ballLog.last.gameObject, &keeper);
  EXPECT_EQ(ballLog.last.rigidbody, keeper.GetComponent<Rigidbody>());
  EXPECT_NEAR(ballLog.last.normal.x, 1.0f, 1e-3f);  // from the capsule towards the ball
  EXPECT_NEAR(ballLog.last.point.x, 0.3f, 0.01f);

  cap.SetEnabled(false);
  log.clear();
  w.driver.Step(10);
  EXPECT_TRUE(log.empty());
  // The pusher is still at work, so the ball moves into the space the capsule held.
  EXPECT_LT(ball.transform().position().x, 0.45f);  // nothing stops the ball now
}

TEST(Physics, CapsuleAxisSwitchChangesWhatItTouches) {
  World w;
  std::vector<std::string> log;
  GameObject& keeper = w.scene.CreateObject("Keeper", "GoalKeeper");
  CapsuleCollider& cap = keeper.AddComponent<CapsuleCollider>();
  cap.radius = 0.3f;
  cap.height = 2.0f;
  keeper.AddComponent<EventLog>(&log);
  // Clear of the upright capsule (x up to 0.3), inside the lying one (x up to 1).
  GameObject& ball = w.Ball({0.8f, 0.0f, 0.0f}, 0.2f, false);

  w.driver.Step(5);
  EXPECT_TRUE(log.empty());
  // The height of 2 includes the round ends, so the half extent along the axis is 1 and across it
  // the radius.
  EXPECT_EQ(cap.bounds().extents, Vec3(0.3f, 1.0f, 0.3f));

  // Axis 0 is x. The bounds must show the change at once, before any step has run.
  cap.SetDirection(0);
  EXPECT_EQ(cap.bounds().extents, Vec3(1.0f, 0.3f, 0.3f));
  w.driver.Step();
  EXPECT_EQ(Filter(log, "Keeper contact Ball").size(), 1u);
  w.driver.Step(30);
  // Freed at the round end, the ball's centre should come to about 1 + 0.2 = 1.2; the limit leaves
  // a little room for overlap.
  EXPECT_GT(ball.transform().position().x, 1.15f);  // pushed out along the lying capsule
}

TEST(Physics, TimeScaleZeroRunsNoStep) {
  World w;
  std::vector<std::string> log;
  w.Ground();
  GameObject& ball = w.Ball({0.0f, 0.2f, 0.0f});
  ball.AddComponent<EventLog>(&log);
  w.driver.Step(5);
  const Vec3 before = ball.transform().position();
  const auto steps = w.rt().physics().stepCount();
  log.clear();
  w.rt().SetTimeScale(0.0f);
  // The velocity is given while time stands still. It must not move the ball yet, but it has to be
  // kept, since the first step after time resumes is expected to lift the ball.
  ball.GetComponent<Rigidbody>()->SetVelocity({0.0f, 5.0f, 0.0f});
  w.driver.Step(20);
  EXPECT_EQ(w.rt().physics().stepCount(), steps);
  EXPECT_EQ(ball.transform().position(), before);
  EXPECT_TRUE(log.empty());
  w.rt().SetTimeScale(1.0f);
  w.driver.Step();
  EXPECT_EQ(w.rt().physics().stepCount(), steps + 1);
  EXPECT_GT(ball.transform().position().y, before.y);
}

TEST(Physics, ColliderMovedByItsTransformEntersAndLeavesATrigger) {
  // The same walk is made with a bare collider and with a kinematic body, and both must bring the
  // same reports in the same steps.
  for (bool kinematicBody : {false, true}) {
    World w;
    std::vector<std::string> log;
    w.Box("Area", {0.0f, 1.0f, 0.0f}, {4.0f, 2.0f, 4.0f}, true).AddComponent<EventLog>(&log);
    GameObject& keeper = w.scene.CreateObject("Keeper", "GoalKeeper");
    keeper.transform().SetPosition({1.0f, 1.0f, 0.0f});
    keeper.AddComponent<CapsuleCollider>().radius = 0.3f;
    if (kinematicBody) keeper.AddComponent<Rigidbody>().SetKinematic(true);
    w.driver.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"Area enter Keeper @1", "Area stay Keeper @1"}));
    log.clear();
    // The area ends at x = 2 and the capsule's radius is 0.3: at 2.2 its near side is at 1.9 and
    // still inside, at 2.4 it is at 2.1 and out.
    keeper.transform().SetPosition({2.2f, 1.0f, 0.0f});  // still touching the edge at x = 2
    w.driver.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"Area stay Keeper @2"}));
    log.clear();
    keeper.transform().SetPosition({2.4f, 1.0f, 0.0f});  // walked out of the area
    w.driver.Step(2);
    EXPECT_EQ(log, (std::vector<std::string>{"Area exit Keeper @3"}));
  }
}

TEST(Physics, ColliderFollowsEveryWayItsWorldPoseChanges) {
  // The collider sits on a child object; each case moves it into the trigger
  // and out again through a different part of the transform chain.
  struct Rig {
    // The parent starts at (0, 1, 0), so the child's local offset of 5 puts it at x = 5, while the
    // area reaches only from -1 to 1.
    Transform& parent;
    Transform& child;  // 5 units to the parent's right, outside the area
    Transform& other;
  };
  struct Case {
    const char* how;
    // Runs before the first step to bring the objects into a pose that is still outside; move then
    // takes the collider in with true and out again with false.
    void (*start)(Rig&);
    void (*move)(Rig&, bool in);
  };
  const Case cases[] = {
      {"child SetPosition", [](Rig&) {},
       [](Rig& r, bool in) { r.child.SetPosition({in ? 0.0f : 5.0f, 1.0f, 0.0f}); }},
      {"child SetLocalPosition", [](Rig&) {},
       [](Rig& r, bool in) { r.child.SetLocalPosition({in ? 0.0f : 5.0f, 0.0f, 0.0f}); }},
      {"child Translate", [](Rig&) {}, [](Rig& r, bool in) { r.child.Translate({in ? -5.0f : 5.0f, 0.0f, 0.0f}); }},
      {"parent moved", [](Rig&) {},
       [](Rig& r, bool in) { r.parent.SetPosition({in ? -5.0f : 0.0f, 1.0f, 0.0f}); }},
      {"parent turned",
       [](Rig& r) {
         // With the parent at x = -5 and turned by 90 degrees, the child's offset of 5 points
         // along z and misses the area. Turned back to 0, the same offset ends at x = 0, inside.
         r.parent.SetPosition({-5.0f, 1.0f, 0.0f});
         r.parent.RotateYaw(90.0f);
       },
       [](Rig& r, bool in) { r.parent.SetRotation(EulerDegrees({0.0f, in ? 0.0f : 90.0f, 0.0f})); }},
      {"parent scaled", [](Rig&) {}, [](Rig& r, bool in) { r.parent.SetLocalScale(Vec3(in ? 0.1f : 1.0f)); }},
      {"another parent",
       [](Rig& r) {
         // The second parent stands 5 to the left, so the same local offset leads to x = 0 under
         // it and to x = 5 under the first. Changing the parent alone moves the collider.
         r.other.SetPosition({-5.0f, 1.0f, 0.0f});
         r.child.SetLocalPosition({5.0f, 0.0f, 0.0f});  // the child is the last to change
       },
       [](Rig& r, bool in) { r.child.SetParent(in ? &r.other : &r.parent, false); }},
  };
  for (const Case& c : cases) {
    World w;
    std::vector<std::string> log;
    w.Box("Area", {0.0f, 1.0f, 0.0f}, {2.0f, 2.0f, 2.0f}, true).AddComponent<EventLog>(&log);
    GameObject& parent = w.scene.CreateObject("Parent");
    GameObject& other = w.scene.CreateObject("Other");
    parent.transform().SetPosition({0.0f, 1.0f, 0.0f});
    GameObject& child = w.scene.CreateObject("Thing", "Untagged", &parent.transform());
    child.transform().SetLocalPosition({5.0f, 0.0f, 0.0f});
    child.AddComponent<SphereCollider>().radius = 0.3f;
    // A kinematic body is not moved by the simulation, so the transform changes in each case are
    // the only cause of the reports.
    child.AddComponent<Rigidbody>().SetKinematic(true);
    Rig rig{parent.transform(), child.transform(), other.transform()};
    c.start(rig);
    w.driver.Step(2);
    EXPECT_TRUE(log.empty()) << c.how << ": starts outside";
    c.move(rig, true);
    w.driver.Step();
    // Two steps ran outside, so the enter belongs to step 3. The exit at step 4 must then stand
    // alone, with no stay left over from the old pose.
    EXPECT_EQ(Filter(log, "Area enter"), (std::vector<std::string>{"Area enter Thing @3"})) << c.how;
    log.clear();
    c.move(rig, false);
    w.driver.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"Area exit Thing @4"})) << c.how;
  }
}

TEST(Physics, TriggersTestShapesNotBoundingBoxes) {
  // Near a box corner the bounding boxes meet long before the shapes do.
  struct Case {
    const char* what;
    bool capsule;
    float gap;  // corner clearance along the diagonal
  };
  const Case cases[] = {{"sphere clear", false, 0.03f}, {"sphere touching", false, -0.03f},
                        {"capsule clear", true, 0.03f}, {"capsule touching", true, -0.03f}};
  for (const Case& c : cases) {
    World w;
    std::vector<std::string> log;
    w.Box("Line", {0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, true).AddComponent<EventLog>(&log);
    GameObject& o = w.scene.CreateObject("Thing");
    const float r = 0.2f;
    // For the clear case (0.2 + 0.03) / 1.414 is about 0.163, so the centre sits at 0.663 on both
    // axes. The sphere's bounding box then starts at 0.463, inside the box's 0.5, though the
    // shapes are 0.03 apart.
    const float d = (r + c.gap) / std::sqrt(2.0f);  // centre offset from the corner edge, in x and y
    o.transform().SetPosition({0.5f + d, 0.5f + d, 0.0f});
    if (c.capsule) {
      CapsuleCollider& cap = o.AddComponent<CapsuleCollider>();
      cap.radius = r;
      // Axis 2 is z, the direction of the corner edge, so the capsule's side faces the edge and
      // the same clearance holds as for the sphere.
      cap.SetDirection(2);  // lying along the corner edge
    } else {
      o.AddComponent<SphereCollider>().radius = r;
    }
    w.driver.Step(2);
    EXPECT_EQ(log.empty(), c.gap > 0.0f) << c.what;
  }
}

TEST(Physics, FastBallDoesNotPassThroughAThinPost) {
  World w;
  w.Box("Post", {1.0f, 0.0f, 0.0f}, {0.1f, 2.0f, 2.0f}, false);
  GameObject& ball = w.Ball({0.0f, 0.0f, 0.0f}, 0.11f, false);
  ball.GetComponent<SphereCollider>()->bounciness = 0.5f;
  Rigidbody& rb = *ball.GetComponent<Rigidbody>();
  // Post and ball together measure 0.1 + 2 * 0.11 = 0.32 along x, so testing only the positions at
  // the end of each step could miss the post altogether.
  rb.SetVelocity({30.0f, 0.0f, 0.0f});  // 0.6 per step, more than post and ball together
  w.driver.Step(10);
  EXPECT_LT(ball.transform().position().x, 1.0f);
  // A bounciness of 0.5 would turn 30 into about -15; the loose limit asks for a real rebound, not
  // an exact speed.
  EXPECT_LT(rb.velocity().x, -5.0f);  // rebounded
}

// The swept test of a fast ball reaches every solid in its path, whatever its
// size and however long it has stood still: the ground plane, whose bounds
// are set only once, and a post put there well before the ball comes.
TEST(Physics, FastBallIsStoppedAtTheSurfaceItMeets) {
  struct Case {
    const char* what;
    bool ground;  // else a post in the ball's path along x
    Vec3 velocity;
  };
  const Case cases[] = {
      {"straight down at the ground", true, {0.0f, -40.0f, 0.0f}},
      {"slanting down at the ground", true, {25.0f, -40.0f, 10.0f}},
      {"at a post that stood still for a while", false, {40.0f, 0.0f, 0.0f}},
  };
  for (const Case& c : cases) {
    World w;
    if (c.ground)
      w.Ground();
    else
      w.Box("Post", {3.0f, 0.0f, 0.0f}, {0.1f, 2.0f, 2.0f}, false);
    GameObject& ball = w.Ball(c.ground ? Vec3(6.0f, 2.0f, -4.0f) : Vec3(0.0f), 0.11f, false);
    // The solids stand still for 30 steps before the shot, so the test also covers colliders whose
    // pose has not changed for a long time.
    w.driver.Step(30);  // everything at rest first
    ball.GetComponent<SphereCollider>()->bounciness = 0.5f;
    Rigidbody& rb = *ball.GetComponent<Rigidbody>();
    rb.SetVelocity(c.velocity);
    // For the ground this is the height of the centre, for the post the distance to its near face
    // at 3 - 0.05 = 2.95. Taking the least over all steps also catches a ball that passes the
    // surface for one step and is pushed back.
    float deepest = 1e9f;  // least distance of the centre before the surface
    for (int i = 0; i < 20; ++i) {
      w.driver.Step(1);
      const Vec3 p = ball.transform().position();
      deepest = std::min(deepest, c.ground ? p.y : 2.95f - p.x);
    }
    EXPECT_GT(deepest, 0.0f) << c.what;
    if (c.ground)
      EXPECT_GT(rb.velocity().y, 0.0f) << c.what;  // rebounded
    else
      EXPECT_LT(rb.velocity().x, 0.0f) << c.what;
  }
}

// Moves a capsule along a fixed path (players running about).
class Wander : public Component {
 public:
  explicit Wander(float phase) : phase_(phase) {}
  void Update() override {
    // The pose depends only on the runtime's time and the phase, so two runs with the same ticks
    // move the players along exactly the same paths.
    const float t = static_cast<float>(runtime().time().time);
    transform().SetPosition({std::sin(t + phase_) * 2.0f, 1.0f, std::cos(t * 0.7f + phase_) * 2.0f});
    transform().SetEulerAngles({0.0f, t * 40.0f, 0.0f});
  }

 private:
  float phase_;
};

// Plays a small scene of ground, posts, a goal trigger, six moving capsules and a kicked ball, and
// returns the ball's state after every frame. The count handed back is the number of all report
// lines, triggers as well as contacts.
std::vector<float> RunMatchLikeScene(int* contacts) {
  World w;
  std::vector<std::string> log;
  w.Ground();
  for (float x : {-3.0f, 3.0f}) w.Box("Post", {x, 1.0f, 4.0f}, {0.2f, 2.0f, 0.2f}, false);
  w.Box("Goal", {0.0f, 1.0f, 4.5f}, {6.0f, 2.0f, 1.0f}, true).AddComponent<EventLog>(&log);
  for (int i = 0; i < 6; ++i) {
    GameObject& p = w.scene.CreateObject("Player");
    p.AddComponent<CapsuleCollider>().radius = 0.4f;
    p.AddComponent<Rigidbody>().SetKinematic(true);
    p.AddComponent<Wander>(static_cast<float>(i));
    p.AddComponent<EventLog>(&log);
  }
  GameObject& ball = w.Ball({0.0f, 1.0f, 0.0f});
  ball.GetComponent<SphereCollider>()->bounciness = 0.5f;
  Rigidbody& rb = *ball.GetComponent<Rigidbody>();
  rb.drag = 0.3f;
  rb.SetVelocity({3.0f, 4.0f, 9.0f});
  rb.SetAngularVelocity({1.0f, 2.0f, 0.5f});
  std::vector<float> trace;
  HeadlessDriver& d = w.driver;
  for (int i = 0; i < 400; ++i) {
    // A frame of 1/60 s is shorter than the 0.02 s physics step, so some frames run no step and
    // leftover time is carried on. This goes past the driver's own one-step frames on purpose.
    d.runtime().Tick(1.0f / 60.0f);
    // The ball is kicked after frames 0, 90, 180, 270 and 360, so that it keeps meeting things and
    // does not just come to rest.
    if (i % 90 == 0) rb.AddForce({-2000.0f, 1000.0f, -3000.0f});
    const Vec3 p = ball.transform().position();
    const Quat q = ball.transform().rotation();
    const Vec3 v = rb.velocity();
    // Ten numbers per frame: position, rotation and velocity, 4,000 in all over 400 frames.
    trace.insert(trace.end(), {p.x, p.y, p.z, q.w, q.x, q.y, q.z, v.x, v.y, v.z});
  }
  *contacts = static_cast<int>(log.size());
  return trace;
}

TEST(Physics, SameRunTwiceIsBitIdentical) {
  int contactsA = 0, contactsB = 0;
  const auto a = RunMatchLikeScene(&contactsA);
  const auto b = RunMatchLikeScene(&contactsB);
  // Two runs in which nothing touched would match too easily, so at least one report is required.
  EXPECT_GT(contactsA, 0);  // the run exercises contacts and triggers
  EXPECT_EQ(contactsA, contactsB);
  // The sizes are compared first because the byte comparison reads a.size() floats from both
  // buffers.
  ASSERT_EQ(a.size(), b.size());
  // Comparing bytes is stricter than comparing values: it tells 0.0 from -0.0, and no tolerance
  // hides a difference in the last bit.
  EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(float)), 0);
}

TEST(Physics, OverlapPoint2DFindsTheFirstEnabledBox) {
  World w;
  auto make = [&](const char* name, Vec2 at, Vec2 size) -> BoxCollider2D& {
    GameObject& o = w.scene.CreateObject(name);
    o.transform().SetPosition({at.x, at.y, 0.0f});
    BoxCollider2D& b = o.AddComponent<BoxCollider2D>();
    b.size = size;
    return b;
  };
  // This box and the next cover every point queried below and were made before the others, so a
  // query that ignored an inactive object or a disabled collider would return one of them.
  BoxCollider2D& hidden = make("Hidden", {0.0f, 0.0f}, {10.0f, 10.0f});
  hidden.gameObject().SetActive(false);
  BoxCollider2D& off = make("Off", {0.0f, 0.0f}, {10.0f, 10.0f});
  off.SetEnabled(false);
  BoxCollider2D& left = make("Left", {-2.0f, 0.0f}, {2.0f, 2.0f});
  BoxCollider2D& wide = make("Wide", {0.0f, 0.0f}, {6.0f, 2.0f});
  PhysicsWorld& phys = w.rt().physics();
  // The point lies in both Left, from -3 to -1, and Wide, from -3 to 3; the one made first wins.
  // At x = 2.5 only Wide is left.
  EXPECT_EQ(phys.OverlapPoint2D({-2.5f, 0.5f}), &left);
  EXPECT_EQ(phys.OverlapPoint2D({2.5f, 0.5f}), &wide);
  EXPECT_EQ(phys.OverlapPoint2D({0.0f, 3.0f}), nullptr);
  // Once enabled, the big box comes before Left again: the order is that of creation, not of
  // enabling.
  off.SetEnabled(true);
  EXPECT_EQ(phys.OverlapPoint2D({-2.5f, 0.5f}), &off);
}

}  // namespace
}  // namespace kb
