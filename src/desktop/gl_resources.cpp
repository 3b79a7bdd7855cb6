/*
 * Owns the GL objects behind the renderer and issues its draw calls. Init comes first, with a GL
 * context current; each frame then starts with BeginFrame, which binds the program and rewinds the
 * stream slots the draws rely on. Stored meshes are looked up with MeshFor and drawn with
 * DrawMesh, while geometry rebuilt each frame goes through DrawStream or DrawQuads. Both paths
 * share one vertex layout and one shader. The frame counter stamps each texture and mesh looked
 * up, and Collect frees by those stamps.
 */
#include "desktop/gl_resources.hpp"

#include <cmath>
#include <cstddef>

#include <glm/gtc/type_ptr.hpp>

#include "desktop/mip_chain.hpp"

namespace kb::desktop {
namespace {

// A version line must come before any other code in a shader, so this is put in front of the
// shared sources. GLSL ES has no default float precision in fragment shaders, hence the second
// line.
const char* ShaderHeader(bool gles) { return gles ? "#version 300 es\nprecision highp float;\n" : "#version 330 core\n"; }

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

// The texture is sampled even for untextured vertices; there v_tex is 0 and the mix yields white,
// which leaves the plain vertex colour.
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

// Returns 0 on failure, with the driver's log in `error` if one was passed; otherwise the caller
// owns the shader.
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

// Records the layout in the vertex array bound now, reading from the array buffer bound now, so
// callers must bind both first.
void SetupAttributes() {
  const auto stride = static_cast<GLsizei>(sizeof(Vertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, px)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, nx)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, u)));
  glEnableVertexAttribArray(3);
  // Normalised: a byte of 255 reaches the shader as 1.0.
  glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(Vertex, r)));
}

}  // namespace

bool GlResources::Init(bool gles, std::string* error) {
  const std::string head = ShaderHeader(gles);
  GLuint vs = Compile(GL_VERTEX_SHADER, head + kVertexSource, error);
  if (!vs) return false;
  GLuint fs = Compile(GL_FRAGMENT_SHADER, head + kFragmentSource, error);
  if (!fs) return false;
  program_ = glCreateProgram();
  glAttachShader(program_, vs);
  glAttachShader(program_, fs);
  // Locations take effect at the link, so they are bound before it; the numbers must match those
  // in SetupAttributes.
  glBindAttribLocation(program_, 0, "a_pos");
  glBindAttribLocation(program_, 1, "a_nrm");
  glBindAttribLocation(program_, 2, "a_uv");
  glBindAttribLocation(program_, 3, "a_col");
  glLinkProgram(program_);
  // The linked program keeps what it needs; the shaders go once nothing has them attached.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program_, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048];
    glGetProgramInfoLog(program_, sizeof log, nullptr, log);
    if (error) *error = std::string("link: ") + log;
    return false;
  }
  uMvp_ = glGetUniformLocation(program_, "u_mvp");
  uModel_ = glGetUniformLocation(program_, "u_model");
  uColor_ = glGetUniformLocation(program_, "u_color");
  uLight_ = glGetUniformLocation(program_, "u_light");
  uLit_ = glGetUniformLocation(program_, "u_lit");
  uTex_ = glGetUniformLocation(program_, "u_tex");

  // One white texel leaves colours unchanged when multiplied in, so untextured materials can use
  // the same shader. The filter is set because the default one expects mip levels this texture
  // lacks.
  const std::uint32_t px = 0xFFFFFFFFu;
  glGenTextures(1, &white_);
  glBindTexture(GL_TEXTURE_2D, white_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &px);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

  softDisc_ = std::make_shared<Texture>();
  softDisc_->width = softDisc_->height = 64;
  softDisc_->pixels.resize(64 * 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      // Texel centres are mapped to -1..1 across the disc: x = 0 gives 0.5 / 32 - 1 = -0.984.
      const float dx = (static_cast<float>(x) + 0.5f) / 32.0f - 1.0f, dy = (static_cast<float>(y) + 0.5f) / 32.0f - 1.0f;
      const float d = std::sqrt(dx * dx + dy * dy);
      // Opaque out to 5/6 of the radius, then fading to 0 at the rim: d = 0.9 gives 0.1 * 6 = 0.6.
      const float a = std::clamp((1.0f - d) * 6.0f, 0.0f, 1.0f);
      // The colour stays white where alpha is 0, so filtering across the rim brings in no dark
      // fringe.
      softDisc_->pixels[static_cast<std::size_t>(y * 64 + x)] = 0x00FFFFFFu | (static_cast<std::uint32_t>(a * 255.0f) << 24);
    }
  return true;
}

