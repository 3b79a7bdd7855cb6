#pragma once
// What the quick-match and tournament team choices share: the two footballer
// models on their carriers, the kits they wear, the team names under them,
// the model camera and the loading overlay, and the choice of the kit the
// opponent model plays in. QuickPlayManager and NewTournamentManager are
// this screen with their own carousels.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/assets.hpp"
#include "platform/component.hpp"
#include "presentation/kit_colours.hpp"

namespace kb {

class FigureRenderer;
class GameObject;
class Image;
class Text;

class TeamChoiceScreen : public Component {
 public:
  // --- set in the scene ---
  // Pointers into its own scene, set at build or on start: the scene frees
  // those objects only when it unloads, with this one (scene.hpp).
  Image* imagePlayerTeam = nullptr;
  std::vector<std::shared_ptr<Texture>> players_tex;  // kit per team index, both sides
  // Optional: the opponent model then wears the kit it will play in (its
  // second when its first would clash with the player's).
  std::vector<std::shared_ptr<Texture>> players_tex_second;
  std::vector<std::array<KitLook, 2>> kitLooks;
  FigureRenderer* player_rendr = nullptr;
  FigureRenderer* oplayer_rendr = nullptr;
  GameObject* CharCam = nullptr;
  GameObject* loading = nullptr;
  // Team names under the flags (optional).
  std::vector<std::string> teamNames;
  Text* textPlayerTeam = nullptr;
  Text* textOpponentTeam = nullptr;

  // --- found on start by name ---
  GameObject* cylnder_player = nullptr;   // "model_player"
  GameObject* cylnder_oplayer = nullptr;  // "model_opponent"
  GameObject* model_player = nullptr;     // "ch_player"
  GameObject* model_oplayer = nullptr;    // "ch_oplayer"

 protected:
  // Finds the carriers and models by name and shows the model camera.
  void FindModels();
  // Dresses the opponent model as team `opponent` in the kit it plays team
  // `player` in: its second kit while the two first kits clash.
  void DressOpponent(int player, int opponent);
};

}  // namespace kb
