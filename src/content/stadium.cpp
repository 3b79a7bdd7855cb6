#include "content/stadium.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "content/match_tuning.hpp"
#include "content/meshes.hpp"
#include "platform/game_object.hpp"
#include "platform/render.hpp"
#include "platform/scene.hpp"

namespace kb::content {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kLineWidth = 0.12f;
constexpr float kLineHeight = 0.02f;

// A fixed pixel pattern (not game randomness: the art must look the same every run).
std::uint32_t Hash(std::uint32_t x, std::uint32_t y, std::uint32_t salt) {
  std::uint32_t h = x * 374761393u + y * 668265263u + salt * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return h ^ (h >> 16);
}

float Noise(int x, int y, std::uint32_t salt) {
  return static_cast<float>(Hash(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), salt) & 0xFFFF) / 65535.0f;
}

std::shared_ptr<Texture> NewTexture(int w, int h, const std::string& name) {
  auto t = std::make_shared<Texture>();
  t->name = name;
  t->width = w;
  t->height = h;
  t->pixels.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  return t;
}

void Put(Texture& t, int x, int y, Vec4 c) {
  t.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(t.width) + static_cast<std::size_t>(x)] = PackColor(c);
}

// The grass around and under the pitch: mown bands across its length, light
// and dark by turns, 5.5 m each from the north end, their colour in the
// vertices, which vary a little in brightness (unevenly worn turf) every
// 8 m across. A grass texture cost a software rasteriser a texture fetch for
// nearly every pixel of the screen (about a sixth of a frame at 1280x720 on
// two threads) for a grain hardly seen at that size.
std::shared_ptr<Mesh> MownGrass(Vec2 size) {
  constexpr float kBand = 5.5f, kCell = 8.0f, kWear = 0.035f;
  const Vec3 light{0.23f, 0.55f, 0.2f}, dark = light * 0.86f;
  auto m = std::make_shared<Mesh>();
  const float hx = size.x * 0.5f, hz = size.y * 0.5f;
  const int cols = std::max(1, static_cast<int>(std::ceil(size.x / kCell)));
  int band = 0;
  for (float top = hz; top > -hz + 1e-3f; top -= kBand, ++band) {
    const float bottom = std::max(-hz, top - kBand);
    const Vec3 base = band % 2 == 0 ? light : dark;
    // Each band has vertices of its own, so its edges stay sharp.
    const auto first = static_cast<std::uint32_t>(m->vertices.size());
    for (int row = 0; row < 2; ++row)
      for (int col = 0; col <= cols; ++col) {
        const float x = -hx + size.x * static_cast<float>(col) / static_cast<float>(cols);
        const float z = row == 0 ? bottom : top;
        const int zi = band + row;  // vertices on a band edge share their wear with the next band's
        const float wear = 1.0f + kWear * (2.0f * Noise(col, zi, 5) - 1.0f);
        m->vertices.push_back({x, 0.0f, z});
        m->normals.push_back(kUp);
        m->uvs.push_back(Vec2(-1000.0f));  // untextured
        m->colors.push_back(Vec4(base * wear, 1.0f));
      }
    const auto row = static_cast<std::uint32_t>(cols + 1);
    for (std::uint32_t c = 0; c < static_cast<std::uint32_t>(cols); ++c) {
      const std::uint32_t a = first + c, b = a + 1;
      m->indices.insert(m->indices.end(), {a, b, b + row, a, b + row, a + row});
    }
  }
  return m;
}

// Rows of seats with spectators in many shirt colours.
std::shared_ptr<Texture> CrowdTexture() {
  auto t = NewTexture(256, 128, "Stadium_Crowd");
  static const Vec4 shirts[] = {{0.85f, 0.1f, 0.1f, 1}, {0.95f, 0.95f, 0.95f, 1}, {0.1f, 0.25f, 0.8f, 1},
                                {0.95f, 0.8f, 0.1f, 1},  {0.1f, 0.6f, 0.2f, 1},    {0.15f, 0.15f, 0.18f, 1},
                                {0.9f, 0.45f, 0.1f, 1},  {0.6f, 0.2f, 0.6f, 1}};
  static const Vec4 skins[] = {{0.92f, 0.75f, 0.6f, 1}, {0.75f, 0.55f, 0.4f, 1}, {0.45f, 0.3f, 0.2f, 1}};
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 256; ++x) {
      const int row = y / 8, col = x / 4;
      const int ry = y % 8, rx = x % 4;
      Vec4 c{0.22f, 0.24f, 0.3f, 1.0f};  // seats
      if (ry == 7) c = {0.12f, 0.12f, 0.15f, 1.0f};
      const std::uint32_t h = Hash(static_cast<std::uint32_t>(col), static_cast<std::uint32_t>(row), 3);
      const bool seated = (h & 7u) != 0;
      if (seated && rx < 3) {
        if (ry >= 1 && ry <= 2) c = skins[(h >> 3) % 3];
        else if (ry >= 3 && ry <= 6) c = shirts[(h >> 5) % 8];
      }
      const float n = Noise(x, y, 11) * 0.06f;
      Put(*t, x, y, {c.r + n, c.g + n, c.b + n, 1.0f});
    }
  return t;
}

