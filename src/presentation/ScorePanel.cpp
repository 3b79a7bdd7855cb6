/*
 * Copies the score and the stored team choices into the panel's images and texts. FillScore reads
 * both team indices first, because flags and names are looked up by them, and a missing image or
 * text is skipped.
 */
#include "presentation/ScorePanel.hpp"

#include <algorithm>
#include <string>

#include "game_base/pref_keys.hpp"
#include "game_base/tournament_draw.hpp"
#include "match/InGameState_Script.hpp"
#include "platform/runtime.hpp"
#include "platform/ui.hpp"
#include "presentation/GameManager.hpp"
#include "presentation/MatchStats.hpp"

namespace kb {

void ScorePanel::FillScore() {
  Runtime& rt = runtime();
  inGame = rt.FindObjectOfType<InGameState_Script>();
  // The longer list sets the team count, so leaving out the optional names does not reduce it to
  // 0.
  const int teams = static_cast<int>(std::max(teamFlag.size(), teamName.size()));
  teamNumberPlayer = ReadTeamIndex(rt.prefs(), rt.log(), prefkeys::kFlagPlayerNo, teams);
  teamNumberOpponent = ReadMatchOpponent(rt.prefs(), rt.log(), teams);
  if (teamFlagPlayer) teamFlagPlayer->sprite = TeamFlagAt(teamFlag, teamNumberPlayer);
  if (teamFlagOpponent) teamFlagOpponent->sprite = TeamFlagAt(teamFlag, teamNumberOpponent);
  if (inGame) {
    if (teamScorePlayer) teamScorePlayer->text = std::to_string(inGame->score_local);
    if (teamScoreOpponent) teamScoreOpponent->text = std::to_string(inGame->score_visiting);
  }
  // Without a MatchStats the summary still receives both names, with null for the figures.
  const MatchStats* stats = rt.FindObjectOfType<MatchStats>();
  summary.Fill(stats ? &stats->figures : nullptr, TeamNameAt(teamName, teamNumberPlayer),
               TeamNameAt(teamName, teamNumberOpponent));
}

}  // namespace kb
