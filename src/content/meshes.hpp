#pragma once
// Procedural meshes and textures for authored content. Every mesh has
// positions, normals, uvs and triangle indices; all are centred on the origin
// unless a function says otherwise. Pure data: no graphics API here.
#include <cstdint>
#include <memory>

#include "platform/assets.hpp"
#include "platform/math.hpp"

namespace kb::content {

// A box of `size` (full extents) centred on the origin; uvs 0..1 per face.
std::shared_ptr<Mesh> MakeBox(Vec3 size);
// A cylinder along +y from y = 0 to y = height, with caps.
std::shared_ptr<Mesh> MakeCylinder(float radius, float height, int segments = 12);
// A cylinder between two points (posts, bars, net ropes).
std::shared_ptr<Mesh> MakeCylinderBetween(Vec3 a, Vec3 b, float radius, int segments = 8);
// A UV sphere.
std::shared_ptr<Mesh> MakeSphere(float radius, int rings = 10, int segments = 16);
// A flat rectangle in the x–z plane facing +y, `size.x` wide and `size.y` deep;
// uvs span 0..uvRepeat.
std::shared_ptr<Mesh> MakePlane(Vec2 size, Vec2 uvRepeat = Vec2(1.0f));
// A flat disc in the x–z plane facing +y (blob shadows, markers).
std::shared_ptr<Mesh> MakeDisc(float radius, int segments = 24);
// A ring in the x–z plane facing +y (selection marker).
std::shared_ptr<Mesh> MakeRing(float innerRadius, float outerRadius, int segments = 32);
// A grid of (cols + 1) × (rows + 1) vertices spanning `size` in a plane through
// the origin spanned by `axisU` and `axisV` (the goal net: its vertices move).
// Vertex (i, j) is at index j * (cols + 1) + i. With `asLines` the indices are
// line pairs, one line along each row and each column, else two triangles per
// cell.
std::shared_ptr<Mesh> MakeGrid(Vec3 axisU, Vec3 axisV, Vec2 size, int cols, int rows, bool asLines);

// Appends `src` to `dst`, placed by `transform` (merging static decoration into
// one mesh keeps draw calls down). Vertex colours are filled in if either has them.
// An empty `dst` takes the kind of `src`, lines or triangles (a mesh of line
// pairs read as triangles draws a soup of translucent triangles).
void AppendMesh(Mesh& dst, const Mesh& src, const Mat4& transform = Mat4(1.0f));

// A texture of one colour (0xAABBGGRR packing, see Texture).
std::shared_ptr<Texture> MakeSolidTexture(int width, int height, std::uint32_t rgba);
// Packs a colour with components in [0, 1].
std::uint32_t PackColor(Vec4 c);

// A material with a colour and an optional texture.
std::shared_ptr<Material> MakeMaterial(Vec4 color, std::shared_ptr<Texture> texture = nullptr);

}  // namespace kb::content