// Advertising boards: colour panels with a light stripe.
std::shared_ptr<Texture> BoardTexture() {
  auto t = NewTexture(256, 16, "Stadium_Boards");
  static const Vec4 panels[] = {{0.1f, 0.2f, 0.6f, 1}, {0.8f, 0.1f, 0.1f, 1}, {0.1f, 0.5f, 0.2f, 1}, {0.9f, 0.7f, 0.1f, 1}};
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 256; ++x) {
      Vec4 c = panels[(x / 64) % 4];
      if (y >= 6 && y <= 9 && (x % 64) > 8 && (x % 64) < 56) c = {0.95f, 0.95f, 0.95f, 1};
      Put(*t, x, y, c);
    }
  return t;
}

void AddLine(Mesh& m, Vec2 a, Vec2 b, float width = kLineWidth) {
  const Vec2 d = b - a;
  const float len = std::sqrt(d.x * d.x + d.y * d.y);
  if (len <= 0.0f) return;
  const Vec2 n = Vec2(-d.y, d.x) / len * (width * 0.5f);
  const auto base = static_cast<std::uint32_t>(m.vertices.size());
  const Vec2 q[4] = {a - n, a + n, b + n, b - n};
  for (const Vec2& p : q) {
    m.vertices.push_back({p.x, kLineHeight, p.y});
    m.normals.push_back(kUp);
    m.uvs.push_back({0.5f, 0.5f});
  }
  m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// An arc around `c` from angle a0 to a1 (radians, measured from +z towards +x).
void AddArc(Mesh& m, Vec2 c, float r, float a0, float a1, int segments) {
  for (int i = 0; i < segments; ++i) {
    const float t0 = a0 + (a1 - a0) * static_cast<float>(i) / static_cast<float>(segments);
    const float t1 = a0 + (a1 - a0) * static_cast<float>(i + 1) / static_cast<float>(segments);
    AddLine(m, c + r * Vec2(std::sin(t0), std::cos(t0)), c + r * Vec2(std::sin(t1), std::cos(t1)));
  }
}

void AddRect(Mesh& m, Vec2 a, Vec2 b) {
  AddLine(m, {a.x, a.y}, {b.x, a.y});
  AddLine(m, {b.x, a.y}, {b.x, b.y});
  AddLine(m, {b.x, b.y}, {a.x, b.y});
  AddLine(m, {a.x, b.y}, {a.x, a.y});
}

std::shared_ptr<Mesh> Markings(const PitchLayout& p) {
  auto m = std::make_shared<Mesh>();
  const float L = p.halfLength, W = p.halfWidth;
  AddRect(*m, {-W, -L}, {W, L});
  AddLine(*m, {-W, 0}, {W, 0});
  AddArc(*m, {0, 0}, p.centreCircleRadius, 0, 2 * kPi, 64);
  for (int end = -1; end <= 1; end += 2) {
    const float gl = L * static_cast<float>(end);
    const float in = -static_cast<float>(end);  // towards the centre
    AddRect(*m, {-p.penaltyAreaHalfWidth, gl}, {p.penaltyAreaHalfWidth, gl + in * p.penaltyAreaDepth});
    const float goalAreaHalf = p.goalHalfWidth + 5.5f, goalAreaDepth = 5.5f;
    AddRect(*m, {-goalAreaHalf, gl}, {goalAreaHalf, gl + in * goalAreaDepth});
    // Penalty spot and the arc outside the area.
    const Vec2 spot{0.0f, gl + in * 11.0f};
    AddArc(*m, spot, 0.15f, 0, 2 * kPi, 8);
    const float edge = p.penaltyAreaDepth - 11.0f;  // spot to area edge
    if (edge < p.centreCircleRadius) {
      const float half = std::acos(edge / p.centreCircleRadius);
      const float mid = end > 0 ? kPi : 0.0f;  // the arc faces the centre
      AddArc(*m, spot, p.centreCircleRadius, mid - half, mid + half, 20);
    }
    // Corner arcs.
    for (int side = -1; side <= 1; side += 2) {
      const Vec2 corner{W * static_cast<float>(side), gl};
      const float a0 = side > 0 ? (end > 0 ? kPi : 1.5f * kPi) : (end > 0 ? 0.5f * kPi : 0.0f);
      AddArc(*m, corner, 1.0f, a0, a0 + 0.5f * kPi, 6);
    }
  }
  AddArc(*m, {0, 0}, 0.15f, 0, 2 * kPi, 8);
  return m;
}

std::shared_ptr<Mesh> GoalFrames(const PitchLayout& p) {
  auto m = std::make_shared<Mesh>();
  const float r = 0.06f;
  for (int end = -1; end <= 1; end += 2) {
    const float z = p.halfLength * static_cast<float>(end);
    const float back = z + p.goalDepth * static_cast<float>(end);
    const float x = p.goalHalfWidth, h = p.goalHeight;
    AppendMesh(*m, *MakeCylinderBetween({-x, 0, z}, {-x, h, z}, r));
    AppendMesh(*m, *MakeCylinderBetween({x, 0, z}, {x, h, z}, r));
    AppendMesh(*m, *MakeCylinderBetween({-x - r, h, z}, {x + r, h, z}, r));
    // The net's supports: thin bars back from the frame.
    const float s = 0.025f;
    AppendMesh(*m, *MakeCylinderBetween({-x, h, z}, {-x, h * 0.8f, back}, s, 6));
    AppendMesh(*m, *MakeCylinderBetween({x, h, z}, {x, h * 0.8f, back}, s, 6));
    AppendMesh(*m, *MakeCylinderBetween({-x, h * 0.8f, back}, {-x, 0, back}, s, 6));
    AppendMesh(*m, *MakeCylinderBetween({x, h * 0.8f, back}, {x, 0, back}, s, 6));
    AppendMesh(*m, *MakeCylinderBetween({-x, 0, back}, {x, 0, back}, s, 6));
  }
  return m;
}

// A sloped stand along one side: a tier of crowd rising from the pitch side
// (local z = 0) to `depth` behind it, with a front wall, a back wall and a
// roof. Built facing -z (towards the pitch) and then turned into place.
struct StandMeshes {
  std::shared_ptr<Mesh> crowd, structure;
};

StandMeshes Stand(float length, float depth, float height, float uvPerUnit) {
  StandMeshes s;
  s.crowd = std::make_shared<Mesh>();
  Mesh& m = *s.crowd;
  const float hl = length * 0.5f;
  const Vec3 n = SafeNormalize(Vec3(0, depth, -height));
  m.vertices = {{-hl, 1.2f, 0}, {hl, 1.2f, 0}, {hl, height, depth}, {-hl, height, depth}};
  m.normals.assign(4, n);
  const float u = length * uvPerUnit;
  const float v = std::sqrt(depth * depth + height * height) / 8.0f;
  m.uvs = {{0, v}, {u, v}, {u, 0}, {0, 0}};
  m.indices = {0, 1, 2, 0, 2, 3};

  s.structure = std::make_shared<Mesh>();
  AppendMesh(*s.structure, *MakeBox({length, 1.2f, 0.3f}), glm::translate(Mat4(1.0f), {0, 0.6f, -0.15f}));
  AppendMesh(*s.structure, *MakeBox({length, height + 4.0f, 0.6f}),
             glm::translate(Mat4(1.0f), {0, (height + 4.0f) * 0.5f, depth + 0.3f}));
  AppendMesh(*s.structure, *MakeBox({length + 2.0f, 0.4f, depth * 0.7f}),
             glm::translate(Mat4(1.0f), {0, height + 4.0f, depth * 0.65f}) * glm::rotate(Mat4(1.0f), -0.12f, kRight));
  return s;
}

GameObject& Decoration(Scene& scene, const std::string& name, std::shared_ptr<Mesh> mesh,
                       std::shared_ptr<Material> material, Vec3 position = Vec3(0.0f), float yawDeg = 0.0f) {
  GameObject& o = scene.CreateObject(name);
  o.transform().SetPosition(position);
  if (yawDeg != 0.0f) o.transform().SetEulerAngles({0.0f, yawDeg, 0.0f});
  auto& r = o.AddComponent<MeshRenderer>();
  r.mesh = std::move(mesh);
  r.material = std::move(material);
  r.castShadow = false;
  return o;
}

// The sky above the horizon only: below it the cameras clear to the horizon's
// colour, which the lower half of a whole sphere would have drawn anyway. A
// dome all round the camera made a software rasteriser test every pixel of
// the screen against the depth of the grass in front of it.
std::shared_ptr<Mesh> SkyDome() {
  auto sphere = MakeSphere(450.0f, 12, 24);
  auto m = std::make_shared<Mesh>();
  const std::size_t upper = 7 * 25;  // rings 0-6 (the zenith to the horizon) of 25 vertices
  m->vertices.assign(sphere->vertices.begin(), sphere->vertices.begin() + upper);
  m->uvs.assign(sphere->uvs.begin(), sphere->uvs.begin() + upper);
  m->normals.assign(upper, Vec3(0.0f));  // unlit
  for (const Vec3& v : m->vertices) {
    const float h = std::clamp(v.y / 450.0f, 0.0f, 1.0f);
    const Vec4 zenith{0.28f, 0.5f, 0.85f, 1.0f};
    m->colors.push_back(kSkyHorizon + (zenith - kSkyHorizon) * std::sqrt(h));
  }
  for (std::size_t i = 0; i + 3 <= sphere->indices.size(); i += 3)
    if (sphere->indices[i] < upper && sphere->indices[i + 1] < upper && sphere->indices[i + 2] < upper)
      m->indices.insert(m->indices.end(), sphere->indices.begin() + static_cast<std::ptrdiff_t>(i),
                        sphere->indices.begin() + static_cast<std::ptrdiff_t>(i + 3));
  return m;
}

std::shared_ptr<Mesh> Floodlight(float height) {
  auto m = std::make_shared<Mesh>();
  auto mast = MakeCylinder(0.5f, height, 8);
  mast->colors.assign(mast->vertices.size(), Vec4(0.55f, 0.57f, 0.6f, 1.0f));
  AppendMesh(*m, *mast);
  auto frame = MakeBox({6.0f, 3.0f, 0.6f});
  frame->colors.assign(frame->vertices.size(), Vec4(0.3f, 0.3f, 0.32f, 1.0f));
  AppendMesh(*m, *frame, glm::translate(Mat4(1.0f), {0, height + 1.5f, 0}));
  auto lamps = MakeBox({5.4f, 2.4f, 0.2f});
  lamps->colors.assign(lamps->vertices.size(), Vec4(1.0f, 1.0f, 0.92f, 1.0f));
  for (auto& n : lamps->normals) n = Vec3(0.0f);  // glowing: unlit
  AppendMesh(*m, *lamps, glm::translate(Mat4(1.0f), {0, height + 1.5f, -0.4f}));
  return m;
}

}  // namespace

