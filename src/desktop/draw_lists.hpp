#pragma once
// What a frame draws, gathered in one pass over the runtime's components.
#include <vector>

namespace kb {
class Camera;
class FigureRenderer;
class GameObject;
class MeshRenderer;
class ParticleSystem;
class Runtime;
}  // namespace kb

namespace kb::desktop {

struct DrawLists {
  std::vector<MeshRenderer*> meshes;
  std::vector<FigureRenderer*> figures;
  std::vector<ParticleSystem*> particles;
  std::vector<Camera*> cameras;
  std::vector<GameObject*> uiRoots;  // objects with a UiRect whose parent has none
};

// Refills `lists` with the active and enabled components of the runtime.
void GatherDrawLists(Runtime& runtime, DrawLists& lists);

}  // namespace kb::desktop