void GlResources::BeginFrame() {
  ++frame_;
  drawCalls_ = 0;
  // Hands the frame the same buffers again from the first, which is why a slot's contents last
  // just until a later frame reuses it.
  nextStreamSlot_ = 0;
  glUseProgram(program_);
  glActiveTexture(GL_TEXTURE0);
  glUniform1i(uTex_, 0);
}

GLuint GlResources::TextureFor(const Texture* t) {
  if (!t || t->width <= 0 || t->height <= 0 ||
      t->pixels.size() < static_cast<std::size_t>(t->width) * static_cast<std::size_t>(t->height))
    return white_;
  // A texture not seen before gets an empty entry here, whose zero id leads on to the upload.
  GlTexture& g = textures_[t];
  g.lastUsed = frame_;
  // The serial catches another texture at a reused address, the version a change to the same
  // texture's pixels.
  if (g.id && g.serial == t->serial() && g.version == t->version) return g.id;
  if (!g.id) glGenTextures(1, &g.id);
  glBindTexture(GL_TEXTURE_2D, g.id);
  // A changed texture of the same size is rewritten in place.
  UploadWithMipmaps(t->pixels.data(), t->width, t->height, g.width == t->width && g.height == t->height);
  // Stored after the upload, which compares the new size with the old one.
  g.width = t->width;
  g.height = t->height;
  // Bilinear between mip levels' nearest: trilinear costs a software rasteriser dearly.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  g.serial = t->serial();
  g.version = t->version;
  return g.id;
}

