#pragma once
// The screen UI over the 3D views: the UI trees (images, texts, text fields,
// the keyboard focus), the immediate-mode GUI draws, the touch stick and the
// F3 figures, batched into as few streamed draws as the textures allow.
#include <string>
#include <vector>

#include "desktop/font_files.hpp"
#include "desktop/gl_resources.hpp"
#include "desktop/overlays.hpp"
#include "desktop/text.hpp"
#include "platform/render.hpp"
#include "platform/ui.hpp"

namespace kb {
class Camera;
class GameObject;
class Runtime;
}  // namespace kb

namespace kb::desktop {

class UiPass {
 public:
  // Finds and loads the UI's fonts; false with a reason when there is none.
  bool Init(std::string* error);
  // `smallViews`: the cameras drawn in a part of the screen (the mini-map).
  void Draw(Runtime& rt, const std::vector<GameObject*>& roots, const std::vector<Camera*>& smallViews, int width,
            int height, const TouchOverlay& touch, const FrameStats& stats, GlResources& gl);

 private:
  // A font with its atlas on the GPU (the only copy kept).
  struct UiFont {
    Font font;
    GLuint atlas = 0;
  };
  static bool LoadFont(FontWeight weight, UiFont& out);

  bool DrawTree(Runtime& rt, const std::vector<GameObject*>& roots, Vec2 screen, float scale);
  void DrawBanner(const std::string& text, Vec2 screen, float scale);
  void DrawStats(const FrameStats& stats, float scale, int drawCalls);
  void Flush();
  void UseTexture(GLuint tex);
  void AddQuad(const Rect& r, Vec4 uv, Vec4 colour, GLuint tex);
  void AddText(const std::string& text, const Rect& r, float size, Vec4 colour, TextAlign align, bool bold);
  void AddImage(const Image& img, const Rect& r, Vec4 colour);
  void AddFrame(const Rect& r, float thickness, Vec4 colour);
  void AddDisc(Vec2 centre, float radius, Vec4 colour);
  // Draws the figure at once (the batch before it first), in a small 3D view
  // over `r`; the UI's flat state is restored after.
  void DrawFigure(const UiFigure& figure, const Rect& r, Vec2 screen, float seconds);

  UiFont regular_, bold_;
  GlResources* gl_ = nullptr;  // during Draw
  std::vector<Vertex> batch_;
  std::vector<Vertex> figure_;  // the figure being drawn, kept for its memory
  GLuint batchTex_ = 0;
  Mat4 projection_{1.0f};
  // The boxes drawn this frame, gathered while there is a banner to place.
  bool noteBoxes_ = false;
  std::vector<Rect> drawnBoxes_;
  // Reference pixels between the scoreboard and the screen's edges.
  static constexpr float kHudMargin = 12.0f;
};

}  // namespace kb::desktop
