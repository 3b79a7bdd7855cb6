#pragma once
// The tournament's team choice: one flag carousel (no run-off), written to
// "flag_player_no" at every step, beside the next opponent in its kit (the
// draw kept in the store; landing on the opponent's own team draws again).
// Play leads to the tournament status screen, back to the main menu.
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

class NewTournamentManager : public Component {
 public:
  // Mirror of "flag_player_no", reloaded on every start.
  static int flag_player_no;
  // The drawn opponent the right-hand model is dressed as (-1: none).
  static int flag_oplayer_no;

  // --- set in the scene ---
  std::vector<std::shared_ptr<Sprite>> spriteTeamFlag;  // bounds the index
  Image* imagePlayerTeam = nullptr;
  std::vector<std::shared_ptr<Texture>> players_tex;
  // Optional: the opponent model then wears the kit it will play in (its
  // second when its first would clash with the player's).
  std::vector<std::shared_ptr<Texture>> players_tex_second;
  std::vector<std::array<KitLook, 2>> kitLooks;
  FigureRenderer* player_rendr = nullptr;
  FigureRenderer* oplayer_rendr = nullptr;
  GameObject* CharCam = nullptr;
  GameObject* loading = nullptr;
  // Team name under the flag (optional).
  std::vector<std::string> teamNames;
  Text* textPlayerTeam = nullptr;
  Text* textOpponentTeam = nullptr;  // the drawn opponent's name (optional)

  // --- found on start by name ---
  GameObject* cylnder_player = nullptr;   // "model_player"
  GameObject* cylnder_oplayer = nullptr;  // "model_opponent"
  GameObject* model_player = nullptr;     // "ch_player"
  GameObject* model_oplayer = nullptr;    // "ch_oplayer"

  void Start() override;
  void setPlayerTeam(const std::string& direction);
  void PlayTournament();
  void BackMain();

  Routine Wait_Tournament();

 private:
  // Draws the opponent if needed (none pending, or the player's own team)
  // and dresses and labels its model.
  void ShowOpponent();
};

}  // namespace kb
