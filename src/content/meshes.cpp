/*
 * Builds vertex, normal, uv and index arrays for simple shapes, and fills plain textures and
 * materials. The round shapes sweep an angle from +z towards +x and repeat the first rim point at
 * the end, so a texture wrapped around them can finish at u = 1. Segment, ring and cell counts too
 * small to form a shape are raised to a minimum first. AppendMesh bakes a transform into the
 * vertices it copies, and MakeCylinderBetween relies on it to place a cylinder built at the
 * origin. No state is kept between calls.
 */
#include "content/meshes.hpp"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace kb::content {
namespace {

constexpr float kPi = 3.14159265358979f;

// Corners go bottom left, bottom right, top right, top left as seen from the side `n` points to,
// which makes both triangles counter-clockwise from there. The uvs depend on the same order: v is
// 1 at the bottom and 0 at the top.
void AddQuad(Mesh& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 n) {
  // Read before the insert, so the six indices point at the four new vertices and not at earlier
  // quads.
  const auto base = static_cast<std::uint32_t>(m.vertices.size());
  m.vertices.insert(m.vertices.end(), {a, b, c, d});
  m.normals.insert(m.normals.end(), {n, n, n, n});
  m.uvs.insert(m.uvs.end(), {Vec2(0, 1), Vec2(1, 1), Vec2(1, 0), Vec2(0, 0)});
  m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

}  // namespace

// Six separate quads give 24 vertices, not 8: a corner is stored once per face it touches, because
// each face needs its own flat normal and uvs.
std::shared_ptr<Mesh> MakeBox(Vec3 size) {
  auto m = std::make_shared<Mesh>();
  const Vec3 h = size * 0.5f;
  AddQuad(*m, {-h.x, -h.y, h.z}, {h.x, -h.y, h.z}, {h.x, h.y, h.z}, {-h.x, h.y, h.z}, {0, 0, 1});
  AddQuad(*m, {h.x, -h.y, -h.z}, {-h.x, -h.y, -h.z}, {-h.x, h.y, -h.z}, {h.x, h.y, -h.z}, {0, 0, -1});
  AddQuad(*m, {h.x, -h.y, h.z}, {h.x, -h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, h.y, h.z}, {1, 0, 0});
  AddQuad(*m, {-h.x, -h.y, -h.z}, {-h.x, -h.y, h.z}, {-h.x, h.y, h.z}, {-h.x, h.y, -h.z}, {-1, 0, 0});
  AddQuad(*m, {-h.x, h.y, h.z}, {h.x, h.y, h.z}, {h.x, h.y, -h.z}, {-h.x, h.y, -h.z}, {0, 1, 0});
  AddQuad(*m, {-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, -h.y, h.z}, {-h.x, -h.y, h.z}, {0, -1, 0});
  return m;
}

std::shared_ptr<Mesh> MakeCylinder(float radius, float height, int segments) {
  auto m = std::make_shared<Mesh>();
  segments = std::max(segments, 3);
  // Runs to `segments` inclusive. The last pair lies where the first does but carries u = 1;
  // sharing the first pair would squeeze the whole texture backwards into the last segment.
  for (int i = 0; i <= segments; ++i) {
    const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
    const Vec3 n{std::sin(a), 0.0f, std::cos(a)};
    const float u = static_cast<float>(i) / static_cast<float>(segments);
    m->vertices.push_back(n * radius);
    m->vertices.push_back(n * radius + Vec3(0, height, 0));
    m->normals.insert(m->normals.end(), {n, n});
    m->uvs.insert(m->uvs.end(), {Vec2(u, 1), Vec2(u, 0)});
  }
  for (int i = 0; i < segments; ++i) {
    // Bottom vertices have even indices and top ones odd, so segment i starts at 2i. Segment 1
    // uses 2, 4, 3 and 3, 4, 5.
    const auto b = static_cast<std::uint32_t>(i * 2);
    m->indices.insert(m->indices.end(), {b, b + 2, b + 1, b + 1, b + 2, b + 3});
  }
  for (int cap = 0; cap < 2; ++cap) {
    const float y = cap ? height : 0.0f;
    const Vec3 n{0.0f, cap ? 1.0f : -1.0f, 0.0f};
    // The caps get their own rim vertices because the side's normals point outwards, not along y.
    // The rim starts at centre + 1.
    const auto centre = static_cast<std::uint32_t>(m->vertices.size());
    m->vertices.push_back({0, y, 0});
    m->normals.push_back(n);
    m->uvs.push_back({0.5f, 0.5f});
    for (int i = 0; i <= segments; ++i) {
      const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
      m->vertices.push_back({std::sin(a) * radius, y, std::cos(a) * radius});
      m->normals.push_back(n);
      m->uvs.push_back({0.5f + 0.5f * std::sin(a), 0.5f + 0.5f * std::cos(a)});
    }
    for (int i = 0; i < segments; ++i)
      m->indices.insert(m->indices.end(), {centre, centre + 1 + static_cast<std::uint32_t>(i), centre + 2 + static_cast<std::uint32_t>(i)});
  }
  return m;
}

std::shared_ptr<Mesh> MakeCylinderBetween(Vec3 a, Vec3 b, float radius, int segments) {
  const Vec3 d = b - a;
  const float len = Length(d);
  auto cyl = MakeCylinder(radius, len, segments);
  // Coincident points give no direction, and the division below would yield NaN.
  if (len <= 0.0f) return cyl;
  const Vec3 dir = d / len;
  // Rotation taking +y to dir.
  Vec3 axis = glm::cross(kUp, dir);
  const float s = Length(axis);
  Quat q = IdentityQuat();
  if (s > 1e-6f) {
    // The cross product's length is the sine of the angle and the dot product its cosine, so atan2
    // gives the full 0 to pi range. For `dir` = +x the axis is -z and the angle 90 degrees.
    q = glm::angleAxis(std::atan2(s, glm::dot(kUp, dir)), axis / s);
  } else if (dir.y < 0.0f) {
    // Straight down, the cross product vanishes and gives no axis, so a half turn about a fixed
    // one is used. Straight up keeps the identity.
    q = glm::angleAxis(kPi, kRight);
  }
  auto out = std::make_shared<Mesh>();
  // The rotation applies first, about the base centre at the origin; the translation then puts the
  // base at `a` and the top at `b`.
  Mat4 t = glm::translate(Mat4(1.0f), a) * glm::mat4_cast(q);
  AppendMesh(*out, *cyl, t);
  return out;
}

std::shared_ptr<Mesh> MakeSphere(float radius, int rings, int segments) {
  auto m = std::make_shared<Mesh>();
  rings = std::max(rings, 2);
  segments = std::max(segments, 3);
  for (int r = 0; r <= rings; ++r) {
    const float v = static_cast<float>(r) / static_cast<float>(rings);
    // Goes from 0 at the top pole to pi at the bottom. A pole is a whole row of vertices at one
    // point, differing in u, so one triangle of each cell touching it has no area.
    const float phi = v * kPi;
    for (int s = 0; s <= segments; ++s) {
      const float u = static_cast<float>(s) / static_cast<float>(segments);
      const float th = u * 2.0f * kPi;
      const Vec3 n{std::sin(phi) * std::sin(th), std::cos(phi), std::sin(phi) * std::cos(th)};
      m->vertices.push_back(n * radius);
      m->normals.push_back(n);
      m->uvs.push_back({u, v});
    }
  }
  const auto row = static_cast<std::uint32_t>(segments + 1);
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < segments; ++s) {
      // `a + row` is the vertex one ring below `a`. With 16 segments a row holds 17 vertices, so
      // ring 1 starts at index 17.
      const auto a = static_cast<std::uint32_t>(r) * row + static_cast<std::uint32_t>(s);
      m->indices.insert(m->indices.end(), {a, a + row, a + 1, a + 1, a + row, a + row + 1});
    }
  return m;
}

