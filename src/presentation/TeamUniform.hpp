#pragma once
// Dresses both sides in their national team's kit on start, by
// "flag_player_no" and the match's opponent ("flag_oplayer_no", or the
// tournament's draw). The away side wears its second kit when its first would
// be hard to tell from the home kit, and each keeper wears a colour that
// stands clear of both sides and of the other keeper.
#include <array>
#include <memory>
#include <vector>

#include "platform/assets.hpp"
#include "platform/component.hpp"
#include "platform/math.hpp"
#include "presentation/kit_colours.hpp"

namespace kb {

class GameObject;

class TeamUniform : public Component {
 public:
  // --- set in the scene ---
  std::vector<std::shared_ptr<Texture>> uniform;  // kit texture by national-team index
  // Pointers into its own scene, set at build or on start: the scene frees
  // those objects only when it unloads, with this one (scene.hpp).
  std::vector<GameObject*> player;                 // body objects of the user's side
  std::vector<GameObject*> opponent;               // body objects of the opposing side
  // Optional: without them every side wears its first kit and the keepers
  // keep the colours the scene gave them.
  std::vector<std::shared_ptr<Texture>> secondUniform;  // second kits, same order
  std::vector<std::array<KitLook, 2>> kitLooks;         // both kits' looks, same order
  GameObject* keeperPlayer = nullptr;
  GameObject* keeperOpponent = nullptr;
  std::vector<Vec4> keeperColours;  // tried from 0 (home keeper) and 1 (away keeper) on

  int teamno = 0;       // the index being applied
  int opponentKit = 0;  // the kit the opposing side wears: 0 first, 1 second

  void Start() override;

  // The kit (0 or 1) team `away` wears against team `home`'s first kit.
  static int AwayKit(const std::vector<std::array<KitLook, 2>>& looks, int home, int away);

 private:
  void Dress(const std::vector<GameObject*>& bodies, const std::vector<std::shared_ptr<Texture>>& kits);
  void DressKeepers(int home, int away);
};

// The renderer material of `body` (its figure's kit, else its mesh material),
// made the body's own copy first so that bodies sharing one material asset
// are changed one by one. Null when the body has no renderer.
std::shared_ptr<Material> OwnMaterial(GameObject& body);

}  // namespace kb
