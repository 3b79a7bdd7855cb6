// The figures' poses: every clip the match's players and keepers play has its
// own keyframes (a missing one would show a figure standing still), and
// sampling loops and clamps as the clip's time asks.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "content/figure_poses.hpp"
#include "content/match_scene.hpp"
#include "content/scenes.hpp"
#include "platform/driver.hpp"

namespace kb::content {
namespace {

TEST(FigurePoses, EveryClipTheMatchPlaysHasAPose) {
  HeadlessDriver d;
  InstallGame(d.runtime());
  ASSERT_TRUE(d.runtime().LoadSceneNow(kMatchSceneName));
  std::set<std::string> names;
  for (Animation* anim : d.runtime().FindObjectsOfType<Animation>())
    for (const AnimationClip& clip : anim->clips()) names.insert(clip.name);
  ASSERT_FALSE(names.empty());
  for (const std::string& name : names) EXPECT_TRUE(HasPoseClip(name)) << "no pose for the clip \"" << name << "\"";
  // The keepers stand in their own rest pose.
  EXPECT_TRUE(HasPoseClip("goalkeeper_rest"));
}

TEST(FigurePoses, LoopsWrapAndOneShotsHoldTheirEnds) {
  const Pose start = SamplePose("running", 0.0f, true);
  EXPECT_EQ(SamplePose("running", 1.25f, true), SamplePose("running", 0.25f, true));
  EXPECT_EQ(SamplePose("shoot", 1.5f, false), SamplePose("shoot", 1.0f, false));
  EXPECT_EQ(SamplePose("shoot", -1.0f, false), SamplePose("shoot", 0.0f, false));
  EXPECT_NE(SamplePose("running", 0.5f, true), start) << "a run cycle that does not move";
  EXPECT_EQ(SamplePose("no such clip", 0.3f, true), SamplePose("no such clip", 0.9f, false)) << "unknown: standing";
}

}  // namespace
}  // namespace kb::content
