#include "desktop/renderer.hpp"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <unordered_map>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "desktop/figure.hpp"
#include "desktop/font_files.hpp"
#include "desktop/text.hpp"
#include "platform/render.hpp"
#include "platform/runtime.hpp"
#include "platform/ui.hpp"

namespace kb::desktop {

const char* ShaderHeader(bool gles) { return gles ? "#version 300 es\nprecision highp float;\n" : "#version 330 core\n"; }

namespace {

using Vertex = FigureVertex;

constexpr float kNoTexture = -1000.0f;

// Lighting per vertex (a sun and a sky term): the fragment stage stays one
// texture fetch and a multiply, which is what a software rasteriser can afford.
// Zero normals mark unlit geometry (sky, UI); uvs below -100 mark untextured
// vertices (skin, boots). No discard: it would turn off early depth tests.
const char* kVertexSource = R"(
in vec3 a_pos;
in vec3 a_nrm;
in vec2 a_uv;
in vec4 a_col;
uniform mat4 u_mvp;
uniform mat4 u_model;
uniform vec4 u_color;
uniform vec3 u_light;
uniform float u_lit;
out vec2 v_uv;
out vec4 v_col;
out float v_tex;
void main() {
  gl_Position = u_mvp * vec4(a_pos, 1.0);
  vec3 n = mat3(u_model) * a_nrm;
  float len = length(n);
  vec4 c = a_col * u_color;
  if (u_lit > 0.5 && len > 0.01) {
    n /= len;
    float sun = max(dot(n, u_light), 0.0);
    float sky = 0.5 + 0.5 * n.y;
    c.rgb *= 0.42 + 0.18 * sky + 0.55 * sun;
  }
  v_col = c;
  v_tex = a_uv.x < -100.0 ? 0.0 : 1.0;
  v_uv = a_uv;
}
)";

const char* kFragmentSource = R"(
in vec2 v_uv;
in vec4 v_col;
in float v_tex;
uniform sampler2D u_tex;
out vec4 o_color;
void main() {
  vec4 t = texture(u_tex, v_uv);
  o_color = mix(vec4(1.0), t, v_tex) * v_col;
}
)";

GLuint Compile(GLenum type, const std::string& src, std::string* error) {
  GLuint s = glCreateShader(type);
  const char* p = src.c_str();
  glShaderSource(s, 1, &p, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048];
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    if (error) *error = std::string("shader: ") + log;
    glDeleteShader(s);
    return 0;
  }
  return s;
}

void SetupAttributes() {
  const auto stride = static_cast<GLsizei>(sizeof(Vertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, px)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, nx)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, u)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(Vertex, r)));
}

std::uint8_t Byte(float f) { return static_cast<std::uint8_t>(std::clamp(f, 0.0f, 1.0f) * 255.0f + 0.5f); }

Vertex V2(float x, float y, float u, float v, Vec4 c) {
  return {x, y, 0.0f, 0.0f, 0.0f, 0.0f, u, v, Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)};
}

// A renderer-only random sequence (particles): never the game's random source,
// so drawing cannot change play.
struct VisualRandom {
  std::uint32_t s = 0x9E3779B9u;
  float Next() {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return static_cast<float>(s & 0xFFFFFF) / static_cast<float>(0x1000000);
  }
  float Range(float a, float b) { return a + (b - a) * Next(); }
};

struct Particle {
  Vec3 pos, vel;
  Vec4 colour;
  float life, maxLife, size;
};

}  // namespace

struct Renderer::Impl {
  bool gles = false;
  GLuint program = 0;
  GLint uMvp = -1, uModel = -1, uColor = -1, uLight = -1, uLit = -1, uTex = -1;
  // Streamed geometry (figures, shadows, particles, UI): the n-th streamed
  // draw of a frame uses the n-th buffer, kept across frames and rewritten in
  // place, so the driver never holds a re-specified copy per draw.
  struct StreamSlot {
    GLuint vao = 0, vbo = 0;
    std::size_t capacity = 0;  // bytes
  };
  std::vector<StreamSlot> streamSlots;
  std::size_t nextStreamSlot = 0;
  StreamSlot& NextStreamSlot();
  GLuint white = 0;
  std::shared_ptr<Texture> softDisc;  // blob shadows, particles, touch controls
  // The UI's fonts, each with its atlas on the GPU (the only copy kept).
  struct UiFont {
    Font font;
    GLuint atlas = 0;
  };
  UiFont regular, bold;
  bool LoadUiFont(FontWeight weight, UiFont& out);
  int drawCalls = 0;
  std::uint64_t frame = 0;
  VisualRandom rng;

  struct GlTexture {
    GLuint id = 0;
    std::uint64_t serial = 0;  // which texture the copy is of: addresses get reused
    std::uint64_t version = 0;
    std::uint64_t lastUsed = 0;
    int width = 0, height = 0;
  };
  std::unordered_map<const Texture*, GlTexture> textures;

  struct GlMesh {
    GLuint vao = 0, vbo = 0, ebo = 0;
    std::uint64_t version = 0;
    GLsizei count = 0;
    bool lines = false;
    Vec3 centre{0.0f};  // bounding sphere, mesh space
    float radius = 0.0f;
    std::weak_ptr<Mesh> owner;
    std::uint64_t lastUsed = 0;
  };
  std::unordered_map<const Mesh*, GlMesh> meshes;

  struct FigureState {
    std::string clip;
    Pose from{};
    Pose last{};
    float fade = 1.0f;
  };
  std::unordered_map<const FigureRenderer*, FigureState> figures;

