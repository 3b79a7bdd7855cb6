// The runtime's misuse checks: each mistake stops the program with a message
// that names it. The checks exist in debug and sanitizer builds only, and so
// do these tests (the sanitizer build of CI runs them).
#include <gtest/gtest.h>

#include "platform/driver.hpp"
#include "platform/misuse.hpp"
#include "platform/physics.hpp"
#include "platform/ui.hpp"

namespace kb {
namespace {

#if KB_MISUSE_CHECKS

// Runs the runtime's own loop from inside a frame.
class TicksTheRuntime : public Component {
 public:
  void Update() override { runtime().Tick(0.02f); }
};

// Loads a scene at once from inside a frame.
class LoadsNow : public Component {
 public:
  void Update() override { runtime().LoadSceneNow("Other"); }
};

TEST(MisuseDeathTest, EachMistakeIsNamed) {
  ::testing::FLAGS_gtest_death_test_style = "threadsafe";
  struct Case {
    const char* what;
    void (*mistake)(HeadlessDriver&, Scene&);
    const char* message;
  };
  const Case cases[] = {
      {"a second body", [](HeadlessDriver&, Scene& s) {
         GameObject& ball = s.CreateObject("Ball");
         ball.AddComponent<Rigidbody>();
         ball.AddComponent<Rigidbody>();
       },
       "misuse: AddComponent<kb::Rigidbody> twice on \"Ball\": an object takes one"},
      {"a second layout rectangle", [](HeadlessDriver&, Scene& s) {
         GameObject& panel = s.CreateObject("Panel");
         panel.AddComponent<UiRect>();
         panel.AddComponent<UiRect>();
       },
       "misuse: AddComponent<kb::UiRect> twice on \"Panel\""},
      {"a component on a destroyed object", [](HeadlessDriver& d, Scene& s) {
         GameObject& gone = s.CreateObject("Gone");
         d.runtime().Destroy(gone);
         gone.AddComponent<Rigidbody>();
       },
       "misuse: AddComponent<kb::Rigidbody> on \"Gone\", which has been destroyed"},
      {"another runtime's object", [](HeadlessDriver&, Scene& s) {
         HeadlessDriver other;
         other.runtime().Destroy(s.CreateObject("Elsewhere"));
       },
       "misuse: Destroy\\(\"Elsewhere\"\\) on a runtime the object does not belong to"},
      {"the loop run from a frame", [](HeadlessDriver& d, Scene& s) {
         s.CreateObject("Looper").AddComponent<TicksTheRuntime>();
         d.Step();
       },
       "misuse: Tick called from inside a frame"},
      {"a scene built at once from a frame", [](HeadlessDriver& d, Scene& s) {
         d.runtime().registry().Add("Other", -1, [](Scene&) {});
         s.CreateObject("Loader").AddComponent<LoadsNow>();
         d.Step();
       },
       "misuse: LoadSceneNow\\(\"Other\"\\) during a frame .* LoadScene changes scenes at the end of the frame"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_DEATH(
        {
          HeadlessDriver d;
          c.mistake(d, d.runtime().CreateScene("S"));
        },
        c.message);
  }
}

// The same calls made rightly pass: one of each class, and a scene change
// asked for during a frame.
TEST(Misuse, RightUsesPass) {
  HeadlessDriver d;
  d.runtime().registry().Add("Other", -1, [](Scene&) {});
  Scene& s = d.runtime().CreateScene("S");
  GameObject& ball = s.CreateObject("Ball");
  ball.AddComponent<Rigidbody>();
  ball.AddComponent<SphereCollider>();
  ball.AddComponent<UiRect>();
  EXPECT_TRUE(d.runtime().LoadScene("Other"));
  d.Step();
  EXPECT_EQ(d.runtime().activeScene()->name(), "Other");
}

#endif

}  // namespace
}  // namespace kb