std::shared_ptr<Mesh> MakePlane(Vec2 size, Vec2 uvRepeat) {
  auto m = std::make_shared<Mesh>();
  const float hx = size.x * 0.5f, hz = size.y * 0.5f;
  m->vertices = {{-hx, 0, -hz}, {hx, 0, -hz}, {hx, 0, hz}, {-hx, 0, hz}};
  m->normals.assign(4, kUp);
  // v falls from uvRepeat.y at the -z edge to 0 at the +z edge.
  m->uvs = {{0, uvRepeat.y}, {uvRepeat.x, uvRepeat.y}, {uvRepeat.x, 0}, {0, 0}};
  m->indices = {0, 1, 2, 0, 2, 3};
  return m;
}

std::shared_ptr<Mesh> MakeDisc(float radius, int segments) {
  auto m = std::make_shared<Mesh>();
  segments = std::max(segments, 3);
  m->vertices.push_back({0, 0, 0});
  m->normals.push_back(kUp);
  m->uvs.push_back({0.5f, 0.5f});
  for (int i = 0; i <= segments; ++i) {
    const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
    m->vertices.push_back({std::sin(a) * radius, 0, std::cos(a) * radius});
    m->normals.push_back(kUp);
    m->uvs.push_back({0.5f + 0.5f * std::sin(a), 0.5f + 0.5f * std::cos(a)});
  }
  // A fan around vertex 0. The rim holds segments + 1 vertices from index 1, so i + 2 stays in
  // range: three segments end with 0, 3, 4.
  for (int i = 0; i < segments; ++i)
    m->indices.insert(m->indices.end(), {0u, static_cast<std::uint32_t>(i + 1), static_cast<std::uint32_t>(i + 2)});
  return m;
}