  struct Emitter {
    int seenPlays = 0;
    float carry = 0.0f;
  };
  std::unordered_map<const ParticleSystem*, Emitter> emitters;
  std::vector<Particle> particles;

  std::vector<Vertex> scratch;

  // What this frame draws, gathered in one pass over the components.
  struct FrameLists {
    std::vector<MeshRenderer*> meshes;
    std::vector<FigureRenderer*> figures;
    std::vector<ParticleSystem*> particles;
    std::vector<Camera*> cameras;
    std::vector<GameObject*> uiRoots;
  } lists;
  void Gather(Runtime& rt);

  bool Init(bool useGles, std::string* error);
  GLuint TextureFor(const Texture* t);
  GlMesh* MeshFor(const std::shared_ptr<Mesh>& m);
  void Collect();
  void DrawStream(const std::vector<Vertex>& v, GLenum mode, GLuint tex, const Mat4& mvp, bool lit);
  void RenderCamera(const Camera& cam, int width, int height, float dt, bool main);
  void UpdateParticles(float dt);
  struct KitColourEntry {
    std::uint64_t serial = 0, version = 0;
    Vec4 colour{1.0f};
  };
  std::unordered_map<const Texture*, KitColourEntry> kitColours;
  Vec4 KitColour(const FigureRenderer& fr);
  void RenderUi(Runtime& rt, int width, int height, const TouchOverlay& touch, const FrameStats& stats);

  // UI batching.
  std::vector<Vertex> ui;
  GLuint uiTex = 0;
  Mat4 uiMvp{1.0f};
  void UiFlush();
  void UiQuad(const Rect& r, Vec4 uv, Vec4 colour, GLuint tex);
  void UiText(const std::string& text, const Rect& r, float size, Vec4 colour, TextAlign align, bool boldFont);
  void UiImage(const Image& img, const Rect& r, Vec4 colour);
  void UiFrame(const Rect& r, float thickness, Vec4 colour);
  void UiDisc(Vec2 centre, float radius, Vec4 colour);
};

void Renderer::Impl::Gather(Runtime& rt) {
  lists.meshes.clear();
  lists.figures.clear();
  lists.particles.clear();
  lists.cameras.clear();
  lists.uiRoots.clear();
  rt.ForEachComponent([&](Component& c) {
    if (!c.isActiveAndEnabled()) {
      // A hidden UI tree still needs no drawing; only shown elements count.
      return;
    }
    if (auto* m = dynamic_cast<MeshRenderer*>(&c)) lists.meshes.push_back(m);
    else if (auto* f = dynamic_cast<FigureRenderer*>(&c)) lists.figures.push_back(f);
    else if (auto* p = dynamic_cast<ParticleSystem*>(&c)) lists.particles.push_back(p);
    else if (auto* cam = dynamic_cast<Camera*>(&c)) lists.cameras.push_back(cam);
    else if (dynamic_cast<UiRect*>(&c)) {
      // Roots of the UI trees: objects with a UiRect whose parent has none.
      GameObject& o = c.gameObject();
      Transform* parent = o.transform().parent();
      if (parent && parent->gameObject().GetComponent<UiRect>()) return;
      if (std::find(lists.uiRoots.begin(), lists.uiRoots.end(), &o) == lists.uiRoots.end()) lists.uiRoots.push_back(&o);
    }
  });
}

bool Renderer::Impl::Init(bool useGles, std::string* error) {
  gles = useGles;
  const std::string head = ShaderHeader(gles);
  GLuint vs = Compile(GL_VERTEX_SHADER, head + kVertexSource, error);
  if (!vs) return false;
  GLuint fs = Compile(GL_FRAGMENT_SHADER, head + kFragmentSource, error);
  if (!fs) return false;
  program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glBindAttribLocation(program, 0, "a_pos");
  glBindAttribLocation(program, 1, "a_nrm");
  glBindAttribLocation(program, 2, "a_uv");
  glBindAttribLocation(program, 3, "a_col");
  glLinkProgram(program);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048];
    glGetProgramInfoLog(program, sizeof log, nullptr, log);
    if (error) *error = std::string("link: ") + log;
    return false;
  }
  uMvp = glGetUniformLocation(program, "u_mvp");
  uModel = glGetUniformLocation(program, "u_model");
  uColor = glGetUniformLocation(program, "u_color");
  uLight = glGetUniformLocation(program, "u_light");
  uLit = glGetUniformLocation(program, "u_lit");
  uTex = glGetUniformLocation(program, "u_tex");

  const std::uint32_t px = 0xFFFFFFFFu;
  glGenTextures(1, &white);
  glBindTexture(GL_TEXTURE_2D, white);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &px);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

  softDisc = std::make_shared<Texture>();
  softDisc->width = softDisc->height = 64;
  softDisc->pixels.resize(64 * 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      const float dx = (static_cast<float>(x) + 0.5f) / 32.0f - 1.0f, dy = (static_cast<float>(y) + 0.5f) / 32.0f - 1.0f;
      const float d = std::sqrt(dx * dx + dy * dy);
      const float a = std::clamp((1.0f - d) * 6.0f, 0.0f, 1.0f);
      softDisc->pixels[static_cast<std::size_t>(y * 64 + x)] = 0x00FFFFFFu | (static_cast<std::uint32_t>(a * 255.0f) << 24);
    }

  if (!LoadUiFont(FontWeight::Regular, regular)) {
    if (error)
      *error = "no font found: fontconfig offers no scalable font stb_truetype can read (install fonts-dejavu-core)";
    return false;
  }
  if (!LoadUiFont(FontWeight::Bold, bold)) bold = regular;
  return true;
}

