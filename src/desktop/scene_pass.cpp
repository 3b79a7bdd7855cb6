#include "desktop/scene_pass.hpp"

#include <algorithm>
#include <cmath>

#include "desktop/goal_replay.hpp"
#include "platform/animation.hpp"
#include "platform/game_object.hpp"
#include "platform/render.hpp"
#include "platform/transform.hpp"

namespace kb::desktop {
namespace {

// A flat quad on the ground (y) of half-size `r`, as two triangles.
void GroundQuad(std::vector<Vertex>& out, Vec3 at, float r, float y, Vec4 c) {
  const std::uint8_t cr = Byte(c.r), cg = Byte(c.g), cb = Byte(c.b), ca = Byte(c.a);
  const Vertex q[4] = {
      {at.x - r, y, at.z - r, 0, 0, 0, 0, 0, cr, cg, cb, ca},
      {at.x + r, y, at.z - r, 0, 0, 0, 1, 0, cr, cg, cb, ca},
      {at.x + r, y, at.z + r, 0, 0, 0, 1, 1, cr, cg, cb, ca},
      {at.x - r, y, at.z + r, 0, 0, 0, 0, 1, cr, cg, cb, ca},
  };
  out.insert(out.end(), {q[0], q[1], q[2], q[0], q[2], q[3]});
}

// The head's turn relative to the body, limited to what a neck can do.
Quat HeadTurn(const FigureRenderer& fr) {
  if (!fr.head) return IdentityQuat();
  Quat head = glm::inverse(fr.transform().rotation()) * fr.head->rotation();
  const float angle = glm::angle(head);
  const float maxAngle = 80.0f * kDegToRad;
  if (angle > maxAngle) head = glm::slerp(IdentityQuat(), head, maxAngle / angle);
  return head;
}

constexpr float kPoseBlendSeconds = 0.12f;

// The six planes of a view's clip volume, taken from its view-projection
// matrix, each pointing inwards (x, y, z: normal; w: offset; not normalised,
// so a distance is divided by the normal's length).
class ViewVolume {
 public:
  explicit ViewVolume(const Mat4& m) {
    const glm::mat4 t = glm::transpose(m);  // rows of m as columns
    for (int i = 0; i < 3; ++i) {
      planes_[2 * i] = t[3] + t[i];
      planes_[2 * i + 1] = t[3] - t[i];
    }
    for (Vec4& p : planes_) p /= std::max(glm::length(Vec3(p)), 1e-20f);
  }
  // False only when the box of half extents `half` (mesh space, placed by
  // `model`) about `c` (world space) lies wholly outside one of the planes. A
  // box bounds the long, flat pieces (a stand, the boards) far closer than a
  // sphere: the mini-map's view no longer takes in the stands and the sky.
  bool MayShow(const Mat4& model, Vec3 c, Vec3 half) const {
    const Vec3 ax = Vec3(model[0]) * half.x, ay = Vec3(model[1]) * half.y, az = Vec3(model[2]) * half.z;
    for (const Vec4& p : planes_) {
      const Vec3 n(p);
      const float reach = std::abs(glm::dot(n, ax)) + std::abs(glm::dot(n, ay)) + std::abs(glm::dot(n, az));
      if (glm::dot(n, c) + p.w < -reach) return false;
    }
    return true;
  }

