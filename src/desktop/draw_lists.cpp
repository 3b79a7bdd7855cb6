#include "desktop/draw_lists.hpp"

#include <algorithm>

#include "platform/render.hpp"
#include "platform/runtime.hpp"
#include "platform/ui.hpp"

namespace kb::desktop {

void GatherDrawLists(Runtime& rt, DrawLists& lists) {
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

}  // namespace kb::desktop
