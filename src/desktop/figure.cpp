/*
 * Builds a jointed figure out of boxes and works out its colours. BuildFigure chains one matrix
 * per joint, from the pelvis out to the chest, neck, arms and legs, so turning a joint carries
 * what hangs from it; Box then adds the world-space faces the eye can see. LookOf supplies the
 * colours beforehand and tells the caller which texture the kit faces need, since the vertices
 * hold just uvs.
 */
#include "desktop/figure.hpp"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace kb::desktop {
namespace {

using namespace content;  // the pose channels

Mat4 RotX(float deg) { return glm::rotate(Mat4(1.0f), deg * kDegToRad, Vec3(1, 0, 0)); }
Mat4 RotY(float deg) { return glm::rotate(Mat4(1.0f), deg * kDegToRad, Vec3(0, 1, 0)); }
Mat4 RotZ(float deg) { return glm::rotate(Mat4(1.0f), deg * kDegToRad, Vec3(0, 0, 1)); }
Mat4 Move(Vec3 v) { return glm::translate(Mat4(1.0f), v); }

// Rounds to the nearest step: 0.5 gives 127.5 + 0.5 = 128. The clamp keeps the value inside a
// byte's range before the cast.
std::uint8_t Byte(float f) { return static_cast<std::uint8_t>(std::clamp(f, 0.0f, 1.0f) * 255.0f + 0.5f); }

// The faces of a box of `size` centred at `centre` in the frame `m` that
// `eye` sees; textured faces take the kit texture's rows in `vRange`.
void Box(std::vector<FigureVertex>& out, Vec3 eye, const Mat4& m, Vec3 centre, Vec3 size, Vec4 colour,
         bool textured, Vec2 vRange) {
  static const Vec3 kNormals[6] = {{0, 0, 1}, {0, 0, -1}, {1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}};
  const Vec3 h = size * 0.5f;
  // Turns the normals with the frame; this holds for rotation with uniform scale, and the scale
  // drops out when wn is normalised.
  const glm::mat3 nm(m);
  const std::uint8_t r = Byte(colour.r), g = Byte(colour.g), b = Byte(colour.b), a = Byte(colour.a);
  for (const Vec3& n : kNormals) {
    // Two axes spanning the face, uu x vv = n: every face winds anticlockwise
    // seen from outside, so its corners tell which way it faces however the
    // frame turns it.
    const Vec3 uu = std::abs(n.y) > 0.5f ? Vec3(1, 0, 0) : (std::abs(n.z) > 0.5f ? Vec3(n.z, 0, 0) : Vec3(0, 0, -n.x));
    const Vec3 vv = std::abs(n.y) > 0.5f ? Vec3(0, 0, -n.y) : Vec3(0, 1, 0);
    const Vec3 c = centre + n * h;
    // Each axis takes the half extent it runs along: for n = (1, 0, 0), uu is (0, 0, -1) and vv is
    // (0, 1, 0), so du uses h.z and dv uses h.y.
    const Vec3 du = uu * (std::abs(uu.x) > 0.5f ? h.x : h.z);
    const Vec3 dv = vv * (std::abs(vv.y) > 0.5f ? h.y : h.z);
    const Vec3 corners[4] = {c - du - dv, c + du - dv, c + du + dv, c - du + dv};
    const float us[4] = {0, 1, 1, 0};
    // v is 1 at the lower corners, so on a side face vRange runs downwards: a shirt box has 0.1 at
    // its top edge and 0.62 at its bottom.
    const float vs[4] = {1, 1, 0, 0};
    Vec3 p[4];
    for (int i = 0; i < 4; ++i) p[i] = Vec3(m * Vec4(corners[i], 1.0f));
    // Seen from behind its plane: hidden by the box's other faces.
    if (glm::dot(glm::cross(p[1] - p[0], p[3] - p[0]), p[0] - eye) >= 0.0f) continue;
    const Vec3 wn = SafeNormalize(nm * n);
    for (int i = 0; i < 4; ++i)
      out.push_back({p[i].x, p[i].y, p[i].z, wn.x, wn.y, wn.z, textured ? us[i] : -1000.0f,
                     textured ? vRange.x + (vRange.y - vRange.x) * vs[i] : -1000.0f, r, g, b, a});
  }
}

}  // namespace