// The pointer leads into the map, whose entries stay put as it grows; it holds until the entry is
// erased, here for a reused address or in Collect.
GlMesh* GlResources::MeshFor(const std::shared_ptr<Mesh>& m) {
  if (!m || m->vertices.empty()) return nullptr;
  auto it = meshes_.find(m.get());
  // A freed mesh whose address was reused is a new mesh.
  if (it != meshes_.end() && it->second.owner.lock() != m) {
    glDeleteVertexArrays(1, &it->second.vao);
    glDeleteBuffers(1, &it->second.vbo);
    glDeleteBuffers(1, &it->second.ebo);
    meshes_.erase(it);
    it = meshes_.end();
  }
  GlMesh& g = it != meshes_.end() ? it->second : meshes_[m.get()];
  g.lastUsed = frame_;
  if (g.vao && g.version == m->version) return &g;
  const bool fresh = g.vao == 0;
  if (fresh) {
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ebo);
    g.owner = m;
  }
  scratch_.clear();
  scratch_.reserve(m->vertices.size());
  // Normals, uvs and colours may be shorter than the positions: the rest get an up normal, a zero
  // uv and white.
  for (std::size_t i = 0; i < m->vertices.size(); ++i) {
    const Vec3 p = m->vertices[i];
    const Vec3 n = i < m->normals.size() ? m->normals[i] : kUp;
    const Vec2 uv = i < m->uvs.size() ? m->uvs[i] : Vec2(0.0f);
    const Vec4 c = i < m->colors.size() ? m->colors[i] : Vec4(1.0f);
    scratch_.push_back({p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y, Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)});
  }
  // Only indices that name a vertex are kept.
  std::vector<std::uint32_t> idx;
  idx.reserve(m->indices.size());
  const std::size_t group = m->lines ? 2 : 3;
  // Goes by whole lines or triangles: one bad index drops its group, and a leftover is ignored, so
  // 7 triangle indices give at most two triangles.
  for (std::size_t i = 0; i + group <= m->indices.size(); i += group) {
    bool ok = true;
    for (std::size_t k = 0; k < group; ++k) ok = ok && m->indices[i + k] < m->vertices.size();
    if (ok) idx.insert(idx.end(), m->indices.begin() + static_cast<std::ptrdiff_t>(i),
                       m->indices.begin() + static_cast<std::ptrdiff_t>(i + group));
  }
  // The first upload is hinted as static; a mesh filled again after a non-zero version is expected
  // to keep changing.
  const GLenum usage = g.version != 0 && !fresh ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch_.size() * sizeof(Vertex)), scratch_.data(), usage);
  // The element buffer binding is stored in the vertex array, so that must be bound already. It is
  // unbound below so that a later binding can't alter this mesh.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(std::uint32_t)), idx.data(), usage);
  if (fresh) SetupAttributes();
  glBindVertexArray(0);
  g.count = static_cast<GLsizei>(idx.size());
  g.lines = m->lines;
  // The sphere encloses the bounding box, not the vertices tightly: a box of 2 x 2 x 1 has a
  // diagonal of 3 and so a radius of 1.5.
  Vec3 lo(1e30f), hi(-1e30f);
  for (const Vec3& p : m->vertices) lo = glm::min(lo, p), hi = glm::max(hi, p);
  g.centre = (lo + hi) * 0.5f;
  g.radius = glm::length(hi - lo) * 0.5f;
  g.halfSize = (hi - lo) * 0.5f;
  g.version = m->version;
  return &g;
}

// Looks every 300th frame and frees what has gone unused for more than 600. Something last used at
// frame 299 goes at 900 (601 frames), but one used at 300 stays until 1200. A mesh whose owner is
// gone goes at the next look, however recent its use.
void GlResources::Collect() {
  if (frame_ % 300 != 0) return;
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (frame_ - it->second.lastUsed > 600) {
      glDeleteTextures(1, &it->second.id);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    if (it->second.owner.expired() || frame_ - it->second.lastUsed > 600) {
      glDeleteVertexArrays(1, &it->second.vao);
      glDeleteBuffers(1, &it->second.vbo);
      glDeleteBuffers(1, &it->second.ebo);
      it = meshes_.erase(it);
    } else {
      ++it;
    }
  }
}

// Adds a slot when a frame streams more draws than any before it. The reference is good until the
// next call, which may move the vector's contents.
GlResources::StreamSlot& GlResources::NextStreamSlot() {
  if (nextStreamSlot_ == streamSlots_.size()) {
    StreamSlot slot;
    glGenVertexArrays(1, &slot.vao);
    glGenBuffers(1, &slot.vbo);
    glBindVertexArray(slot.vao);
    glBindBuffer(GL_ARRAY_BUFFER, slot.vbo);
    SetupAttributes();
    streamSlots_.push_back(slot);
  }
  return streamSlots_[nextStreamSlot_++];
}

