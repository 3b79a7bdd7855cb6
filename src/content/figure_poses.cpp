/*
 * Turns a clip name and a time into a skeleton pose by blending between hand-written keyframes.
 * The first lookup builds all the clips into one map that is read-only afterwards. SamplePose
 * finds the clip and brings the time into 0 to 1, then SampleKeys picks the two keys around it and
 * blends them with an eased weight. Much of the table is derived: the second half of a run mirrors
 * the first, right dives mirror left ones, and several clips start on the pose where another ends,
 * so changing one key can move several clips.
 */
#include "content/figure_poses.hpp"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <map>
#include <utility>
#include <vector>

namespace kb::content {
namespace {

// One keyframe: a whole-body pose at time t, a fraction of the clip's length. The keys of a clip
// must stand in ascending t, since SampleKeys takes the first one that reaches the asked time.
struct Key {
  float t;
  Pose pose;
};

using Entries = std::initializer_list<std::pair<PoseChannel, float>>;

Pose MakePose(Entries e) {
  // Starts from all zeros, so a channel left out of a key means 0, not "as in the key before". In
  // "pass", kRootY is -0.03 at 0.35 and absent at 0.55, so the pelvis rises back to 0 between
  // them.
  Pose p{};
  for (const auto& [ch, v] : e) p[ch] = v;
  return p;
}

Key K(float t, Entries e) { return {t, MakePose(e)}; }

// Left and right swapped, sideways motion reversed.
Pose Mirror(const Pose& p) {
  Pose m = p;
  auto swap = [&](PoseChannel a, PoseChannel b) { std::swap(m[a], m[b]); };
  swap(kHipL, kHipR);
  swap(kHipOutL, kHipOutR);
  swap(kKneeL, kKneeR);
  swap(kShoulderL, kShoulderR);
  swap(kArmOutL, kArmOutR);
  swap(kElbowL, kElbowR);
  // Only sideways channels change sign. The spread and raise channels count outwards as positive
  // on both sides, so swapping them is enough, and pitch, height and kRootZ are the same in a
  // mirror.
  m[kRootX] = -p[kRootX];
  m[kBodyRoll] = -p[kBodyRoll];
  m[kBodyYaw] = -p[kBodyYaw];
  m[kSpineYaw] = -p[kSpineYaw];
  return m;
}

// Takes only the pose from k; the time is the new one given, which lets a run cycle reuse a key
// half a cycle later.
Key KM(float t, const Key& k) { return {t, Mirror(k.pose)}; }

std::vector<Key> MirrorClip(const std::vector<Key>& c) {
  std::vector<Key> out;
  for (const Key& k : c) out.push_back(KM(k.t, k));
  return out;
}

// A run cycle: left leg forward at 0, passing at 0.25, right leg forward at 0.5.
std::vector<Key> RunCycle(float stride, float lean, float arms, float bounce) {
  // Stride scales the hips and the trailing knee, while the leading knee and the elbows stay
  // fixed. The pelvis is lowest here and highest at the passing key, so it bounces twice per
  // cycle.
  const Key a = K(0.0f, {{kHipL, 38 * stride}, {kKneeL, 15}, {kHipR, -28 * stride}, {kKneeR, 55 * stride},
                         {kShoulderL, -35 * arms}, {kShoulderR, 40 * arms}, {kElbowL, 80}, {kElbowR, 80},
                         {kBodyPitch, lean}, {kRootY, -0.04f * bounce}, {kArmOutL, 8}, {kArmOutR, 8}});
  const Key b = K(0.25f, {{kHipL, 0}, {kKneeL, 10}, {kHipR, 25 * stride}, {kKneeR, 100 * stride}, {kElbowL, 80},
                          {kElbowR, 80}, {kBodyPitch, lean}, {kRootY, 0.04f * bounce}, {kArmOutL, 8}, {kArmOutR, 8}});
  // The last key repeats the first pose, so the cycle wraps from 1 to 0 without a jump.
  return {a, b, KM(0.5f, a), KM(0.75f, b), {1.0f, a.pose}};
}

// The neutral pose that many one-shot clips start from or return to, and the fallback when there
// is nothing to sample. The first and last keys of "rest" spell out the same values, so change
// them together.
const Pose kStand = MakePose({{kArmOutL, 8}, {kArmOutR, 8}, {kElbowL, 10}, {kElbowR, 10}});

std::map<std::string, std::vector<Key>> BuildClips() {
  std::map<std::string, std::vector<Key>> c;
  c["rest"] = {K(0.0f, {{kArmOutL, 8}, {kArmOutR, 8}, {kElbowL, 10}, {kElbowR, 10}}),
               K(0.5f, {{kArmOutL, 11}, {kArmOutR, 11}, {kElbowL, 14}, {kElbowR, 14}, {kRootY, -0.012f},
                        {kKneeL, 4}, {kKneeR, 4}, {kSpinePitch, 2}}),
               K(1.0f, {{kArmOutL, 8}, {kArmOutR, 8}, {kElbowL, 10}, {kElbowR, 10}})};
  c["running"] = RunCycle(1.0f, 14, 1.0f, 1.0f);
  c["running_ball"] = RunCycle(0.75f, 9, 0.7f, 0.7f);
  // Set on all five keys, so the head keeps a constant pitch through the whole loop.
  for (auto& k : c["running_ball"]) k.pose[kHeadPitch] = 15;
  {
    // First steps: from standing into a short stride, leaning into the run.
    auto s = [](float stride, float lean) {
      // The lean eases off towards the run, for example 22, 18, then 14 degrees. The last key has
      // the hip angles and lean of the run cycle's first key for the same stride and lean, so the
      // run can take over with the left leg forward.
      return std::vector<Key>{{0.0f, kStand},
                              K(0.35f, {{kHipL, 30 * stride}, {kKneeL, 20}, {kHipR, -20 * stride}, {kKneeR, 50},
                                        {kShoulderL, -30}, {kShoulderR, 30}, {kElbowL, 70}, {kElbowR, 70},
                                        {kBodyPitch, lean + 8}, {kRootY, -0.05f}}),
                              K(0.7f, {{kHipR, 35 * stride}, {kKneeR, 20}, {kHipL, -25 * stride}, {kKneeL, 60},
                                       {kShoulderR, -35}, {kShoulderL, 35}, {kElbowL, 80}, {kElbowR, 80},
                                       {kBodyPitch, lean + 4}}),
                              K(1.0f, {{kHipL, 38 * stride}, {kKneeL, 15}, {kHipR, -28 * stride}, {kKneeR, 55},
                                       {kShoulderL, -35}, {kShoulderR, 40}, {kElbowL, 80}, {kElbowR, 80},
                                       {kBodyPitch, lean}})};
    };
    c["starting"] = s(1.0f, 14);
    c["starting_ball"] = s(0.75f, 9);
  }
  // Walking backwards: a short stride with the legs swinging the other way.
  {
    // The negative stride swaps which leg is forward at each key: at time 0 the left hip is at 38
    // * -0.55 = -20.9 degrees. The negative lean tips the body back.
    std::vector<Key> b = RunCycle(-0.55f, -6, 0.4f, 0.4f);
    for (auto& k : b) {
      // The negative stride also turned the scaled knee angles negative, which would bend the shin
      // forwards. The absolute value restores the bend and 0.6 softens it: 55 * -0.55 = -30.25
      // becomes 18.15.
      k.pose[kKneeL] = std::abs(k.pose[kKneeL]) * 0.6f;
      k.pose[kKneeR] = std::abs(k.pose[kKneeR]) * 0.6f;
      k.pose[kElbowL] = k.pose[kElbowR] = 30;
    }
    c["backwards"] = b;
  }
  // Dips and twists one way, then swings back less far the other way (spine yaw 35, then -15)
  // before standing.
  c["turn"] = {{0.0f, kStand},
               K(0.3f, {{kRootY, -0.12f}, {kSpineYaw, 35}, {kBodyRoll, 14}, {kHipR, 35}, {kKneeR, 50}, {kHipL, -10},
                        {kKneeL, 40}, {kArmOutL, 40}, {kArmOutR, 25}, {kElbowL, 30}, {kElbowR, 30}, {kBodyPitch, 10}}),
               K(0.6f, {{kRootY, -0.06f}, {kSpineYaw, -15}, {kBodyRoll, -6}, {kHipL, 30}, {kKneeL, 35}, {kHipR, -15},
                        {kKneeR, 50}, {kArmOutL, 25}, {kArmOutR, 35}, {kElbowL, 40}, {kElbowR, 40}, {kBodyPitch, 8}}),
               {1.0f, kStand}};
  // A right-footed kick: the hip goes from -38 to 55 degrees between 0.35 and 0.55, with the knee
  // straightening from 65 to 5. The closeness of these two keys is what makes the leg snap.
  c["pass"] = {{0.0f, kStand},
               K(0.35f, {{kHipR, -38}, {kKneeR, 65}, {kHipL, 8}, {kKneeL, 12}, {kArmOutL, 35}, {kArmOutR, 25},
                         {kBodyPitch, 6}, {kRootY, -0.03f}, {kElbowL, 20}, {kElbowR, 20}, {kHeadPitch, 12}}),
               K(0.55f, {{kHipR, 55}, {kKneeR, 5}, {kHipL, -4}, {kKneeL, 14}, {kArmOutL, 40}, {kArmOutR, 20},
                         {kBodyPitch, -6}, {kShoulderL, 20}, {kElbowL, 20}, {kHeadPitch, 12}}),
               K(0.8f, {{kHipR, 32}, {kKneeR, 22}, {kArmOutL, 25}, {kArmOutR, 15}, {kBodyPitch, 0}, {kElbowL, 15}}),
               {1.0f, kStand}};
  // Built like "pass" but harder: the right hip covers 150 degrees, from -62 to 88, in only 0.15
  // of the clip.
  c["shoot"] = {{0.0f, kStand},
                K(0.4f, {{kHipR, -62}, {kKneeR, 100}, {kHipL, 12}, {kKneeL, 18}, {kArmOutL, 55}, {kArmOutR, 45},
                         {kShoulderR, -25}, {kBodyPitch, 12}, {kSpineYaw, -20}, {kRootY, -0.05f}, {kHeadPitch, 15}}),
                K(0.55f, {{kHipR, 88}, {kKneeR, 0}, {kHipL, -6}, {kKneeL, 10}, {kArmOutL, 65}, {kArmOutR, 35},
                          {kShoulderL, 30}, {kBodyPitch, -16}, {kSpineYaw, 15}, {kHeadPitch, 10}}),
                K(0.78f, {{kHipR, 60}, {kKneeR, 25}, {kArmOutL, 40}, {kArmOutR, 25}, {kBodyPitch, -6},
                          {kRootY, 0.04f}}),
                {1.0f, kStand}};
  // Starts in mid-stride rather than from kStand, and leans left through the kick.
  c["saque_esquina"] = {
      K(0.0f, {{kHipL, 25}, {kKneeL, 15}, {kHipR, -20}, {kKneeR, 40}, {kBodyPitch, 10}, {kShoulderR, -20}, {kShoulderL, 20}}),
      K(0.35f, {{kHipR, -58}, {kKneeR, 95}, {kHipL, 10}, {kKneeL, 20}, {kArmOutL, 60}, {kArmOutR, 40},
                {kBodyPitch, 8}, {kBodyRoll, -10}, {kRootY, -0.05f}}),
      K(0.52f, {{kHipR, 78}, {kKneeR, 5}, {kArmOutL, 65}, {kArmOutR, 30}, {kBodyPitch, -14}, {kBodyRoll, -14}}),
      K(0.8f, {{kHipR, 45}, {kKneeR, 25}, {kArmOutL, 35}, {kArmOutR, 20}, {kBodyPitch, -4}}),
      {1.0f, kStand}};
  // The slide is nearly held from 0.22 to 0.7, right leg out and left knee folded. The clip starts
  // in stride and ends half risen, so neither end matches kStand.
  c["tackle"] = {
      K(0.0f, {{kHipL, 30}, {kKneeL, 20}, {kHipR, -25}, {kKneeR, 55}, {kBodyPitch, 12}}),
      K(0.22f, {{kRootY, -0.62f}, {kBodyPitch, -58}, {kHipR, 40}, {kKneeR, 0}, {kHipL, 10}, {kKneeL, 95},
                {kShoulderL, 40}, {kArmOutL, 55}, {kArmOutR, 70}, {kElbowL, 20}, {kHeadPitch, 30}}),
      K(0.7f, {{kRootY, -0.66f}, {kBodyPitch, -62}, {kHipR, 35}, {kKneeR, 5}, {kHipL, 8}, {kKneeL, 100},
               {kShoulderL, 40}, {kArmOutL, 60}, {kArmOutR, 75}, {kElbowL, 20}, {kHeadPitch, 30}}),
      K(1.0f, {{kRootY, -0.25f}, {kBodyPitch, 5}, {kHipL, 60}, {kKneeL, 100}, {kHipR, 20}, {kKneeR, 60},
               {kArmOutL, 30}, {kArmOutR, 30}})};
  // First and last keys are equal so that it can loop; the pelvis travels 0.3 m, from -0.12 to
  // 0.18, and back.
  c["jump_backwards_bucle"] = {
      K(0.0f, {{kRootY, -0.12f}, {kHipL, 35}, {kHipR, 35}, {kKneeL, 60}, {kKneeR, 60}, {kBodyPitch, 8},
               {kArmOutL, 30}, {kArmOutR, 30}, {kElbowL, 40}, {kElbowR, 40}}),
      K(0.5f, {{kRootY, 0.18f}, {kRootZ, -0.1f}, {kHipL, 5}, {kHipR, 5}, {kKneeL, 25}, {kKneeR, 25},
               {kBodyPitch, -8}, {kArmOutL, 45}, {kArmOutR, 45}, {kShoulderL, 20}, {kShoulderR, 20}}),
      K(1.0f, {{kRootY, -0.12f}, {kHipL, 35}, {kHipR, 35}, {kKneeL, 60}, {kKneeR, 60}, {kBodyPitch, 8},
               {kArmOutL, 30}, {kArmOutR, 30}, {kElbowL, 40}, {kElbowR, 40}})};
  // The middle key is the exact mirror of the outer two, written out by hand, so an edit to one
  // side needs the same edit in the others.
  c["fight"] = {K(0.0f, {{kShoulderR, 45}, {kElbowR, 60}, {kArmOutL, 30}, {kBodyRoll, 10}, {kBodyPitch, 10},
                         {kHipL, 20}, {kKneeL, 25}, {kKneeR, 15}}),
                K(0.5f, {{kShoulderL, 45}, {kElbowL, 60}, {kArmOutR, 30}, {kBodyRoll, -10}, {kBodyPitch, 10},
                         {kHipR, 20}, {kKneeR, 25}, {kKneeL, 15}}),
                K(1.0f, {{kShoulderR, 45}, {kElbowR, 60}, {kArmOutL, 30}, {kBodyRoll, 10}, {kBodyPitch, 10},
                         {kHipL, 20}, {kKneeL, 25}, {kKneeR, 15}})};
  // Throw-in: both hands bring the ball from behind the head over it.
  c["saque_banda"] = {
      K(0.0f, {{kShoulderL, 165}, {kShoulderR, 165}, {kElbowL, 40}, {kElbowR, 40}, {kHipL, 10}, {kKneeL, 10}}),
      K(0.42f, {{kShoulderL, 195}, {kShoulderR, 195}, {kElbowL, 75}, {kElbowR, 75}, {kSpinePitch, -22},
                {kBodyPitch, -6}, {kHipL, 20}, {kKneeL, 15}, {kHipR, -10}, {kKneeR, 20}, {kHeadPitch, -10}}),
      K(0.55f, {{kShoulderL, 140}, {kShoulderR, 140}, {kElbowL, 15}, {kElbowR, 15}, {kSpinePitch, 14},
                {kBodyPitch, 4}, {kHipL, 20}, {kKneeL, 15}, {kHipR, -10}, {kKneeR, 20}}),
      K(0.8f, {{kShoulderL, 95}, {kShoulderR, 95}, {kElbowL, 5}, {kElbowR, 5}, {kSpinePitch, 18}, {kBodyPitch, 6},
               {kHipL, 15}, {kKneeL, 10}}),
      K(1.0f, {{kShoulderL, 40}, {kShoulderR, 40}, {kElbowL, 10}, {kElbowR, 10}, {kArmOutL, 10}, {kArmOutR, 10}})};

  // --- keepers ---
  const Key ready = K(0.0f, {{kRootY, -0.12f}, {kHipL, 28}, {kHipR, 28}, {kKneeL, 48}, {kKneeR, 48}, {kHipOutL, 12},
                             {kHipOutR, 12}, {kBodyPitch, 16}, {kShoulderL, 35}, {kShoulderR, 35}, {kArmOutL, 35},
                             {kArmOutR, 35}, {kElbowL, 40}, {kElbowR, 40}, {kHeadPitch, -10}});
  {
    // Copying ready keeps all its other channels; a fresh K would set the unlisted ones to 0.
    Key up = ready;
    up.t = 0.5f;
    up.pose[kRootY] = -0.09f;
    up.pose[kArmOutL] = up.pose[kArmOutR] = 40;
    c["goalkeeper_rest"] = {ready, up, {1.0f, ready.pose}};
  }
  const Key crouch = K(0.0f, {{kRootY, -0.42f}, {kHipL, 75}, {kHipR, 75}, {kKneeL, 110}, {kKneeR, 110},
                              {kHipOutL, 10}, {kHipOutR, 10}, {kBodyPitch, 38}, {kShoulderL, 65}, {kShoulderR, 65},
                              {kElbowL, 20}, {kElbowR, 20}, {kArmOutL, 10}, {kArmOutR, 10}});
  {
    // The ball-gathering clips form a chain: this one goes from ready to c1, the catch goes from
    // c1 to hold, and the throw starts at hold. Sharing the poses keeps the joins free of jumps.
    Key c0 = crouch;
    c0.t = 0.45f;
    Key c1 = crouch;
    c1.t = 1.0f;
    c1.pose[kShoulderL] = c1.pose[kShoulderR] = 55;
    c1.pose[kElbowL] = c1.pose[kElbowR] = 70;
    c["goalkeeper_get_ball_front"] = {{0.0f, ready.pose}, c0, c1};
    const Key hold = K(1.0f, {{kShoulderL, 45}, {kShoulderR, 45}, {kElbowL, 105}, {kElbowR, 105}, {kArmOutL, 5},
                              {kArmOutR, 5}});
    // Same pose as the key at 0, so the keeper stays down for the first fifth of the clip before
    // rising to hold.
    Key mid = c1;
    mid.t = 0.2f;
    c["goalkeeper_catch_ball"] = {{0.0f, c1.pose}, mid, hold};
    c["goalkeeper_throw_out"] = {
        {0.0f, hold.pose},
        K(0.4f, {{kShoulderR, 205}, {kElbowR, 25}, {kShoulderL, 70}, {kArmOutL, 20}, {kSpinePitch, -12},
                 {kSpineYaw, -25}, {kHipL, 25}, {kKneeL, 10}, {kHipR, -15}, {kKneeR, 25}}),
        K(0.66f, {{kShoulderR, 95}, {kElbowR, 0}, {kShoulderL, 20}, {kArmOutL, 30}, {kSpinePitch, 16},
                  {kSpineYaw, 20}, {kBodyPitch, 10}, {kHipL, 30}, {kKneeL, 15}, {kHipR, -20}, {kKneeR, 30}}),
        K(0.85f, {{kShoulderR, 40}, {kShoulderL, 10}, {kArmOutL, 20}, {kArmOutR, 10}, {kBodyPitch, 6}}),
        {1.0f, kStand}};
  }
  // Dives to the keeper's left (−x): the body rolls over and flies, then lands.
  c["goalkeeper_clear_left_up"] = {
      ready,
      K(0.18f, {{kRootY, -0.2f}, {kRootX, -0.2f}, {kBodyRoll, -25}, {kHipL, 20}, {kKneeL, 30}, {kHipR, 40},
                {kKneeR, 70}, {kArmOutL, 120}, {kArmOutR, 90}, {kElbowL, 10}, {kElbowR, 20}}),
      K(0.45f, {{kRootY, 0.35f}, {kRootX, -0.5f}, {kBodyRoll, -82}, {kHipL, 5}, {kKneeL, 10}, {kHipR, 10},
                {kKneeR, 25}, {kHipOutR, 15}, {kArmOutL, 170}, {kArmOutR, 165}, {kElbowL, 5}, {kElbowR, 5}}),
      K(0.75f, {{kRootY, -0.55f}, {kRootX, -0.7f}, {kBodyRoll, -88}, {kHipL, 10}, {kKneeL, 20}, {kHipR, 20},
                {kKneeR, 40}, {kArmOutL, 160}, {kArmOutR, 150}, {kElbowL, 15}, {kElbowR, 15}}),
      K(1.0f, {{kRootY, -0.62f}, {kRootX, -0.7f}, {kBodyRoll, -90}, {kHipL, 20}, {kKneeL, 40}, {kHipR, 30},
               {kKneeR, 60}, {kArmOutL, 140}, {kArmOutR, 120}, {kElbowL, 30}, {kElbowR, 30}})};
  // Unlike the high dive, whose pelvis rises to 0.35 at 0.45, this one only sinks and is on its
  // side by 0.5.
  c["goalkeeper_clear_left_down"] = {
      ready,
      K(0.25f, {{kRootY, -0.35f}, {kRootX, -0.3f}, {kBodyRoll, -55}, {kHipL, 30}, {kKneeL, 40}, {kHipR, 45},
                {kKneeR, 80}, {kArmOutL, 110}, {kArmOutR, 100}, {kElbowL, 10}, {kElbowR, 20}}),
      K(0.5f, {{kRootY, -0.62f}, {kRootX, -0.6f}, {kBodyRoll, -88}, {kHipL, 10}, {kKneeL, 15}, {kHipR, 15},
               {kKneeR, 30}, {kArmOutL, 125}, {kArmOutR, 120}, {kElbowL, 5}, {kElbowR, 5}}),
      K(1.0f, {{kRootY, -0.64f}, {kRootX, -0.65f}, {kBodyRoll, -90}, {kHipL, 20}, {kKneeL, 40}, {kHipR, 30},
               {kKneeR, 60}, {kArmOutL, 120}, {kArmOutR, 110}, {kElbowL, 30}, {kElbowR, 30}})};
  // Must come after the left dives are filled in: indexing a missing name would insert an empty
  // clip, and its mirror would be empty too. A kRootX of -0.5 becomes 0.5 and a roll of -82
  // becomes 82. The ready pose is symmetric, so both sides start alike.
  c["goalkeeper_clear_right_up"] = MirrorClip(c["goalkeeper_clear_left_up"]);
  c["goalkeeper_clear_right_down"] = MirrorClip(c["goalkeeper_clear_left_down"]);
  return c;
}

const std::map<std::string, std::vector<Key>>& Clips() {
  // A function-local static is initialised once, even when several threads make the first call.
  static const auto clips = BuildClips();
  return clips;
}

// Eases a weight in 0 to 1 with zero slope at both ends, so motion slows to a stop at each key:
// 0.25 gives about 0.156, and 0.5 stays 0.5.
float Smooth(float x) { return x * x * (3.0f - 2.0f * x); }

Pose SampleKeys(const std::vector<Key>& keys, float t) {
  // An empty list has no front() to read below.
  if (keys.empty()) return kStand;
  if (t <= keys.front().t) return keys.front().pose;
  for (std::size_t i = 1; i < keys.size(); ++i) {
    // Earlier keys have already failed this test, so t lies after key i-1 and at or before key i.
    if (t <= keys[i].t) {
      const float span = keys[i].t - keys[i - 1].t;
      // For "pass" at t = 0.4 the keys are 0.35 and 0.55, so w is 0.25, eased to about 0.156, and
      // the right hip is at -38 + 93 * 0.156, about -23.5 degrees.
      const float w = span > 0.0f ? (t - keys[i - 1].t) / span : 1.0f;
      return Blend(keys[i - 1].pose, keys[i].pose, Smooth(w));
    }
  }
  // Past the last key the final pose is held.
  return keys.back().pose;
}

}  // namespace

// Blends each channel in a straight line without limiting w, so a weight outside 0 to 1
// overshoots. Angles are plain numbers that do not wrap: halfway from 350 to 10 is 180, not 0.
Pose Blend(const Pose& a, const Pose& b, float w) {
  Pose p;
  for (int i = 0; i < kChannelCount; ++i) p[i] = a[i] + (b[i] - a[i]) * w;
  return p;
}

bool HasPoseClip(const std::string& clip) { return Clips().count(clip) != 0; }

Pose SamplePose(const std::string& clip, float t, bool loop) {
  auto it = Clips().find(clip);
  if (it == Clips().end()) return kStand;
  // Keeps the fractional part, so 1.25 becomes 0.25 and -0.25 becomes 0.75. Exactly 1 becomes 0,
  // which is seamless only for clips whose first and last poses agree.
  if (loop) t -= std::floor(t);
  // A clip that does not loop holds its end poses: 1.3 samples as 1, and -0.2 as 0.
  return SampleKeys(it->second, std::clamp(t, 0.0f, 1.0f));
}

}  // namespace kb::content
