#include "presentation/TeamUniform.hpp"

#include "frontend/pref_keys.hpp"
#include "frontend/tournament_draw.hpp"
#include "platform/render.hpp"
#include "platform/runtime.hpp"

namespace kb {

namespace {
// The material slot of the body's renderer, searched on the body and then its
// children (a figure may sit on a child of the object the scene lists).
std::shared_ptr<Material>* MaterialSlot(GameObject& body) {
  if (auto* f = body.GetComponent<FigureRenderer>()) return &f->kit;
  if (auto* m = body.GetComponent<MeshRenderer>()) return &m->material;
  if (auto* f = body.GetComponentInChildren<FigureRenderer>(true)) return &f->kit;
  if (auto* m = body.GetComponentInChildren<MeshRenderer>(true)) return &m->material;
  return nullptr;
}
}  // namespace

std::shared_ptr<Material> OwnMaterial(GameObject& body) {
  std::shared_ptr<Material>* slot = MaterialSlot(body);
  if (!slot) return nullptr;
  auto own = *slot ? std::make_shared<Material>(**slot) : std::make_shared<Material>();
  *slot = own;
  return own;
}

void TeamUniform::Start() {
  Runtime& rt = runtime();
  const int count = static_cast<int>(uniform.size());
  // Out-of-range stored indices fall back to the nearest team, as the score
  // panels do, so the kit always matches the flag shown.
  teamno = ReadTeamIndex(rt.prefs(), rt.log(), prefkeys::kFlagPlayerNo, count);
  Dress(player);
  teamno = ReadMatchOpponent(rt.prefs(), rt.log(), count);
  Dress(opponent);
}

void TeamUniform::Dress(const std::vector<GameObject*>& bodies) {
  if (teamno < 0 || teamno >= static_cast<int>(uniform.size())) return;
  for (GameObject* body : bodies) {
    if (!body) continue;
    if (auto material = OwnMaterial(*body)) material->mainTexture = uniform[static_cast<std::size_t>(teamno)];
  }
}

}  // namespace kb
