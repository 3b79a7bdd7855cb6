/*
 * Looks up the two footballer models and picks the kit texture the opponent model wears.
 */
#include "frontend/TeamChoiceScreen.hpp"

#include "frontend/team_choice_helpers.hpp"
#include "platform/find_by_name.hpp"
#include "platform/game_object.hpp"
#include "platform/runtime.hpp"
#include "presentation/TeamUniform.hpp"

namespace kb {

void TeamChoiceScreen::FindModels() {
  Runtime& rt = runtime();
  cylnder_player = FindObjectByName(rt, "model_player");
  cylnder_oplayer = FindObjectByName(rt, "model_opponent");
  model_player = FindObjectByName(rt, "ch_player");
  model_oplayer = FindObjectByName(rt, "ch_oplayer");
  SetShown(CharCam, true);
}

void TeamChoiceScreen::DressOpponent(int player, int opponent) {
  // Second kits are used only when their list is as long as the first, so one index means the same
  // team in both; otherwise the opponent keeps its first kit.
  const bool second = players_tex_second.size() == players_tex.size() &&
                      TeamUniform::AwayKit(kitLooks, player, opponent) == 1;
  teamchoice::ApplyKit(oplayer_rendr, second ? players_tex_second : players_tex, opponent);
}

}  // namespace kb
