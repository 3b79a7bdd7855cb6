/*
 * Start reads both team indices first, then picks the away kit, then dresses bodies and keepers.
 * The order matters: Dress takes its team from teamno, and DressKeepers reads the away look
 * through opponentKit. Materials are copied per body before a texture or colour is written.
 */
#include "presentation/TeamUniform.hpp"

#include "game_base/pref_keys.hpp"
#include "game_base/tournament_draw.hpp"
#include "platform/render.hpp"
#include "platform/runtime.hpp"

namespace kb {

namespace {
// The material slot of the body's renderer, searched on the body and then its
// children (a figure may sit on a child of the object the scene lists).
std::shared_ptr<Material>* MaterialSlot(GameObject& body) {
  // The body's own renderers win over those of its children, and a figure wins over a mesh at each
  // level.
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
  // An empty slot gets a default material, so the caller still has something to write to.
  auto own = *slot ? std::make_shared<Material>(**slot) : std::make_shared<Material>();
  *slot = own;
  return own;
}

void TeamUniform::Start() {
  Runtime& rt = runtime();
  const int count = static_cast<int>(uniform.size());
  // Out-of-range stored indices fall back to the nearest team, as the score
  // panels do, so the kit always matches the flag shown.
  const int home = ReadTeamIndex(rt.prefs(), rt.log(), prefkeys::kFlagPlayerNo, count);
  const int away = ReadMatchOpponent(rt.prefs(), rt.log(), count);
  // A second kit is considered only when there is one for each first kit; otherwise the away index
  // could miss in secondUniform.
  opponentKit = secondUniform.size() == uniform.size() ? AwayKit(kitLooks, home, away) : 0;
  teamno = home;
  Dress(player, uniform);
  teamno = away;
  Dress(opponent, opponentKit == 1 ? secondUniform : uniform);
  DressKeepers(home, away);
}

// Teams without looks cannot be compared, so they get the first kit.
int TeamUniform::AwayKit(const std::vector<std::array<KitLook, 2>>& looks, int home, int away) {
  const int n = static_cast<int>(looks.size());
  if (home < 0 || home >= n || away < 0 || away >= n) return 0;
  const auto& h = looks[static_cast<std::size_t>(home)];
  const auto& a = looks[static_cast<std::size_t>(away)];
  return AwayKitIndex(h[0], a[0], a[1]);
}

// An index outside the list leaves the bodies as the scene made them.
void TeamUniform::Dress(const std::vector<GameObject*>& bodies, const std::vector<std::shared_ptr<Texture>>& kits) {
  if (teamno < 0 || teamno >= static_cast<int>(kits.size())) return;
  for (GameObject* body : bodies) {
    if (!body) continue;
    if (auto material = OwnMaterial(*body)) material->mainTexture = kits[static_cast<std::size_t>(teamno)];
  }
}

void TeamUniform::DressKeepers(int home, int away) {
  const int n = static_cast<int>(kitLooks.size());
  if (keeperColours.empty() || home < 0 || home >= n || away < 0 || away >= n) return;
  const KitLook& h = kitLooks[static_cast<std::size_t>(home)][0];
  const KitLook& a = kitLooks[static_cast<std::size_t>(away)][static_cast<std::size_t>(opponentKit)];
  std::vector<Vec4> avoid = {h.shirt, h.shorts, a.shirt, a.shorts};
  const Vec4 homeKeeper = ChooseKeeperColour(keeperColours, 0, avoid);
  // The home keeper's colour joins the list before the away keeper chooses, which keeps the two
  // keepers apart where a clear colour exists.
  avoid.push_back(homeKeeper);
  const Vec4 awayKeeper = ChooseKeeperColour(keeperColours, 1, avoid);
  for (auto [keeper, colour] : {std::pair{keeperPlayer, homeKeeper}, std::pair{keeperOpponent, awayKeeper}})
    if (keeper)
      if (auto material = OwnMaterial(*keeper)) material->color = colour;
}

}  // namespace kb
