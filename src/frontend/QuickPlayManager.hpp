#pragma once
// The quick-match team choice: a flag carousel and a footballer model per
// side. Every step is written to "flag_player_no" / "flag_oplayer_no"; the
// two sides never step onto each other's team. Play leads to the settings
// screen, back to the main menu.
#include <memory>
#include <string>
#include <vector>

#include "frontend/TeamChoiceScreen.hpp"
#include "platform/assets.hpp"
#include "platform/routine.hpp"

namespace kb {

class Runtime;
class QuickPlayManager : public TeamChoiceScreen {
 public:
  enum atn_playermation { ddefault = 0, player_in = 1, player_out = 2 };
  enum atn_oplayermation { oddefault = 0, oplayer_in = 1, oplayer_out = 2 };

  // Mirrors of the two keys, reloaded from the store on every start.
  static int& flag_player_no(Runtime& rt);
  static int& flag_oplayer_no(Runtime& rt);

  // --- set in the scene, besides the screen's ---
  std::vector<std::shared_ptr<Sprite>> spritePlayerTeamFlag;    // bounds the player's index
  std::vector<std::shared_ptr<Sprite>> spriteOpponentTeamFlag;  // bounds the opponent's index
  // Pointers into its own scene, set at build or on start: the scene frees
  // those objects only when it unloads, with this one (scene.hpp).
  Image* imageOpponetTeam = nullptr;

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
  // Dresses the player model, and the opponent model again when it stands
  // still (its kit depends on the player's team too).
  void DressPlayer();
};

}  // namespace kb
