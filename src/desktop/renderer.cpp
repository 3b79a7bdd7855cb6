#include "desktop/renderer.hpp"

#include <algorithm>
#include <vector>

#include "desktop/draw_lists.hpp"
#include "desktop/gl_resources.hpp"
#include "desktop/particle_effects.hpp"
#include "desktop/scene_pass.hpp"
#include "desktop/ui_pass.hpp"
#include "platform/render.hpp"
#include "platform/runtime.hpp"

namespace kb::desktop {

struct Renderer::Impl {
  GlResources gl;
  DrawLists lists;
  ParticleEffects particles;
  const ParticleEffects noParticles{};  // shown when the parts leave them out
  ScenePass scene;
  UiPass ui;
  RenderParts parts;
  const ReplayView* replay = nullptr;
};

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {}
Renderer::~Renderer() = default;

bool Renderer::Init(bool gles, std::string* error) { return impl_->gl.Init(gles, error) && impl_->ui.Init(error); }
int Renderer::drawCalls() const { return impl_->gl.drawCalls(); }
void Renderer::SetParts(const RenderParts& parts) { impl_->parts = parts; }
void Renderer::SetReplayView(const ReplayView* view) { impl_->replay = view; }

void Renderer::Render(Runtime& rt, int width, int height, float dt, const TouchOverlay& touch, const FrameStats& stats) {
  Impl& m = *impl_;
  m.gl.BeginFrame();
  rt.SetScreenSize({static_cast<float>(width), static_cast<float>(height)});
  GatherDrawLists(rt, m.lists);
  m.particles.Update(m.lists.particles, dt, m.gl.frame());

  // The main camera first, then the others (the mini-map) by depth.
  Camera* mainCam = nullptr;
  if (GameObject* o = rt.MainCamera())
    if (auto* c = o->GetComponent<Camera>(); c && c->enabled()) mainCam = c;
  // A main view over the whole screen clears it itself; a second clear of
  // every pixel costs a software rasteriser a pass over the whole target.
  if (!mainCam || mainCam->viewport != Vec4(0.0f, 0.0f, 1.0f, 1.0f)) {
    glViewport(0, 0, width, height);
    glClearColor(0.08f, 0.09f, 0.1f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  if (!m.parts.figures) m.lists.figures.clear();
  m.scene.SetShadows(m.parts.shadows);
  const ParticleEffects& particles = m.parts.particles ? m.particles : m.noParticles;
  // A replay shows the past in every view (the mini-map shows the replay's
  // players too), and no celebration of the present over it.
  m.scene.SetReplay(m.replay);
  if (mainCam)
    m.scene.Draw(*mainCam, ViewKind::Main, m.lists, width, height, dt, m.gl, m.replay ? m.noParticles : particles);
  std::vector<Camera*> others;
  for (Camera* c : m.lists.cameras)
    if (c != mainCam && c->enabled() && m.parts.smallViews) others.push_back(c);
  std::stable_sort(others.begin(), others.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
  for (Camera* c : others) m.scene.Draw(*c, ViewKind::Small, m.lists, width, height, dt, m.gl, particles);
  m.scene.SetReplay(nullptr);

  if (m.parts.ui) m.ui.Draw(rt, m.lists.uiRoots, others, width, height, touch, stats, m.gl);
  glBindVertexArray(0);
  m.gl.Collect();
}

}  // namespace kb::desktop