std::shared_ptr<Mesh> MakeRing(float innerRadius, float outerRadius, int segments) {
  auto m = std::make_shared<Mesh>();
  segments = std::max(segments, 3);
  for (int i = 0; i <= segments; ++i) {
    const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
    const Vec3 d{std::sin(a), 0, std::cos(a)};
    const float u = static_cast<float>(i) / static_cast<float>(segments);
    m->vertices.push_back(d * innerRadius);
    m->vertices.push_back(d * outerRadius);
    m->normals.insert(m->normals.end(), {kUp, kUp});
    m->uvs.insert(m->uvs.end(), {Vec2(u, 0), Vec2(u, 1)});
  }
  for (int i = 0; i < segments; ++i) {
    // Inner vertices are even and outer ones odd, two per step around the ring.
    const auto b = static_cast<std::uint32_t>(i * 2);
    m->indices.insert(m->indices.end(), {b, b + 1, b + 2, b + 1, b + 3, b + 2});
  }
  return m;
}

std::shared_ptr<Mesh> MakeGrid(Vec3 axisU, Vec3 axisV, Vec2 size, int cols, int rows, bool asLines) {
  auto m = std::make_shared<Mesh>();
  cols = std::max(cols, 1);
  rows = std::max(rows, 1);
  // Only the directions of the axes count; the extents come from `size`. The axes must not be
  // parallel, or their cross product gives no normal.
  const Vec3 u = SafeNormalize(axisU), v = SafeNormalize(axisV);
  const Vec3 n = SafeNormalize(glm::cross(u, v));
  for (int j = 0; j <= rows; ++j)
    for (int i = 0; i <= cols; ++i) {
      const float fu = static_cast<float>(i) / static_cast<float>(cols);
      const float fv = static_cast<float>(j) / static_cast<float>(rows);
      m->vertices.push_back(u * ((fu - 0.5f) * size.x) + v * ((fv - 0.5f) * size.y));
      m->normals.push_back(n);
      m->uvs.push_back({fu, fv});
    }
  const auto w = static_cast<std::uint32_t>(cols + 1);
  m->lines = asLines;
  if (asLines) {
    // One line the length of each row and each column: the same picture as a
    // segment per cell side, with a thirtieth of the lines for the catch net
    // (a software rasteriser sets up every line on its own).
    const auto c = static_cast<std::uint32_t>(cols), r = static_cast<std::uint32_t>(rows);
    // With 4 columns and 2 rows, w is 5: the rows join 0-4, 5-9 and 10-14, and the columns below
    // join 0-10 up to 4-14.
    for (std::uint32_t j = 0; j <= r; ++j) m->indices.insert(m->indices.end(), {j * w, j * w + c});
    for (std::uint32_t i = 0; i <= c; ++i) m->indices.insert(m->indices.end(), {i, r * w + i});
    return m;
  }
  for (int j = 0; j < rows; ++j)
    for (int i = 0; i < cols; ++i) {
      const auto a = static_cast<std::uint32_t>(j) * w + static_cast<std::uint32_t>(i);
      m->indices.insert(m->indices.end(), {a, a + 1, a + w, a + 1, a + w + 1, a + w});
    }
  return m;
}

