#pragma once
// Low-poly figures for players and keepers: a skeleton of boxes posed from
// keyframed clips, sampled by clip name and normalized time. No GL here: the
// renderer gets world-space triangles to stream.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/math.hpp"

namespace kb::desktop {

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
// names give the standing pose. `rig` is "player" or "keeper".
Pose SamplePose(const std::string& rig, const std::string& clip, float t, bool loop);
Pose Blend(const Pose& a, const Pose& b, float w);
// True if the clip has its own keyframes (every clip name the match uses does).
bool HasPoseClip(const std::string& clip);

struct FigureVertex {
  float px, py, pz;
  float nx, ny, nz;
  float u, v;  // u < -100: untextured (skin, boots, hair)
  std::uint8_t r, g, b, a;
};

struct FigureLook {
  Vec4 kitColor{1.0f};  // material colour (tints the kit texture)
  bool textured = false;
  Vec4 skin{0.85f, 0.65f, 0.5f, 1.0f};
  bool keeper = false;
};

// Appends the posed figure's triangles in world space. `world` is the object's
// transform matrix (feet at the origin, facing +z); `headLocal` turns the head.
void BuildFigure(const Pose& pose, const Mat4& world, const Quat& headLocal, const FigureLook& look,
                 std::vector<FigureVertex>& out);

}  // namespace kb::desktop
