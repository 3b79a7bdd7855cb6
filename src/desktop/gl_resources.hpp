#pragma once
// The renderer's GL side: the one shader program, the GPU copies of the
// runtime's textures and meshes (made on first use, refreshed when their
// version changes, freed when unused for a while) and the buffers streamed
// geometry is drawn from.
#include "desktop/gl_api.hpp"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "desktop/figure.hpp"
#include "platform/assets.hpp"
#include "platform/math.hpp"

namespace kb::desktop {

// Every vertex the renderer draws: position, normal (zero: unlit), uv (below
// -100: untextured) and a colour.
using Vertex = FigureVertex;

inline std::uint8_t Byte(float f) { return static_cast<std::uint8_t>(std::clamp(f, 0.0f, 1.0f) * 255.0f + 0.5f); }

// A screen-space vertex of the UI.
inline Vertex V2(float x, float y, float u, float v, Vec4 c) {
  return {x, y, 0.0f, 0.0f, 0.0f, 0.0f, u, v, Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)};
}

// A mesh on the GPU, with its bounding sphere for sorting.
struct GlMesh {
  GLuint vao = 0, vbo = 0, ebo = 0;
  std::uint64_t version = 0;
  GLsizei count = 0;
  bool lines = false;
  Vec3 centre{0.0f};  // bounding sphere, mesh space
  float radius = 0.0f;
  Vec3 halfSize{0.0f};  // the bounding box's half extents about `centre`
  std::weak_ptr<Mesh> owner;
  std::uint64_t lastUsed = 0;
};

class GlResources {
 public:
  // Compiles the shader and makes the built-in textures; `gles` picks the
  // GLSL ES 3.00 header.
  bool Init(bool gles, std::string* error);
  // Starts a frame: the program bound, the draw count and streams reset.
  void BeginFrame();
  // Frees GPU copies nothing has drawn for a while (every few seconds).
  void Collect();

  // The GPU copy of `t`; the white texture for none or an empty one.
  GLuint TextureFor(const Texture* t);
  // The GPU copy of `m`, or null for an empty mesh.
  GlMesh* MeshFor(const std::shared_ptr<Mesh>& m);

  void SetLight(Vec3 direction);
  // One mesh with its model matrix, material colour and texture.
  void DrawMesh(const GlMesh& mesh, const Mat4& mvp, const Mat4& model, Vec4 colour, GLuint tex);
  // Vertices already in world (or screen) space.
  void DrawStream(const std::vector<Vertex>& v, GLenum mode, GLuint tex, const Mat4& mvp, bool lit);
  // The same for quads, four vertices each (0 1 2 3 around the quad), drawn
  // as two triangles through one shared index buffer: two vertices in three
  // fewer to send and shade than as separate triangles.
  void DrawQuads(const std::vector<Vertex>& v, GLuint tex, const Mat4& mvp, bool lit);

  GLuint white() const { return white_; }
  // A soft-edged white disc: blob shadows, particles, the touch stick.
  GLuint softDisc() { return TextureFor(softDisc_.get()); }
  int drawCalls() const { return drawCalls_; }
  std::uint64_t frame() const { return frame_; }

 private:
  struct GlTexture {
    GLuint id = 0;
    std::uint64_t serial = 0;  // which texture the copy is of: addresses get reused
    std::uint64_t version = 0;
    std::uint64_t lastUsed = 0;
    int width = 0, height = 0;
  };
  // Streamed geometry (figures, shadows, particles, UI): the n-th streamed
  // draw of a frame uses the n-th buffer, kept across frames and rewritten in
  // place, so the driver never holds a re-specified copy per draw.
  struct StreamSlot {
    GLuint vao = 0, vbo = 0;
    std::size_t capacity = 0;  // bytes
  };
  StreamSlot& NextStreamSlot();
  // Fills the next stream slot with `v` and sets the uniforms of a stream draw.
  void PrepareStream(const std::vector<Vertex>& v, GLuint tex, const Mat4& mvp, bool lit);

  GLuint program_ = 0;
  GLint uMvp_ = -1, uModel_ = -1, uColor_ = -1, uLight_ = -1, uLit_ = -1, uTex_ = -1;
  GLuint white_ = 0;
  std::shared_ptr<Texture> softDisc_;
  std::unordered_map<const Texture*, GlTexture> textures_;
  std::unordered_map<const Mesh*, GlMesh> meshes_;
  std::vector<StreamSlot> streamSlots_;
  GLuint quadIndices_ = 0;       // 0 1 2 0 2 3, 4 5 6 4 6 7, ...
  std::size_t quadIndexQuads_ = 0;  // how many quads it holds
  std::size_t nextStreamSlot_ = 0;
  std::vector<Vertex> scratch_;
  int drawCalls_ = 0;
  std::uint64_t frame_ = 0;
};

}  // namespace kb::desktop
