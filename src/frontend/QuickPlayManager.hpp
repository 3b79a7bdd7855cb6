#pragma once
// The quick-match team choice: a flag carousel and a footballer model per
// side. Every step is written to "flag_player_no" / "flag_oplayer_no"; the
// two sides never step onto each other's team. Play leads to the settings
// screen, back to the main menu.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/assets.hpp"
#include "platform/component.hpp"
#include "platform/routine.hpp"
#include "presentation/kit_colours.hpp"

namespace kb {

class FigureRenderer;
class GameObject;
class Image;
class Text;

class QuickPlayManager : public Component {
 public:
  enum atn_playermation { ddefault = 0, player_in = 1, player_out = 2 };
  enum atn_oplayermation { oddefault = 0, oplayer_in = 1, oplayer_out = 2 };

  // Mirrors of the two keys, reloaded from the store on every start.
  static int flag_player_no;
  static int flag_oplayer_no;

  // --- set in the scene ---
  std::vector<std::shared_ptr<Sprite>> spritePlayerTeamFlag;    // bounds the player's index
  std::vector<std::shared_ptr<Sprite>> spriteOpponentTeamFlag;  // bounds the opponent's index
  Image* imagePlayerTeam = nullptr;
  Image* imageOpponetTeam = nullptr;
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

  atn_playermation atn_player = ddefault;
  atn_oplayermation atn_oplayer = oddefault;

  void Start() override;
  void Update() override;

  // "next" / "prev"; anything else only refreshes the side.
  void setPlayerTeam(const std::string& direction);
  void setOpponentTeam(const std::string& direction);
  void PlayQuick();
  void BackMain();

  Routine SetPlayerUNi();
  Routine SetOpponentUNi();
  Routine Wait_Setting();

 private:
  // The kits the opponent model wears from: second kits while the two first
  // kits clash.
  const std::vector<std::shared_ptr<Texture>>& OpponentKits() const;
  // Dresses the player model, and the opponent model again when it stands
  // still (its kit depends on the player's team too).
  void DressPlayer();
};

}  // namespace kb
