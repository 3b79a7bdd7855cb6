#pragma once
// The figures' poses: keyframed clips of a skeleton of boxes for players and
// keepers, one per animation clip name the match plays, sampled by name and
// normalized time. Authored content; the desktop renderer builds the figures'
// geometry from these poses.
#include <array>
#include <string>

namespace kb::content {

// Pose channels: offsets in metres, angles in degrees.
enum PoseChannel : int {
  kRootX, kRootY, kRootZ,       // pelvis offset from its standing place
  kBodyPitch, kBodyRoll, kBodyYaw,  // whole body: lean forward (+), lean right (+), turn right (+)
  kSpinePitch, kSpineYaw,
  kHipL, kHipR, kHipOutL, kHipOutR,  // thigh swing forward (+), spread outwards (+)
  kKneeL, kKneeR,                    // bend (+): shin goes back
  kShoulderL, kShoulderR, kArmOutL, kArmOutR,  // arm swing forward (+), raise sideways (+)
  kElbowL, kElbowR,                            // bend (+): forearm comes forward
  kHeadPitch,
  kChannelCount
};

using Pose = std::array<float, kChannelCount>;

// The pose of `clip` at normalized time `t` (wrapped for loops). Unknown
// names give the standing pose.
Pose SamplePose(const std::string& clip, float t, bool loop);
Pose Blend(const Pose& a, const Pose& b, float w);
// True if the clip has its own keyframes (every clip name the match uses does).
bool HasPoseClip(const std::string& clip);

}  // namespace kb::content
