// Animation clip timing as the game reads it.
#include <gtest/gtest.h>

#include "platform/driver.hpp"

namespace kb {
namespace {

struct AnimFixture : ::testing::Test {
  // A frame lasts 0.1 s here, so four steps bring the one-second "pass" clip to a normalized time
  // of 0.4.
  HeadlessDriver d{1, 0.1f};
  Animation* anim = nullptr;
  void SetUp() override {
    Scene& s = d.runtime().CreateScene("S");
    anim = &s.CreateObject("p").AddComponent<Animation>();
    anim->AddClip("pass", 1.0f).AddClip("rest", 2.0f, true).AddClip("turn", 0.5f);
  }
};

TEST_F(AnimFixture, PlayingAgainDoesNotRewind) {
  anim->Play("pass");
  d.Step(4);
  EXPECT_NEAR(anim->NormalizedTime("pass"), 0.4f, 1e-5);
  anim->Play("pass");
  EXPECT_NEAR(anim->NormalizedTime("pass"), 0.4f, 1e-5);
}

TEST_F(AnimFixture, PlayStopsOthersAndOnceClipsEnd) {
  anim->Play("rest");
  anim->Play("pass");
  EXPECT_FALSE(anim->IsPlaying("rest"));
  // Nine frames reach 0.9 s of the 1.0 s clip; the tenth ends it, and its normalized time then
  // stays at 1 until it is played again.
  d.Step(9);
  EXPECT_TRUE(anim->IsPlaying("pass"));
  d.Step();
  EXPECT_FALSE(anim->IsPlaying("pass"));
  EXPECT_FLOAT_EQ(anim->NormalizedTime("pass"), 1.0f);
  anim->Play("pass");
  EXPECT_FLOAT_EQ(anim->NormalizedTime("pass"), 0.0f) << "a finished clip starts over";
}

TEST_F(AnimFixture, PlayingTheCurrentClipAgainRewindsAnotherMovedBySetTime) {
  anim->Play("pass");
  // This moves a clip that is not playing; the repeated Play must put it back to 0 although "pass"
  // is already current.
  anim->SetTime("rest", 1.5f);
  anim->Play("pass");
  EXPECT_FLOAT_EQ(anim->Time("rest"), 0.0f);
  EXPECT_FALSE(anim->IsPlaying("rest"));
  EXPECT_TRUE(anim->isPlaying());
  anim->Stop();
  EXPECT_FALSE(anim->isPlaying());
}

TEST_F(AnimFixture, SpeedZeroHoldsThePoseAndSetTimeMoves) {
  anim->Play("pass");
  anim->SetTime("pass", 0.1f);
  anim->SetSpeed("pass", 0.0f);
  d.Step(20);
  EXPECT_TRUE(anim->IsPlaying("pass"));
  EXPECT_NEAR(anim->Time("pass"), 0.1f, 1e-6);
  // The held 0.1 s plus one 0.1 s frame at double speed gives 0.3 s.
  anim->SetSpeed("pass", 2.0f);
  d.Step();
  EXPECT_NEAR(anim->Time("pass"), 0.3f, 1e-5);
}

TEST_F(AnimFixture, LoopingClipWrapsAndQueuedClipFollows) {
  anim->Play("rest");
  // 25 frames are 2.5 s, which on the two-second loop leaves 0.5 s.
  d.Step(25);
  EXPECT_TRUE(anim->IsPlaying("rest"));
  EXPECT_NEAR(anim->Time("rest"), 0.5f, 1e-4);
  anim->Play("turn");
  anim->PlayQueued("rest");
  // Five frames use up the 0.5 s "turn" clip, so the queued looping clip must have taken over by
  // then.
  d.Step(5);
  EXPECT_FALSE(anim->IsPlaying("turn"));
  EXPECT_TRUE(anim->IsPlaying("rest"));
}

TEST_F(AnimFixture, UnknownClipsAreIgnoredAndTimeScaleZeroFreezes) {
  EXPECT_FALSE(anim->Play("nope"));
  EXPECT_FALSE(anim->IsPlaying("nope"));
  anim->Play("pass");
  d.runtime().SetTimeScale(0.0f);
  d.Step(5);
  EXPECT_FLOAT_EQ(anim->Time("pass"), 0.0f);
}

}  // namespace
}  // namespace kb