void GlResources::PrepareStream(const std::vector<Vertex>& v, GLuint tex, const Mat4& mvp, bool lit) {
  StreamSlot& slot = NextStreamSlot();
  glBindVertexArray(slot.vao);
  glBindBuffer(GL_ARRAY_BUFFER, slot.vbo);
  const std::size_t bytes = v.size() * sizeof(Vertex);
  if (bytes > slot.capacity) {
    // Grown by half again, so a slowly growing stream settles after a few frames.
    slot.capacity = std::max(bytes, slot.capacity + slot.capacity / 2);
    // Allocates without data; the write below then fills just the part in use. With 1000 bytes
    // held and 1100 needed, the new capacity is max(1100, 1500) = 1500.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(slot.capacity), nullptr, GL_DYNAMIC_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), v.data());
  // The vertices are already placed, so the model matrix must leave their normals alone, and the
  // white colour below leaves their own colours alone.
  const Mat4 identity(1.0f);
  glUniformMatrix4fv(uMvp_, 1, GL_FALSE, glm::value_ptr(mvp));
  glUniformMatrix4fv(uModel_, 1, GL_FALSE, glm::value_ptr(identity));
  glUniform4f(uColor_, 1, 1, 1, 1);
  glUniform1f(uLit_, lit ? 1.0f : 0.0f);
  glBindTexture(GL_TEXTURE_2D, tex);
  ++drawCalls_;
}

void GlResources::DrawStream(const std::vector<Vertex>& v, GLenum mode, GLuint tex, const Mat4& mvp, bool lit) {
  // Returns before a slot is taken or a draw counted; glDrawArrays below uses the vertex array
  // PrepareStream left bound.
  if (v.empty()) return;
  PrepareStream(v, tex, mvp, lit);
  glDrawArrays(mode, 0, static_cast<GLsizei>(v.size()));
}

void GlResources::DrawQuads(const std::vector<Vertex>& v, GLuint tex, const Mat4& mvp, bool lit) {
  // Up to three vertices left over after the last full quad are not drawn.
  const std::size_t quads = v.size() / 4;
  if (quads == 0) return;
  PrepareStream(v, tex, mvp, lit);
  if (!quadIndices_) glGenBuffers(1, &quadIndices_);
  // Bound to the slot's vertex array (the element buffer is part of its state).
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndices_);
  // A quad's indices depend just on its position, so the buffer serves every stream and is rebuilt
  // only when too short; a smaller draw uses its beginning.
  if (quads > quadIndexQuads_) {
    // Room for half as many again, so a growing crowd of figures settles.
    quadIndexQuads_ = std::max(quads, quadIndexQuads_ + quadIndexQuads_ / 2);
    std::vector<std::uint32_t> idx;
    idx.reserve(quadIndexQuads_ * 6);
    for (std::uint32_t q = 0; q < quadIndexQuads_; ++q) {
      const std::uint32_t a = 4 * q;
      idx.insert(idx.end(), {a, a + 1, a + 2, a, a + 2, a + 3});
    }
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(std::uint32_t)), idx.data(),
                 GL_STATIC_DRAW);
  }
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_INT, nullptr);
}

// Sets a uniform of the bound program, so it belongs after BeginFrame. The direction points
// towards the sun and should have unit length: with the sun overhead, an upward face is scaled by
// 0.42 + 0.18 + 0.55 = 1.15 and a downward one by 0.42.
void GlResources::SetLight(Vec3 direction) { glUniform3f(uLight_, direction.x, direction.y, direction.z); }

// `mvp` must already include `model`: positions use `mvp` alone, and `model` just turns the
// normals for lighting. Line meshes are drawn unlit.
void GlResources::DrawMesh(const GlMesh& mesh, const Mat4& mvp, const Mat4& model, Vec4 colour, GLuint tex) {
  glUniformMatrix4fv(uMvp_, 1, GL_FALSE, glm::value_ptr(mvp));
  glUniformMatrix4fv(uModel_, 1, GL_FALSE, glm::value_ptr(model));
  glUniform4f(uColor_, colour.r, colour.g, colour.b, colour.a);
  glUniform1f(uLit_, mesh.lines ? 0.0f : 1.0f);
  glBindTexture(GL_TEXTURE_2D, tex);
  glBindVertexArray(mesh.vao);
  glDrawElements(mesh.lines ? GL_LINES : GL_TRIANGLES, mesh.count, GL_UNSIGNED_INT, nullptr);
  ++drawCalls_;
}

}  // namespace kb::desktop
