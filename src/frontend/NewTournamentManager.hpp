#pragma once
// The tournament's team choice: one flag carousel (no run-off), written to
// "flag_player_no" at every step, beside the next opponent in its kit (the
// draw kept in the store; landing on the opponent's own team draws again).
// Play leads to the tournament status screen, back to the main menu.
#include <memory>
#include <string>
#include <vector>

#include "frontend/TeamChoiceScreen.hpp"
#include "platform/assets.hpp"
#include "platform/routine.hpp"

namespace kb {

class Runtime;
class NewTournamentManager : public TeamChoiceScreen {
 public:
  // Mirror of "flag_player_no", reloaded on every start.
  static int& flag_player_no(Runtime& rt);
  // The drawn opponent the right-hand model is dressed as (-1: none).
  static int& flag_oplayer_no(Runtime& rt);

  // --- set in the scene, besides the screen's ---
  std::vector<std::shared_ptr<Sprite>> spriteTeamFlag;  // bounds the index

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