bool Renderer::Impl::LoadUiFont(FontWeight weight, UiFont& out) {
  for (const std::string& file : SansFontFiles(weight))
    if (out.font.Load(file)) break;
  if (!out.font.loaded()) return false;
  // One byte per texel; the swizzle reads it as white with that coverage.
  glGenTextures(1, &out.atlas);
  glBindTexture(GL_TEXTURE_2D, out.atlas);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, out.font.atlasWidth(), out.font.atlasHeight(), 0, GL_RED, GL_UNSIGNED_BYTE,
               out.font.coverage().data());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, swizzle[0]);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, swizzle[1]);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, swizzle[2]);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, swizzle[3]);
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  out.font.DropCoverage();
  return true;
}

GLuint Renderer::Impl::TextureFor(const Texture* t) {
  if (!t || t->width <= 0 || t->height <= 0 ||
      t->pixels.size() < static_cast<std::size_t>(t->width) * static_cast<std::size_t>(t->height))
    return white;
  GlTexture& g = textures[t];
  g.lastUsed = frame;
  if (g.id && g.serial == t->serial() && g.version == t->version) return g.id;
  if (!g.id) glGenTextures(1, &g.id);
  glBindTexture(GL_TEXTURE_2D, g.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  // A changed texture of the same size is rewritten in place.
  if (g.width == t->width && g.height == t->height)
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, t->width, t->height, GL_RGBA, GL_UNSIGNED_BYTE, t->pixels.data());
  else
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->width, t->height, 0, GL_RGBA, GL_UNSIGNED_BYTE, t->pixels.data());
  g.width = t->width;
  g.height = t->height;
  glGenerateMipmap(GL_TEXTURE_2D);
  // Bilinear between mip levels' nearest: trilinear costs a software rasteriser dearly.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  g.serial = t->serial();
  g.version = t->version;
  return g.id;
}

Renderer::Impl::GlMesh* Renderer::Impl::MeshFor(const std::shared_ptr<Mesh>& m) {
  if (!m || m->vertices.empty()) return nullptr;
  auto it = meshes.find(m.get());
  // A freed mesh whose address was reused is a new mesh.
  if (it != meshes.end() && it->second.owner.lock() != m) {
    glDeleteVertexArrays(1, &it->second.vao);
    glDeleteBuffers(1, &it->second.vbo);
    glDeleteBuffers(1, &it->second.ebo);
    meshes.erase(it);
    it = meshes.end();
  }
  GlMesh& g = it != meshes.end() ? it->second : meshes[m.get()];
  g.lastUsed = frame;
  if (g.vao && g.version == m->version) return &g;
  const bool fresh = g.vao == 0;
  if (fresh) {
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ebo);
    g.owner = m;
  }
  scratch.clear();
  scratch.reserve(m->vertices.size());
  for (std::size_t i = 0; i < m->vertices.size(); ++i) {
    const Vec3 p = m->vertices[i];
    const Vec3 n = i < m->normals.size() ? m->normals[i] : kUp;
    const Vec2 uv = i < m->uvs.size() ? m->uvs[i] : Vec2(0.0f);
    const Vec4 c = i < m->colors.size() ? m->colors[i] : Vec4(1.0f);
    scratch.push_back({p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y, Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)});
  }
  // Only indices that name a vertex are kept.
  std::vector<std::uint32_t> idx;
  idx.reserve(m->indices.size());
  const std::size_t group = m->lines ? 2 : 3;
  for (std::size_t i = 0; i + group <= m->indices.size(); i += group) {
    bool ok = true;
    for (std::size_t k = 0; k < group; ++k) ok = ok && m->indices[i + k] < m->vertices.size();
    if (ok) idx.insert(idx.end(), m->indices.begin() + static_cast<std::ptrdiff_t>(i),
                       m->indices.begin() + static_cast<std::ptrdiff_t>(i + group));
  }
  const GLenum usage = g.version != 0 && !fresh ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch.size() * sizeof(Vertex)), scratch.data(), usage);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(std::uint32_t)), idx.data(), usage);
  if (fresh) SetupAttributes();
  glBindVertexArray(0);
  g.count = static_cast<GLsizei>(idx.size());
  g.lines = m->lines;
  Vec3 lo(1e30f), hi(-1e30f);
  for (const Vec3& p : m->vertices) lo = glm::min(lo, p), hi = glm::max(hi, p);
  g.centre = (lo + hi) * 0.5f;
  g.radius = glm::length(hi - lo) * 0.5f;
  g.version = m->version;
  return &g;
}