void BuildFigure(const Pose& p, const Mat4& world, const Quat& headLocal, const FigureLook& look, Vec3 eye,
                 std::vector<FigureVertex>& out) {
  constexpr Vec2 kShirt{0.1f, 0.62f}, kShorts{0.7f, 0.98f}, kSocks{0.3f, 0.5f};
  const Vec4 kit = look.kitColor;
  const Vec4 boots = look.boots;
  const Vec4 hair = look.hair;
  const Vec4 gloves{0.95f, 0.95f, 0.95f, 1.0f};
  const bool tex = look.textured;

  // The pelvis height matches the leg measures, so a zero pose stands on the ground: 0.95 - 0.05
  // to the hip, - 0.42 to the knee and - 0.48 to the boot's sole leaves 0.
  const Mat4 pelvis = world * Move({p[kRootX], 0.95f + p[kRootY], p[kRootZ]}) * RotY(p[kBodyYaw]) *
                      RotX(p[kBodyPitch]) * RotZ(-p[kBodyRoll]);
  Box(out, eye, pelvis, {0, -0.02f, 0}, {0.34f, 0.2f, 0.2f}, kit, tex, kShorts);
  const Mat4 chest = pelvis * Move({0, 0.06f, 0}) * RotY(p[kSpineYaw]) * RotX(p[kSpinePitch]);
  Box(out, eye, chest, {0, 0.26f, 0}, {0.4f, 0.48f, 0.22f}, kit, tex, kShirt);
  // Head on the neck, turned by the head transform.
  const Mat4 neck = chest * Move({0, 0.52f, 0}) * glm::mat4_cast(headLocal) * RotX(p[kHeadPitch]);
  Box(out, eye, neck, {0, 0.05f, 0}, {0.09f, 0.1f, 0.09f}, look.skin, false, {});
  Box(out, eye, neck, {0, 0.2f, 0.01f}, {0.21f, 0.24f, 0.23f}, look.skin, false, {});
  Box(out, eye, neck, {0, 0.3f, -0.02f}, {0.225f, 0.07f, 0.22f}, hair, false, {});
  // Arms.
  for (int side = 0; side < 2; ++side) {
    const float sx = side == 0 ? -1.0f : 1.0f;
    const float sh = p[side == 0 ? kShoulderL : kShoulderR];
    const float out_ = p[side == 0 ? kArmOutL : kArmOutR];
    const float el = p[side == 0 ? kElbowL : kElbowR];
    // sx mirrors the Z turn, so a positive out angle lifts either arm away from the body; the
    // negated X turn swings a hanging arm forward, towards +z.
    const Mat4 upper = chest * Move({sx * 0.25f, 0.46f, 0}) * RotZ(sx * out_) * RotX(-sh);
    Box(out, eye, upper, {0, -0.15f, 0}, {0.11f, 0.3f, 0.11f}, kit, tex, kShirt);
    const Mat4 fore = upper * Move({0, -0.3f, 0}) * RotX(-el);
    Box(out, eye, fore, {0, -0.13f, 0}, {0.09f, 0.26f, 0.09f}, look.keeper ? kit : look.skin, look.keeper && tex, kShirt);
    Box(out, eye, fore, {0, -0.3f, 0}, {0.1f, 0.1f, 0.06f}, look.keeper ? gloves : look.skin, false, {});
  }
  // Legs.
  for (int side = 0; side < 2; ++side) {
    const float sx = side == 0 ? -1.0f : 1.0f;
    const float hip = p[side == 0 ? kHipL : kHipR];
    const float spread = p[side == 0 ? kHipOutL : kHipOutR];
    const float knee = p[side == 0 ? kKneeL : kKneeR];
    const Mat4 thigh = pelvis * Move({sx * 0.1f, -0.05f, 0}) * RotZ(sx * spread) * RotX(-hip);
    Box(out, eye, thigh, {0, -0.2f, 0}, {0.15f, 0.4f, 0.16f}, kit, tex, kShorts);
    // Not negated, unlike the hip and elbow: a positive knee angle folds the shin backwards.
    const Mat4 shin = thigh * Move({0, -0.42f, 0}) * RotX(knee);
    Box(out, eye, shin, {0, -0.2f, 0}, {0.12f, 0.4f, 0.12f}, kit, tex, kSocks);
    Box(out, eye, shin, {0, -0.44f, 0.05f}, {0.11f, 0.08f, 0.25f}, boots, false, {});
  }
}

// Without a kit the look keeps its white, untextured default. The texture pointer is borrowed from
// the kit's material and does not keep the texture alive.
FigureLook LookOf(const FigureDress& dress, bool keeper, const Texture** kitTexture) {
  FigureLook look;
  look.keeper = keeper;
  look.skin = dress.skin;
  look.hair = dress.hair;
  look.boots = dress.boots;
  *kitTexture = nullptr;
  if (dress.kit) {
    look.kitColor = dress.kit->color;
    *kitTexture = dress.kit->mainTexture.get();
    look.textured = *kitTexture != nullptr;
  }
  return look;
}

}  // namespace kb::desktop