 private:
  Vec4 planes_[6];
};

}  // namespace

void ScenePass::Draw(const Camera& cam, ViewKind kind, const DrawLists& lists, int width, int height, float dt,
                     GlResources& gl, const ParticleEffects& particles) {
  const int vx = static_cast<int>(cam.viewport.x * static_cast<float>(width));
  const int vy = static_cast<int>(cam.viewport.y * static_cast<float>(height));
  const int vw = std::max(1, static_cast<int>(cam.viewport.z * static_cast<float>(width)));
  const int vh = std::max(1, static_cast<int>(cam.viewport.w * static_cast<float>(height)));
  glViewport(vx, vy, vw, vh);
  glEnable(GL_SCISSOR_TEST);
  glScissor(vx, vy, vw, vh);
  glClearColor(cam.clearColor.r, cam.clearColor.g, cam.clearColor.b, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  // A replay's main view looks from its own camera, in this camera's
  // viewport; a small view (the mini-map) keeps its camera and shows where
  // the replay has the ball and the players.
  const float aspect = static_cast<float>(vw) / static_cast<float>(vh);
  const ReplayView* replayCam = kind == ViewKind::Main ? replay_ : nullptr;
  const Mat4 view = replayCam ? replayCam->ViewMatrix() : cam.ViewMatrix();
  const Mat4 viewProj =
      (replayCam ? glm::perspective(replayCam->fieldOfView * kDegToRad, aspect, cam.nearClip, cam.farClip)
                 : cam.ProjectionMatrix(aspect)) *
      view;
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glDisable(GL_CULL_FACE);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  gl.SetLight(glm::normalize(Vec3(0.35f, 0.85f, -0.4f)));

  const Vec3 eye = replayCam ? replayCam->eye : cam.ViewPosition();
  SortMeshes(lists.meshes, cam.cullingMask, eye, viewProj, gl);
  // Each kit's stream keeps its storage from frame to frame: emptying the map
  // made every stream grow again from nothing, several hundred kilobytes
  // allocated, copied and freed a frame, which also spread the heap. A kit no
  // longer drawn keeps an empty stream, until there are more than a few.
  if (figureBatches_.size() > kKitStreamsKept) figureBatches_.clear();
  for (auto& batch : figureBatches_) batch.second.clear();
  shadows_.clear();
  dots_.clear();
  if (kind == ViewKind::Main) BuildFigures(lists.figures, eye, dt, gl.frame());
  else BuildFigureDots(lists.figures);

  // Opaque: figures and meshes.
  glDisable(GL_BLEND);
  for (auto& [tex, verts] : figureBatches_)
    if (!verts.empty()) gl.DrawQuads(verts, gl.TextureFor(tex), viewProj, true);
  DrawMeshes(opaque_, viewProj, gl);
  glEnable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
  gl.DrawStream(dots_, GL_TRIANGLES, gl.softDisc(), viewProj, false);
  glEnable(GL_DEPTH_TEST);

  // Shadows sit on the grass: no depth writes, pulled towards the camera.
  glDepthMask(GL_FALSE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(-2.0f, -4.0f);
  if (showShadows_) gl.DrawStream(shadows_, GL_TRIANGLES, gl.softDisc(), viewProj, false);
  glDisable(GL_POLYGON_OFFSET_FILL);
  DrawMeshes(transparent_, viewProj, gl);

  if (kind == ViewKind::Main && !particles.empty()) {
    particleQuads_.clear();
    particles.AppendQuads(view, particleQuads_);
    gl.DrawStream(particleQuads_, GL_TRIANGLES, gl.softDisc(), viewProj, false);
  }
  glDepthMask(GL_TRUE);
  glDisable(GL_SCISSOR_TEST);
}

void ScenePass::SortMeshes(const std::vector<MeshRenderer*>& meshes, std::uint32_t layers, Vec3 eye,
                           const Mat4& viewProj, GlResources& gl) {
  opaque_.clear();
  transparent_.clear();
  const ViewVolume volume(viewProj);
  for (MeshRenderer* mr : meshes) {
    if (!mr->enabled()) continue;
    const int layer = mr->gameObject().layer;
    if (layer < 0 || layer > 31 || ((layers >> layer) & 1u) == 0) continue;  // not this camera's
    GlMesh* g = gl.MeshFor(mr->mesh);
    if (!g || g->count == 0) continue;
    const PoseOverride* replayed = Replayed(mr);
    const Mat4 model = replayed ? replayed->model : mr->transform().localToWorldMatrix();
    const Vec3 centre = Vec3(model * Vec4(g->centre, 1.0f));
    // A mesh wholly outside the view draws no pixel: its vertices need not be
    // shaded nor its draw made (the mini-map skips the stands, the main view
    // what is behind it).
    if (!volume.MayShow(model, centre, g->halfSize)) continue;
    const float scale = std::max({glm::length(Vec3(model[0])), glm::length(Vec3(model[1])), glm::length(Vec3(model[2]))});
    const float radius = g->radius * scale;
    const float alpha = mr->material ? mr->material->color.a : 1.0f;
    const bool blend = alpha < 0.99f || g->lines;
    // Sorting key: the far side of the bounding sphere, so the sky dome and
    // the big ground planes come after what stands on them.
    const MeshItem item{mr, g, model, glm::length(centre - eye) + radius};
    (blend ? transparent_ : opaque_).push_back(item);
  }
  std::sort(transparent_.begin(), transparent_.end(), [](const MeshItem& a, const MeshItem& b) { return a.depth > b.depth; });
  // Near to far, so hidden pixels fail the depth test before shading.
  std::sort(opaque_.begin(), opaque_.end(), [](const MeshItem& a, const MeshItem& b) { return a.depth < b.depth; });
}

void ScenePass::DrawMeshes(const std::vector<MeshItem>& items, const Mat4& viewProj, GlResources& gl) {
  for (const MeshItem& it : items) {
    const Material* material = it.renderer->material.get();
    gl.DrawMesh(*it.mesh, viewProj * it.model, it.model, material ? material->color : Vec4(1.0f),
                gl.TextureFor(material ? material->mainTexture.get() : nullptr));
  }
}

void ScenePass::BuildFigures(const std::vector<FigureRenderer*>& figures, Vec3 eye, float dt, std::uint64_t frame) {
  for (FigureRenderer* fr : figures) {
    if (!fr->enabled()) continue;
    const Texture* kitTex = nullptr;
    const FigureLook look = LookOf(*fr, fr->rig == "keeper", &kitTex);
    if (const PoseOverride* replayed = Replayed(fr)) {
      // As it stood then: its clip's pose at that moment, the head straight.
      BuildFigure(content::SamplePose(replayed->clip, replayed->clipTime, replayed->loop), replayed->model,
                  IdentityQuat(), look, eye, figureBatches_[kitTex]);
      GroundQuad(shadows_, Vec3(replayed->model[3]) + Vec3(0.15f, 0.0f, -0.12f), 0.55f, 0.015f, {0, 0, 0, 0.38f});
      continue;
    }
    BuildFigure(PoseFor(*fr, dt, frame), fr->transform().localToWorldMatrix(), HeadTurn(*fr), look, eye,
                figureBatches_[kitTex]);
    GroundQuad(shadows_, fr->transform().position() + Vec3(0.15f, 0.0f, -0.12f), 0.55f, 0.015f, {0, 0, 0, 0.38f});
  }
  ForgetFiguresGone(frame);
}

void ScenePass::BuildFigureDots(const std::vector<FigureRenderer*>& figures) {
  for (FigureRenderer* fr : figures) {
    if (!fr->enabled()) continue;
    const Vec4 c = KitColour(*fr);
    const PoseOverride* replayed = Replayed(fr);
    GroundQuad(dots_, replayed ? Vec3(replayed->model[3]) : fr->transform().position(), 1.3f, 0.3f,
               {c.r, c.g, c.b, 1.0f});
  }
}

Pose ScenePass::PoseFor(const FigureRenderer& fr, float dt, std::uint64_t frame) {
  std::string clipName = "rest";
  float t = 0.0f;
  bool loop = true;
  if (auto* anim = fr.GetComponent<Animation>()) {
    if (const AnimationClip* clip = anim->current()) {
      clipName = clip->name;
      loop = clip->loop;
      t = clip->length > 0.0f ? clip->time / clip->length : 0.0f;
      if (!clip->playing && !clip->loop) t = 1.0f;
    }
  }
  if (fr.rig == "keeper" && clipName == "rest") clipName = "goalkeeper_rest";
  Pose pose = content::SamplePose(clipName, t, loop);
  FigureState& st = figures_[&fr];
  if (clipName != st.clip) {
    st.from = st.last;
    st.fade = st.clip.empty() ? 1.0f : 0.0f;
    st.clip = clipName;
  }
  st.fade = std::min(1.0f, st.fade + dt / kPoseBlendSeconds);
  if (st.fade < 1.0f) pose = content::Blend(st.from, pose, st.fade);
  st.last = pose;
  st.seen = frame;
  return pose;
}

const PoseOverride* ScenePass::Replayed(const Component* c) const {
  if (!replay_) return nullptr;
  auto it = replay_->poses.find(c);
  return it == replay_->poses.end() ? nullptr : &it->second;
}

// Figures not drawn for a while are gone (a scene change): their blending
// state goes too, so a new figure at a reused address starts fresh.
void ScenePass::ForgetFiguresGone(std::uint64_t frame) {
  if (frame % 300 != 0) return;
  for (auto it = figures_.begin(); it != figures_.end();)
    it = frame - it->second.seen > 60 ? figures_.erase(it) : std::next(it);
}

// The shirt's average colour (top half of the kit texture, tinted): the
// figure's dot on small views.
Vec4 ScenePass::KitColour(const FigureRenderer& fr) {
  if (!fr.kit) return Vec4(1.0f);
  const Texture* t = fr.kit->mainTexture.get();
  if (!t || t->width <= 0 || t->height <= 0 ||
      t->pixels.size() < static_cast<std::size_t>(t->width) * static_cast<std::size_t>(t->height))
    return fr.kit->color;
  auto& entry = kitColours_[t];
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

}  // namespace kb::desktop