// `dst` and `src` must be different meshes, since the loops read `src` while `dst` grows.
void AppendMesh(Mesh& dst, const Mesh& src, const Mat4& transform) {
  const auto base = static_cast<std::uint32_t>(dst.vertices.size());
  // The inverse transpose keeps normals perpendicular to the surface under uneven scaling. The
  // transform must be invertible, so no axis may be scaled to zero.
  const glm::mat3 normalMat = glm::transpose(glm::inverse(glm::mat3(transform)));
  const bool colours = !dst.colors.empty() || !src.colors.empty();
  // Earlier vertices without a colour become white before new ones are added, or the new colours
  // would land on the old vertices.
  if (colours && dst.colors.size() < dst.vertices.size()) dst.colors.resize(dst.vertices.size(), Vec4(1.0f));
  for (std::size_t i = 0; i < src.vertices.size(); ++i) {
    dst.vertices.push_back(Vec3(transform * Vec4(src.vertices[i], 1.0f)));
    dst.normals.push_back(i < src.normals.size() ? SafeNormalize(normalMat * src.normals[i]) : kUp);
    dst.uvs.push_back(i < src.uvs.size() ? src.uvs[i] : Vec2(0.0f));
    if (colours) dst.colors.push_back(i < src.colors.size() ? src.colors[i] : Vec4(1.0f));
  }
  // Must come before the indices are copied, while an empty list still shows that `dst` had no
  // kind of its own.
  if (dst.indices.empty()) dst.lines = src.lines;
  for (std::uint32_t idx : src.indices) dst.indices.push_back(base + idx);
  dst.MarkChanged();
}

std::uint32_t PackColor(Vec4 c) {
  // Adding 0.5 rounds to nearest, as the cast truncates. (1, 0.5, 0, 1) gives bytes 255, 128, 0,
  // 255 and packs to 0xFF0080FF, red lowest.
  auto b = [](float f) { return static_cast<std::uint32_t>(std::clamp(f, 0.0f, 1.0f) * 255.0f + 0.5f); };
  return b(c.r) | (b(c.g) << 8) | (b(c.b) << 16) | (b(c.a) << 24);
}

std::shared_ptr<Texture> MakeSolidTexture(int width, int height, std::uint32_t rgba) {
  auto t = std::make_shared<Texture>();
  t->width = width;
  t->height = height;
  // The sizes are widened before multiplying so the product can't overflow int. Neither may be
  // negative, as it would become a huge count.
  t->pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), rgba);
  return t;
}

std::shared_ptr<Material> MakeMaterial(Vec4 color, std::shared_ptr<Texture> texture) {
  auto m = std::make_shared<Material>();
  m->color = color;
  m->mainTexture = std::move(texture);
  return m;
}

}  // namespace kb::content
