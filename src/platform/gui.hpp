#pragma once
// The immediate-mode GUI pass: components draw textures at screen rectangles
// from OnGUI; the list is rebuilt every frame and read by the renderer.
// Rectangles are in screen pixels with y pointing down from the top.
#include <vector>

#include "platform/assets.hpp"
#include "platform/ui.hpp"

namespace kb {

struct GuiDraw {
  Rect rect;
  const Texture* texture = nullptr;  // null: a flat colour
  Vec4 tint{1.0f};
};

class Gui {
 public:
  void DrawTexture(const Rect& rect, const Texture* texture, Vec4 tint = Vec4(1.0f)) {
    draws_.push_back({rect, texture, tint});
  }
  const std::vector<GuiDraw>& draws() const { return draws_; }
  void Clear() { draws_.clear(); }

 private:
  std::vector<GuiDraw> draws_;
};

}  // namespace kb
