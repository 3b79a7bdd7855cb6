#pragma once
// One camera's view of the scene: the meshes (opaque near to far, then the
// transparent ones far to near), the figures posed from their animation clips
// with blob shadows, and the particles. Small views (the mini-map) show each
// figure as a dot in its shirt colour instead.
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "desktop/draw_lists.hpp"
#include "desktop/figure.hpp"
#include "desktop/gl_resources.hpp"
#include "desktop/particle_effects.hpp"

namespace kb {
class Camera;
class Component;
class FigureRenderer;
class MeshRenderer;
class Texture;
}  // namespace kb

namespace kb::desktop {

enum class ViewKind { Main, Small };
struct PoseOverride;
struct ReplayView;

class ScenePass {
 public:
  // Draws into the camera's viewport of the `width`×`height` target; `dt`
  // advances the figures' pose blending (main view only).
  void Draw(const Camera& cam, ViewKind kind, const DrawLists& lists, int width, int height, float dt,
            GlResources& gl, const ParticleEffects& particles);
  // Off: the figures' blob shadows are left out (a benchmark's measure).
  void SetShadows(bool on) { showShadows_ = on; }
  // While set, the ball and figures are drawn where the replay has them (a
  // goal replay), the main view from the replay's camera. Not owned.
  void SetReplay(const ReplayView* replay) { replay_ = replay; }

 private:
  struct MeshItem {
    const MeshRenderer* renderer;
    GlMesh* mesh;
    Mat4 model;
    float depth;  // sorting key
  };
  // What a figure showed last, to blend into a new clip.
  struct FigureState {
    std::string clip;
    Pose from{};
    Pose last{};
    float fade = 1.0f;
    std::uint64_t seen = 0;  // frame last drawn
  };
  struct KitColourEntry {
    std::uint64_t serial = 0, version = 0;
    Vec4 colour{1.0f};
  };

  // The meshes on the camera's `layers` that may show in the view, opaque near
  // to far and translucent far to near.
  void SortMeshes(const std::vector<MeshRenderer*>& meshes, std::uint32_t layers, Vec3 eye, const Mat4& viewProj,
                  GlResources& gl);
  void DrawMeshes(const std::vector<MeshItem>& items, const Mat4& viewProj, GlResources& gl);
  // Where the replay being drawn has this ball mesh or figure; null: as it stands.
  const PoseOverride* Replayed(const Component* c) const;
  void BuildFigures(const std::vector<FigureRenderer*>& figures, Vec3 eye, float dt, std::uint64_t frame);
  void BuildFigureDots(const std::vector<FigureRenderer*>& figures);
  void ForgetFiguresGone(std::uint64_t frame);
  // The figure's clip pose now, blended over a short time from the last one
  // shown when the clip changes.
  Pose PoseFor(const FigureRenderer& figure, float dt, std::uint64_t frame);
  Vec4 KitColour(const FigureRenderer& figure);

  std::unordered_map<const FigureRenderer*, FigureState> figures_;
  std::unordered_map<const Texture*, KitColourEntry> kitColours_;
  // This view's geometry, kept between frames for their storage.
  std::vector<MeshItem> opaque_, transparent_;
  // One stream per kit texture; the key of an empty stream may name a texture
  // since freed, so only streams with vertices this frame read theirs.
  std::map<const Texture*, std::vector<Vertex>> figureBatches_;
  static constexpr std::size_t kKitStreamsKept = 16;
  std::vector<Vertex> shadows_, dots_, particleQuads_;
  bool showShadows_ = true;
  const ReplayView* replay_ = nullptr;
};

}  // namespace kb::desktop
