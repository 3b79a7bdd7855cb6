#pragma once
// The immediate-mode GUI: components draw textures at screen rectangles from
// OnGUI; the list is rebuilt every frame and read by the renderer. Rectangles
// are in screen pixels with y pointing down from the top.
//
// Like other immediate-mode GUIs it runs in passes: every frame the runtime
// calls OnGUI once for the layout pass (nothing is drawn) and once for the
// repaint pass (draws are recorded), always these two and in this order, with
// no extra pass per input event, so a frame does the same work whatever the
// input. Anything an OnGUI does besides drawing happens twice a frame.
#include <vector>

#include "platform/assets.hpp"
#include "platform/ui.hpp"

namespace kb {

struct GuiDraw {
  Rect rect;
  const Texture* texture = nullptr;  // null: a flat colour
  Vec4 tint{1.0f};
};

enum class GuiPass { Layout, Repaint };

// The passes of one frame, in order.
inline constexpr GuiPass kGuiPassesPerFrame[] = {GuiPass::Layout, GuiPass::Repaint};

class Gui {
 public:
  // Recorded only in the repaint pass.
  void DrawTexture(const Rect& rect, const Texture* texture, Vec4 tint = Vec4(1.0f)) {
    if (pass_ == GuiPass::Repaint) draws_.push_back({rect, texture, tint});
  }
  const std::vector<GuiDraw>& draws() const { return draws_; }
  GuiPass pass() const { return pass_; }
  void BeginPass(GuiPass pass) { pass_ = pass; }
  void Clear() { draws_.clear(); }

 private:
  std::vector<GuiDraw> draws_;
  GuiPass pass_ = GuiPass::Repaint;  // outside the frame's passes a draw is recorded
};

}  // namespace kb
