// Transforms: local frames, yaw sign, look-at, Euler angles; and the random source.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "platform/driver.hpp"

namespace kb {
namespace {

void ExpectVec(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

struct TransformFixture : ::testing::Test {
  HeadlessDriver d;
  Scene* s = nullptr;
  void SetUp() override { s = &d.runtime().CreateScene("S"); }
};

TEST_F(TransformFixture, PositiveYawTurnsForwardTowardsRight) {
  Transform& t = s->CreateObject("p").transform();
  t.RotateYaw(90.0f);
  ExpectVec(t.forward(), {1, 0, 0});
  ExpectVec(t.right(), {0, 0, -1});
  ExpectVec(t.up(), {0, 1, 0});
}

TEST_F(TransformFixture, LocalFrameOfARotatedScaledObject) {
  Transform& t = s->CreateObject("p").transform();
  t.SetPosition({10, 0, 5});
  t.RotateYaw(90.0f);
  // A point 3 units along the world +x from the object is 3 units in front of it.
  ExpectVec(t.InverseTransformPoint({13, 0, 5}), {0, 0, 3});
  // One unit to world -z is to its right.
  ExpectVec(t.InverseTransformPoint({10, 0, 4}), {1, 0, 0});
  t.SetLocalScale(Vec3(2.0f));
  ExpectVec(t.InverseTransformPoint({13, 0, 5}), {0, 0, 1.5f});
  ExpectVec(t.TransformPoint({0, 0, 1.5f}), {13, 0, 5});
}

TEST_F(TransformFixture, ChildFollowsParent) {
  Transform& parent = s->CreateObject("parent").transform();
  Transform& child = s->CreateObject("child", "Untagged", &parent).transform();
  child.SetLocalPosition({0, 1, 2});
  parent.SetPosition({5, 0, 0});
  parent.RotateYaw(180.0f);
  ExpectVec(child.position(), {5, 1, -2});
  ExpectVec(child.forward(), {0, 0, -1});
}

TEST_F(TransformFixture, LookAtKeepsWorldUpAndIgnoresItsOwnPosition) {
  Transform& t = s->CreateObject("p").transform();
  t.LookAt(Vec3{0, 0, -10});
  ExpectVec(t.forward(), {0, 0, -1});
  ExpectVec(t.up(), {0, 1, 0});
  const Quat before = t.rotation();
  t.LookAt(t.position());
  EXPECT_FLOAT_EQ(glm::dot(before, t.rotation()), 1.0f) << "looking at itself changes nothing";
  EXPECT_FALSE(std::isnan(t.forward().x));
  t.LookAt(Vec3{0, 10, 0});  // straight up: still a valid rotation
  ExpectVec(t.forward(), {0, 1, 0});
  EXPECT_FALSE(std::isnan(t.right().x));
}

TEST_F(TransformFixture, EulerRoundTrip) {
  const Vec3 cases[] = {{0, 0, 0}, {10, 20, 30}, {-45, 270, 5}, {80, 359, 180}, {0, 90, 0}};
  for (const Vec3& e : cases) {
    const Quat q = EulerDegrees(e);
    const Quat back = EulerDegrees(ToEulerDegrees(q));
    EXPECT_NEAR(std::abs(glm::dot(q, back)), 1.0f, 1e-5f) << e.x << "," << e.y << "," << e.z;
  }
  // The order is yaw, then pitch, then roll: pitch tips the turned forward down.
  const Quat q = EulerDegrees({90, 90, 0});
  ExpectVec(q * kForward, {0, -1, 0});
  ExpectVec(q * kUp, {1, 0, 0});
}

TEST(RandomSource, RangesHitBothInclusiveEndsAndExcludeTheUpperInt) {
  Random r(42);
  std::set<int> seen;
  bool sawMin = false, sawMax = false;
  for (int i = 0; i < 200000; ++i) {
    const int v = r.Range(1, 4);
    ASSERT_GE(v, 1);
    ASSERT_LT(v, 4);
    seen.insert(v);
    const float f = r.Range(2.0f, 5.0f);
    ASSERT_GE(f, 2.0f);
    ASSERT_LE(f, 5.0f);
  }
  EXPECT_EQ(seen, (std::set<int>{1, 2, 3}));
  // Both float ends are reachable: Value() draws from 2^24 + 1 steps.
  Random r2(7);
  for (int i = 0; i < 60000000 && !(sawMin && sawMax); ++i) {
    const float v = r2.Value();
    sawMin |= v == 0.0f;
    sawMax |= v == 1.0f;
  }
  EXPECT_TRUE(sawMin);
  EXPECT_TRUE(sawMax);
  EXPECT_EQ(r.Range(5, 5), 5) << "an empty range gives its lower end";
}

TEST(RandomSource, SameSeedSameSequence) {
  Random a(9), b(9), c(10);
  bool differs = false;
  for (int i = 0; i < 100; ++i) {
    const auto x = a.NextU32();
    EXPECT_EQ(x, b.NextU32());
    differs |= x != c.NextU32();
  }
  EXPECT_TRUE(differs);
}

}  // namespace
}  // namespace kb
