#pragma once
// Low-poly figures for players and keepers: a skeleton of boxes in a pose
// (content/figure_poses.hpp). No GL here: the renderer gets world-space
// faces to stream.
#include <cstdint>
#include <vector>

#include "content/figure_poses.hpp"
#include "platform/math.hpp"
#include "platform/render.hpp"

namespace kb::desktop {

using content::Pose;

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
  Vec4 hair{0.18f, 0.12f, 0.08f, 1.0f};
  Vec4 boots{0.08f, 0.08f, 0.09f, 1.0f};
  bool keeper = false;
};

// The look of a figure in `dress`; `kitTexture` gets the kit's texture (or
// null), the stream the figure's triangles go to.
FigureLook LookOf(const FigureDress& dress, bool keeper, const Texture** kitTexture);

// Appends the posed figure's faces in world space that a view from `eye`
// (world space, a perspective view) sees, four vertices a face (drawn as
// quads: GlResources::DrawQuads). The faces turned away from the eye are left
// out: the boxes are closed, so those are hidden by the others anyway, and
// the vertices a frame are halved. `world` is the object's transform matrix
// (feet at the origin, facing +z); `headLocal` turns the head.
void BuildFigure(const Pose& pose, const Mat4& world, const Quat& headLocal, const FigureLook& look, Vec3 eye,
                 std::vector<FigureVertex>& out);

}  // namespace kb::desktop