void Renderer::Impl::Collect() {
  if (frame % 300 != 0) return;
  for (auto it = textures.begin(); it != textures.end();) {
    if (frame - it->second.lastUsed > 600) {
      glDeleteTextures(1, &it->second.id);
      it = textures.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = meshes.begin(); it != meshes.end();) {
    if (it->second.owner.expired() || frame - it->second.lastUsed > 600) {
      glDeleteVertexArrays(1, &it->second.vao);
      glDeleteBuffers(1, &it->second.vbo);
      glDeleteBuffers(1, &it->second.ebo);
      it = meshes.erase(it);
    } else {
      ++it;
    }
  }
}

Renderer::Impl::StreamSlot& Renderer::Impl::NextStreamSlot() {
  if (nextStreamSlot == streamSlots.size()) {
    StreamSlot slot;
    glGenVertexArrays(1, &slot.vao);
    glGenBuffers(1, &slot.vbo);
    glBindVertexArray(slot.vao);
    glBindBuffer(GL_ARRAY_BUFFER, slot.vbo);
    SetupAttributes();
    streamSlots.push_back(slot);
  }
  return streamSlots[nextStreamSlot++];
}

void Renderer::Impl::DrawStream(const std::vector<Vertex>& v, GLenum mode, GLuint tex, const Mat4& mvp, bool lit) {
  if (v.empty()) return;
  StreamSlot& slot = NextStreamSlot();
  glBindVertexArray(slot.vao);
  glBindBuffer(GL_ARRAY_BUFFER, slot.vbo);
  const std::size_t bytes = v.size() * sizeof(Vertex);
  if (bytes > slot.capacity) {
    // Grown by half again, so a slowly growing stream settles after a few frames.
    slot.capacity = std::max(bytes, slot.capacity + slot.capacity / 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(slot.capacity), nullptr, GL_DYNAMIC_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), v.data());
  const Mat4 identity(1.0f);
  glUniformMatrix4fv(uMvp, 1, GL_FALSE, glm::value_ptr(mvp));
  glUniformMatrix4fv(uModel, 1, GL_FALSE, glm::value_ptr(identity));
  glUniform4f(uColor, 1, 1, 1, 1);
  glUniform1f(uLit, lit ? 1.0f : 0.0f);
  glBindTexture(GL_TEXTURE_2D, tex);
  glDrawArrays(mode, 0, static_cast<GLsizei>(v.size()));
  ++drawCalls;
}

// The shirt's average colour (top half of the kit texture, tinted): the
// figure's dot on small views.
Vec4 Renderer::Impl::KitColour(const FigureRenderer& fr) {
  if (!fr.kit) return Vec4(1.0f);
  const Texture* t = fr.kit->mainTexture.get();
  if (!t || t->width <= 0 || t->height <= 0 ||
      t->pixels.size() < static_cast<std::size_t>(t->width) * static_cast<std::size_t>(t->height))
    return fr.kit->color;
  auto& entry = kitColours[t];
  if (entry.serial != t->serial() || entry.version != t->version) {
    Vec4 sum(0.0f);
    int n = 0;
    for (int y = 0; y < std::max(1, t->height / 2); ++y)
      for (int x = 0; x < t->width; ++x, ++n) {
        const std::uint32_t p = t->pixels[static_cast<std::size_t>(y * t->width + x)];
        sum += Vec4(static_cast<float>(p & 0xFF), static_cast<float>((p >> 8) & 0xFF),
                    static_cast<float>((p >> 16) & 0xFF), 255.0f) / 255.0f;
      }
    entry = {t->serial(), t->version, n > 0 ? sum / static_cast<float>(n) : Vec4(1.0f)};
  }
  return entry.colour * fr.kit->color;
}

void Renderer::Impl::UpdateParticles(float dt) {
  for (ParticleSystem* ps : lists.particles) {
    Emitter& e = emitters[ps];
    const Vec3 origin = ps->transform().position();
    int burst = 0;
    if (ps->playCount() > e.seenPlays) burst = 60;
    e.seenPlays = ps->playCount();
    if (ps->isPlaying()) {
      e.carry += dt * 30.0f;
      burst += static_cast<int>(e.carry);
      e.carry -= std::floor(e.carry);
    }
    for (int i = 0; i < burst && particles.size() < 4000; ++i) {
      const float a = rng.Range(0.0f, 6.2831853f);
      const float s = rng.Range(1.0f, 5.0f);
      const float life = rng.Range(0.8f, 1.6f);
      Vec4 c = ps->color;
      c.r = std::clamp(c.r * rng.Range(0.8f, 1.2f), 0.0f, 1.0f);
      c.g = std::clamp(c.g * rng.Range(0.8f, 1.2f), 0.0f, 1.0f);
      particles.push_back({origin, {std::cos(a) * s, rng.Range(3.0f, 8.0f), std::sin(a) * s}, c, life, life,
                           rng.Range(0.12f, 0.25f)});
    }
  }
  // Emitters that went away.
  if (frame % 120 == 0) {
    const auto& live = lists.particles;
    for (auto it = emitters.begin(); it != emitters.end();)
      it = std::find(live.begin(), live.end(), it->first) == live.end() ? emitters.erase(it) : std::next(it);
  }
  for (Particle& p : particles) {
    p.vel.y -= 9.8f * dt;
    p.pos += p.vel * dt;
    p.life -= dt;
  }
  particles.erase(std::remove_if(particles.begin(), particles.end(), [](const Particle& p) { return p.life <= 0.0f; }),
                  particles.end());
}

void Renderer::Impl::RenderCamera(const Camera& cam, int width, int height, float dt, bool main) {
  const int vx = static_cast<int>(cam.viewport.x * static_cast<float>(width));
  const int vy = static_cast<int>(cam.viewport.y * static_cast<float>(height));
  const int vw = std::max(1, static_cast<int>(cam.viewport.z * static_cast<float>(width)));
  const int vh = std::max(1, static_cast<int>(cam.viewport.w * static_cast<float>(height)));
  glViewport(vx, vy, vw, vh);
  glEnable(GL_SCISSOR_TEST);
  glScissor(vx, vy, vw, vh);
  glClearColor(cam.clearColor.r, cam.clearColor.g, cam.clearColor.b, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  const Mat4 view = cam.ViewMatrix();
  const Mat4 proj = cam.ProjectionMatrix(static_cast<float>(vw) / static_cast<float>(vh));
  const Mat4 vp = proj * view;

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glDisable(GL_CULL_FACE);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  const Vec3 light = glm::normalize(Vec3(0.35f, 0.85f, -0.4f));
  glUniform3f(uLight, light.x, light.y, light.z);

  struct Item {
    const MeshRenderer* mr;
    GlMesh* mesh;
    Mat4 model;
    float depth;
  };
  std::vector<Item> opaque, transparent;
  const Vec3 eye = cam.transform().position();
  for (MeshRenderer* mr : lists.meshes) {
    if (!mr->enabled()) continue;
    GlMesh* g = MeshFor(mr->mesh);
    if (!g || g->count == 0) continue;
    const Mat4 model = mr->transform().localToWorldMatrix();
    const float alpha = mr->material ? mr->material->color.a : 1.0f;
    const bool blend = alpha < 0.99f || g->lines;
    // Sorting key: the far side of the bounding sphere, so the sky dome and
    // the big ground planes come after what stands on them.
    const float scale = std::max({glm::length(Vec3(model[0])), glm::length(Vec3(model[1])), glm::length(Vec3(model[2]))});
    Item item{mr, g, model, glm::length(Vec3(model * Vec4(g->centre, 1.0f)) - eye) + g->radius * scale};
    (blend ? transparent : opaque).push_back(item);
  }
  std::sort(transparent.begin(), transparent.end(), [](const Item& a, const Item& b) { return a.depth > b.depth; });
  // Near to far, so hidden pixels fail the depth test before shading.
  std::sort(opaque.begin(), opaque.end(), [](const Item& a, const Item& b) { return a.depth < b.depth; });
  auto drawItem = [&](const Item& it) {
    const Mat4 mvp = vp * it.model;
    glUniformMatrix4fv(uMvp, 1, GL_FALSE, glm::value_ptr(mvp));
    glUniformMatrix4fv(uModel, 1, GL_FALSE, glm::value_ptr(it.model));
    const Vec4 c = it.mr->material ? it.mr->material->color : Vec4(1.0f);
    glUniform4f(uColor, c.r, c.g, c.b, c.a);
    glUniform1f(uLit, it.mesh->lines ? 0.0f : 1.0f);
    glBindTexture(GL_TEXTURE_2D, TextureFor(it.mr->material ? it.mr->material->mainTexture.get() : nullptr));
    glBindVertexArray(it.mesh->vao);
    glDrawElements(it.mesh->lines ? GL_LINES : GL_TRIANGLES, it.mesh->count, GL_UNSIGNED_INT, nullptr);
    ++drawCalls;
  };
  glDisable(GL_BLEND);

  // Figures: one stream per kit texture.
  std::map<const Texture*, std::vector<Vertex>> batches;
  std::vector<Vertex> shadows;
  auto addShadow = [&](Vec3 at, float radius, float alpha) {
    const Vec4 c{0.0f, 0.0f, 0.0f, alpha};
    const float y = 0.015f;
    const Vertex q[4] = {
        {at.x - radius, y, at.z - radius, 0, 0, 0, 0, 0, 0, 0, 0, Byte(c.a)},
        {at.x + radius, y, at.z - radius, 0, 0, 0, 1, 0, 0, 0, 0, Byte(c.a)},
        {at.x + radius, y, at.z + radius, 0, 0, 0, 1, 1, 0, 0, 0, Byte(c.a)},
        {at.x - radius, y, at.z + radius, 0, 0, 0, 0, 1, 0, 0, 0, Byte(c.a)},
    };
    shadows.insert(shadows.end(), {q[0], q[1], q[2], q[0], q[2], q[3]});
  };
  std::vector<Vertex> dots;
  for (FigureRenderer* fr : lists.figures) {
    if (!fr->enabled()) continue;
    if (!main) {
      // Small views (the mini-map) show each figure as a dot in its shirt colour.
      const Vec3 at = fr->transform().position();
      const Vec4 c = KitColour(*fr);
      const float r = 1.3f, y = 0.3f;
      const Vertex q[4] = {
          {at.x - r, y, at.z - r, 0, 0, 0, 0, 0, Byte(c.r), Byte(c.g), Byte(c.b), 255},
          {at.x + r, y, at.z - r, 0, 0, 0, 1, 0, Byte(c.r), Byte(c.g), Byte(c.b), 255},
          {at.x + r, y, at.z + r, 0, 0, 0, 1, 1, Byte(c.r), Byte(c.g), Byte(c.b), 255},
          {at.x - r, y, at.z + r, 0, 0, 0, 0, 1, Byte(c.r), Byte(c.g), Byte(c.b), 255},
      };
      dots.insert(dots.end(), {q[0], q[1], q[2], q[0], q[2], q[3]});
      continue;
    }
    FigureState& st = figures[fr];
    std::string clipName = "rest";
    float t = 0.0f;
    bool loop = true;
    if (auto* anim = fr->GetComponent<Animation>()) {
      if (const AnimationClip* clip = anim->current()) {
        clipName = clip->name;
        loop = clip->loop;
        t = clip->length > 0.0f ? clip->time / clip->length : 0.0f;
        if (!clip->playing && !clip->loop) t = 1.0f;
      }
    }
    const bool keeper = fr->rig == "keeper";
    if (keeper && clipName == "rest") clipName = "goalkeeper_rest";
    Pose pose = SamplePose(fr->rig, clipName, t, loop);
    if (main) {
      if (clipName != st.clip) {
        st.from = st.last;
        st.fade = st.clip.empty() ? 1.0f : 0.0f;
        st.clip = clipName;
      }
      st.fade = std::min(1.0f, st.fade + dt / 0.12f);
      if (st.fade < 1.0f) pose = Blend(st.from, pose, st.fade);
      st.last = pose;
    } else {
      pose = st.last;
    }
    Quat head = IdentityQuat();
    if (fr->head) {
      head = glm::inverse(fr->transform().rotation()) * fr->head->rotation();
      const float angle = glm::angle(head);
      const float maxAngle = 80.0f * kDegToRad;
      if (angle > maxAngle) head = glm::slerp(IdentityQuat(), head, maxAngle / angle);
    }
    FigureLook look;
    look.keeper = keeper;
    look.skin = fr->skin;
    const Texture* kitTex = nullptr;
    if (fr->kit) {
      look.kitColor = fr->kit->color;
      kitTex = fr->kit->mainTexture.get();
      look.textured = kitTex != nullptr;
    }
    BuildFigure(pose, fr->transform().localToWorldMatrix(), head, look, batches[kitTex]);
    addShadow(fr->transform().position() + Vec3(0.15f, 0.0f, -0.12f), 0.55f, 0.38f);
  }
  for (auto& [tex, verts] : batches) DrawStream(verts, GL_TRIANGLES, TextureFor(tex), vp, true);
  for (const Item& it : opaque) drawItem(it);
  glEnable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
  DrawStream(dots, GL_TRIANGLES, TextureFor(softDisc.get()), vp, false);
  glEnable(GL_DEPTH_TEST);

  // Shadows sit on the grass: no depth writes, pulled towards the camera.
  glDepthMask(GL_FALSE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(-2.0f, -4.0f);
  DrawStream(shadows, GL_TRIANGLES, TextureFor(softDisc.get()), vp, false);
  glDisable(GL_POLYGON_OFFSET_FILL);
  for (const Item& it : transparent) drawItem(it);

  // Particles as camera-facing quads.
  if (main && !particles.empty()) {
    const Mat4 inv = glm::inverse(view);
    const Vec3 right = Vec3(inv[0]), up = Vec3(inv[1]);
    std::vector<Vertex> pv;
    pv.reserve(particles.size() * 6);
    for (const Particle& p : particles) {
      const Vec4 c{p.colour.r, p.colour.g, p.colour.b, p.colour.a * std::clamp(p.life / p.maxLife * 2.0f, 0.0f, 1.0f)};
      const Vec3 r = right * p.size, u = up * p.size;
      const Vec3 q[4] = {p.pos - r - u, p.pos + r - u, p.pos + r + u, p.pos - r + u};
      const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
      Vertex v[4];
      for (int i = 0; i < 4; ++i)
        v[i] = {q[i].x, q[i].y, q[i].z, 0, 0, 0, uv[i][0], uv[i][1], Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)};
      pv.insert(pv.end(), {v[0], v[1], v[2], v[0], v[2], v[3]});
    }
    DrawStream(pv, GL_TRIANGLES, TextureFor(softDisc.get()), vp, false);
  }
  glDepthMask(GL_TRUE);
  glDisable(GL_SCISSOR_TEST);
}

// --- UI ---

void Renderer::Impl::UiFlush() {
  if (ui.empty()) return;
  DrawStream(ui, GL_TRIANGLES, uiTex, uiMvp, false);
  ui.clear();
}

void Renderer::Impl::UiQuad(const Rect& r, Vec4 uv, Vec4 c, GLuint tex) {
  if (r.width <= 0.0f || r.height <= 0.0f || c.a <= 0.0f) return;
  if (tex != uiTex) {
    UiFlush();
    uiTex = tex;
  }
  const float x0 = r.x, y0 = r.y, x1 = r.x + r.width, y1 = r.y + r.height;
  const float u0 = uv.x, v0 = uv.y, u1 = uv.x + uv.z, v1 = uv.y + uv.w;
  const Vertex q[4] = {V2(x0, y0, u0, v0, c), V2(x1, y0, u1, v0, c), V2(x1, y1, u1, v1, c), V2(x0, y1, u0, v1, c)};
  ui.insert(ui.end(), {q[0], q[1], q[2], q[0], q[2], q[3]});
}

void Renderer::Impl::UiDisc(Vec2 centre, float radius, Vec4 colour) {
  UiQuad({centre.x - radius, centre.y - radius, radius * 2.0f, radius * 2.0f}, {0, 0, 1, 1}, colour,
         TextureFor(softDisc.get()));
}

// A frame of `thickness` pixels just outside `r` (the keyboard focus).
void Renderer::Impl::UiFrame(const Rect& r, float t, Vec4 colour) {
  UiQuad({r.x - t, r.y - t, r.width + 2 * t, t}, {0, 0, 1, 1}, colour, white);
  UiQuad({r.x - t, r.y + r.height, r.width + 2 * t, t}, {0, 0, 1, 1}, colour, white);
  UiQuad({r.x - t, r.y, t, r.height}, {0, 0, 1, 1}, colour, white);
  UiQuad({r.x + r.width, r.y, t, r.height}, {0, 0, 1, 1}, colour, white);
}

void Renderer::Impl::UiImage(const Image& img, const Rect& rect, Vec4 colour) {
  Rect r = rect;
  Vec4 uv{0, 0, 1, 1};
  GLuint tex = white;
  if (img.sprite && img.sprite->texture) {
    uv = img.sprite->uvRect;
    tex = TextureFor(img.sprite->texture.get());
    if (img.preserveAspect) {
      const float tw = uv.z * static_cast<float>(img.sprite->texture->width);
      const float th = uv.w * static_cast<float>(img.sprite->texture->height);
      if (tw > 0.0f && th > 0.0f) {
        const float s = std::min(r.width / tw, r.height / th);
        const float w = tw * s, h = th * s;
        r = {r.x + (r.width - w) * 0.5f, r.y + (r.height - h) * 0.5f, w, h};
      }
    }
  }
  const float f = std::clamp(img.fillAmount, 0.0f, 1.0f);
  switch (img.fill) {
    case FillMethod::None:
      UiQuad(r, uv, colour, tex);
      break;
    case FillMethod::Horizontal:  // fills from the left
      UiQuad({r.x, r.y, r.width * f, r.height}, {uv.x, uv.y, uv.z * f, uv.w}, colour, tex);
      break;
    case FillMethod::Vertical:  // fills from the bottom
      UiQuad({r.x, r.y + r.height * (1.0f - f), r.width, r.height * f},
             {uv.x, uv.y + uv.w * (1.0f - f), uv.z, uv.w * f}, colour, tex);
      break;
    case FillMethod::Radial: {  // clockwise from the top
      if (f <= 0.0f) break;
      if (tex != uiTex) {
        UiFlush();
        uiTex = tex;
      }
      const int steps = std::max(1, static_cast<int>(48.0f * f));
      const Vec2 c{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
      auto point = [&](float a) {
        // Walk the rectangle's edge: a ray from the centre clipped to the box.
        const float dx = std::sin(a), dy = -std::cos(a);
        const float sx = std::abs(dx) > 1e-6f ? 0.5f / std::abs(dx) : 1e9f;
        const float sy = std::abs(dy) > 1e-6f ? 0.5f / std::abs(dy) : 1e9f;
        const float s = std::min(sx, sy);
        return Vec2(0.5f + dx * s, 0.5f + dy * s);
      };
      const Vertex centre = V2(c.x, c.y, uv.x + uv.z * 0.5f, uv.y + uv.w * 0.5f, colour);
      for (int i = 0; i < steps; ++i) {
        const Vec2 a = point(6.2831853f * f * static_cast<float>(i) / static_cast<float>(steps));
        const Vec2 b = point(6.2831853f * f * static_cast<float>(i + 1) / static_cast<float>(steps));
        ui.push_back(centre);
        ui.push_back(V2(r.x + a.x * r.width, r.y + a.y * r.height, uv.x + uv.z * a.x, uv.y + uv.w * a.y, colour));
        ui.push_back(V2(r.x + b.x * r.width, r.y + b.y * r.height, uv.x + uv.z * b.x, uv.y + uv.w * b.y, colour));
      }
      break;
    }
  }
}

void Renderer::Impl::UiText(const std::string& text, const Rect& r, float size, Vec4 colour, TextAlign align,
                            bool boldFont) {
  const UiFont& face = boldFont ? bold : regular;
  const Font& font = face.font;
  if (!font.loaded() || text.empty() || size <= 0.0f) return;
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (true) {
    const std::size_t nl = text.find('\n', start);
    lines.push_back(text.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  const float lh = font.LineHeight(size);
  float baseline = r.y + (r.height - lh * static_cast<float>(lines.size())) * 0.5f + font.Ascent(size);
  std::vector<GlyphQuad> quads;
  for (const std::string& line : lines) {
    const float w = font.LineWidth(line, size);
    float x = r.x;
    if (align == TextAlign::Center) x = r.x + (r.width - w) * 0.5f;
    if (align == TextAlign::Right) x = r.x + r.width - w;
    font.Layout(line, size, x, baseline, quads);
    baseline += lh;
  }
  const GLuint tex = face.atlas;
  for (const GlyphQuad& q : quads)
    UiQuad({q.x0, q.y0, q.x1 - q.x0, q.y1 - q.y0}, {q.s0, q.t0, q.s1 - q.s0, q.t1 - q.t0}, colour, tex);
}

void Renderer::Impl::RenderUi(Runtime& rt, int width, int height, const TouchOverlay& touch, const FrameStats& stats) {
  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  uiMvp = glm::ortho(0.0f, static_cast<float>(width), static_cast<float>(height), 0.0f, -1.0f, 1.0f);
  uiTex = white;
  const Vec2 screen{static_cast<float>(width), static_cast<float>(height)};
  const float scale = UiScale(screen);

  std::vector<GameObject*> roots = lists.uiRoots;
  auto order = [](std::vector<GameObject*>& v) {
    std::stable_sort(v.begin(), v.end(), [](GameObject* a, GameObject* b) {
      const auto* ra = a->GetComponent<UiRect>();
      const auto* rb = b->GetComponent<UiRect>();
      return (ra ? ra->sortOrder : 0) < (rb ? rb->sortOrder : 0);
    });
  };
  order(roots);
  // The keyboard focus and the text field being typed in (UI navigation).
  const Component* focus = rt.navigation().focusVisible() ? rt.navigation().focused(rt) : nullptr;
  const InputField* typingInto = rt.navigation().editing(rt);
  const bool caretOn = std::fmod(rt.time().realtimeSinceStartup, 1.0) < 0.6;
  std::function<void(GameObject&)> visit = [&](GameObject& o) {
    if (!o.activeInHierarchy()) return;
    if (auto* r = o.GetComponent<UiRect>()) {
      Rect rect = r->ScreenRect(screen);
      const auto* button = o.GetComponent<Button>();
      const bool focused = focus && &focus->gameObject() == &o;
      if (auto* img = o.GetComponent<Image>(); img && img->enabled()) {
        Vec4 colour = img->color;
        if (button && button->ShowsPressed()) {
          // Pressed: darker and pushed in a little.
          colour = Vec4(Vec3(colour) * 0.55f, colour.a);
          const float in = 3.0f * scale;
          rect = {rect.x + in, rect.y + in, rect.width - 2 * in, rect.height - 2 * in};
        } else if (focused) {
          colour = Vec4(glm::mix(Vec3(colour), Vec3(1.0f), 0.22f), colour.a);
        }
        UiImage(*img, rect, colour);
      }
      if (focused) UiFrame(rect, std::max(3.0f, 4.0f * scale), {1.0f, 0.86f, 0.25f, 1.0f});
      if (auto* txt = o.GetComponent<Text>(); txt && txt->enabled())
        UiText(txt->text, rect, txt->fontSize * scale, txt->color, txt->align, txt->bold);
      if (auto* field = o.GetComponent<InputField>(); field && field->enabled()) {
        const bool empty = field->text.empty();
        const float pad = 14.0f * scale;
        const Rect inner{rect.x + pad, rect.y, std::max(0.0f, rect.width - 2 * pad), rect.height};
        const float size = rect.height * 0.55f;
        UiText(empty ? field->placeholder : field->text, inner, size,
               empty ? Vec4(0.5f, 0.5f, 0.5f, 1.0f) : Vec4(0.1f, 0.1f, 0.1f, 1.0f), TextAlign::Left, false);
        if (field == typingInto && caretOn) {
          const float x = inner.x + (empty ? 0.0f : regular.font.LineWidth(field->text, size)) + 2.0f * scale;
          UiQuad({x, rect.y + rect.height * 0.2f, std::max(2.0f, 2.5f * scale), rect.height * 0.6f}, {0, 0, 1, 1},
                 {0.1f, 0.1f, 0.1f, 1.0f}, white);
        }
      }
    }
    std::vector<GameObject*> kids;
    for (Transform* t : o.transform().children()) kids.push_back(&t->gameObject());
    order(kids);
    for (GameObject* k : kids) visit(*k);
  };
  for (GameObject* root : roots) visit(*root);

  // The immediate-mode GUI pass (shot and stamina bars).
  for (const GuiDraw& d : rt.gui().draws()) UiQuad(d.rect, {0, 0, 1, 1}, d.tint, TextureFor(d.texture));

  if (touch.visible) {
    UiDisc(touch.stickCentre, touch.stickRadius, {1, 1, 1, 0.18f});
    UiDisc(touch.knob, touch.stickRadius * 0.45f, {1, 1, 1, 0.45f});
  }
  if (stats.show) {
    char line[160];
    std::snprintf(line, sizeof line, "%.1f fps  frame %.2f ms  sim %.2f ms  render %.2f ms  draws %d", stats.fps,
                  stats.frameMs, stats.simMs, stats.renderMs, drawCalls);
    const float size = 18.0f * std::max(scale, 0.75f);
    const float w = regular.font.LineWidth(line, size);
    UiQuad({8, 8, w + 16, size * 1.6f}, {0, 0, 1, 1}, {0, 0, 0, 0.6f}, white);
    UiText(line, {16, 8, w, size * 1.6f}, size, {1, 1, 0.6f, 1}, TextAlign::Left, false);
  }
  UiFlush();
  glDepthMask(GL_TRUE);
}

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {}
Renderer::~Renderer() = default;

bool Renderer::Init(bool gles, std::string* error) { return impl_->Init(gles, error); }
int Renderer::drawCalls() const { return impl_->drawCalls; }

void Renderer::Render(Runtime& rt, int width, int height, float dt, const TouchOverlay& touch, const FrameStats& stats) {
  Impl& m = *impl_;
  ++m.frame;
  m.drawCalls = 0;
  m.nextStreamSlot = 0;
  rt.SetScreenSize({static_cast<float>(width), static_cast<float>(height)});
  glUseProgram(m.program);
  glActiveTexture(GL_TEXTURE0);
  glUniform1i(m.uTex, 0);
  m.Gather(rt);
  m.UpdateParticles(dt);

  glViewport(0, 0, width, height);
  glClearColor(0.08f, 0.09f, 0.1f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  Camera* mainCam = nullptr;
  if (GameObject* o = rt.MainCamera())
    if (auto* c = o->GetComponent<Camera>(); c && c->enabled()) mainCam = c;
  if (mainCam) m.RenderCamera(*mainCam, width, height, dt, true);
  std::vector<Camera*> others;
  for (Camera* c : m.lists.cameras)
    if (c != mainCam && c->enabled()) others.push_back(c);
  std::stable_sort(others.begin(), others.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
  for (Camera* c : others) m.RenderCamera(*c, width, height, dt, false);

  m.RenderUi(rt, width, height, touch, stats);
  glBindVertexArray(0);
  m.Collect();
}

// --- offscreen ---

OffscreenTarget::~OffscreenTarget() {
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  if (colour_) glDeleteRenderbuffers(1, &colour_);
  if (depth_) glDeleteRenderbuffers(1, &depth_);
}

bool OffscreenTarget::Create(int width, int height) {
  width_ = width;
  height_ = height;
  glGenFramebuffers(1, &fbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glGenRenderbuffers(1, &colour_);
  glBindRenderbuffer(GL_RENDERBUFFER, colour_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
  glGenRenderbuffers(1, &depth_);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
  const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  return ok;
}

void OffscreenTarget::Bind() const { glBindFramebuffer(GL_FRAMEBUFFER, fbo_); }

void OffscreenTarget::FinishFrame() const { glFinish(); }

std::vector<std::uint8_t> OffscreenTarget::ReadPixels() const {
  std::vector<std::uint8_t> rows(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
  std::vector<std::uint8_t> flipped(rows.size());
  const std::size_t stride = static_cast<std::size_t>(width_) * 4;
  for (int y = 0; y < height_; ++y)
    std::copy_n(rows.data() + static_cast<std::size_t>(height_ - 1 - y) * stride, stride,
                flipped.data() + static_cast<std::size_t>(y) * stride);
  return flipped;
}

}  // namespace kb::desktop