void DressStadium(Scene& scene, const PitchLayout& layout) {
  const float L = layout.halfLength, W = layout.halfWidth;
  const float margin = 6.0f;

  // The grass around and under the pitch, with its mown bands across the length.
  const Vec2 grassSize{2.0f * (W + margin), 2.0f * (L + margin)};
  Decoration(scene, "Pitch", MownGrass(grassSize), MakeMaterial(Vec4(1.0f)));
  // Ground beyond the mown grass: a frame of four strips, so no pixel is drawn twice.
  {
    auto surround = std::make_shared<Mesh>();
    const float outer = 200.0f, gx = grassSize.x * 0.5f, gz = grassSize.y * 0.5f;
    auto strip = [&](Vec2 a, Vec2 b) {
      auto m = MakePlane(b - a);
      AppendMesh(*surround, *m, glm::translate(Mat4(1.0f), {(a.x + b.x) * 0.5f, 0.0f, (a.y + b.y) * 0.5f}));
    };
    strip({-outer, gz}, {outer, outer});
    strip({-outer, -outer}, {outer, -gz});
    strip({-outer, -gz}, {-gx, gz});
    strip({gx, -gz}, {outer, gz});
    Decoration(scene, "PitchSurround", surround, MakeMaterial({0.2f, 0.42f, 0.18f, 1.0f}), {0.0f, -0.01f, 0.0f}).layer = kStadiumLayer;
  }
  Decoration(scene, "PitchMarkings", Markings(layout), MakeMaterial({0.96f, 0.96f, 0.96f, 1.0f}));
  Decoration(scene, "GoalFrames", GoalFrames(layout), MakeMaterial({1.0f, 1.0f, 1.0f, 1.0f}));

  // Advertising boards around the pitch, where the match scene's ball-stop
  // walls stand, with the catch net on top of them.
  auto boards = std::make_shared<Material>();
  boards->mainTexture = BoardTexture();
  const float bx = W + tuning::kBoardDistance, bz = L + tuning::kBoardDistance, bh = tuning::kBoardHeight;
  auto sideBoard = MakeBox({0.15f, bh, 2.0f * bz});
  for (auto& uv : sideBoard->uvs) uv = {uv.x * 2.0f * bz / 8.0f, uv.y};
  auto endBoard = MakeBox({2.0f * bx, bh, 0.15f});
  for (auto& uv : endBoard->uvs) uv = {uv.x * 2.0f * bx / 8.0f, uv.y};
  Decoration(scene, "BoardsLeft", sideBoard, boards, {-bx, bh * 0.5f, 0.0f});
  Decoration(scene, "BoardsRight", sideBoard, boards, {bx, bh * 0.5f, 0.0f});
  Decoration(scene, "BoardsNorth", endBoard, boards, {0.0f, bh * 0.5f, bz});
  Decoration(scene, "BoardsSouth", endBoard, boards, {0.0f, bh * 0.5f, -bz});
  {
    const float nh = tuning::kCatchNetHeight - bh, ny = bh + nh * 0.5f;
    const int rows = static_cast<int>(nh / 0.75f);
    auto net = std::make_shared<Mesh>();
    auto place = [](Vec3 at) { return glm::translate(Mat4(1.0f), at); };
    for (float s : {-1.0f, 1.0f}) {
      AppendMesh(*net, *MakeGrid(kForward, kUp, {2.0f * bz, nh}, static_cast<int>(2.0f * bz / 0.75f), rows, true),
                 place({s * bx, ny, 0.0f}));
      AppendMesh(*net, *MakeGrid(kRight, kUp, {2.0f * bx, nh}, static_cast<int>(2.0f * bx / 0.75f), rows, true),
                 place({0.0f, ny, s * bz}));
    }
    Decoration(scene, "CatchNet", net, MakeMaterial({0.9f, 0.9f, 0.9f, 0.35f})).layer = kStadiumLayer;
  }

  // Four stands facing the pitch.
  auto crowd = MakeMaterial(Vec4(1.0f), CrowdTexture());
  auto concrete = MakeMaterial({0.62f, 0.62f, 0.65f, 1.0f});
  const float depth = 26.0f, height = 14.0f;
  const StandMeshes side = Stand(2.0f * (L + 8.0f), depth, height, 1.0f / 8.0f);
  const StandMeshes end = Stand(2.0f * (W + 8.0f), depth, height, 1.0f / 8.0f);
  // Far enough back for the corner view (the camera stands 15 behind the taker).
  const float sideGap = W + 18.0f, endGap = L + 18.0f;
  struct Place {
    const char* name;
    const StandMeshes* meshes;
    Vec3 at;
    float yaw;
  };
  const Place places[] = {{"StandEast", &side, {sideGap, 0.0f, 0.0f}, 90.0f},
                          {"StandWest", &side, {-sideGap, 0.0f, 0.0f}, -90.0f},
                          {"StandNorth", &end, {0.0f, 0.0f, endGap}, 0.0f},
                          {"StandSouth", &end, {0.0f, 0.0f, -endGap}, 180.0f}};
  for (const Place& p : places) {
    Decoration(scene, std::string(p.name) + "Crowd", p.meshes->crowd, crowd, p.at, p.yaw).layer = kStadiumLayer;
    Decoration(scene, p.name, p.meshes->structure, concrete, p.at, p.yaw).layer = kStadiumLayer;
  }

  auto lights = Floodlight(36.0f);
  auto lightMat = MakeMaterial(Vec4(1.0f));
  const float fx = W + 36.0f, fz = L + 36.0f;
  Decoration(scene, "FloodlightNE", lights, lightMat, {fx, 0.0f, fz}, 225.0f).layer = kStadiumLayer;
  Decoration(scene, "FloodlightNW", lights, lightMat, {-fx, 0.0f, fz}, 135.0f).layer = kStadiumLayer;
  Decoration(scene, "FloodlightSE", lights, lightMat, {fx, 0.0f, -fz}, -45.0f).layer = kStadiumLayer;
  Decoration(scene, "FloodlightSW", lights, lightMat, {-fx, 0.0f, -fz}, 45.0f).layer = kStadiumLayer;

  Decoration(scene, "Sky", SkyDome(), MakeMaterial(Vec4(1.0f))).layer = kStadiumLayer;
}

}  // namespace kb::content
