#include "presentation/FullTime.hpp"

#include <algorithm>

#include "frontend/pref_keys.hpp"
#include "frontend/tournament_draw.hpp"
#include "match/InGameState_Script.hpp"
#include "platform/runtime.hpp"
#include "platform/ui.hpp"
#include "presentation/GameManager.hpp"
#include "presentation/MatchStats.hpp"
#include "presentation/GameSoundManager.hpp"

namespace kb {

bool FullTime::is_player_winer = true;

void FullTime::Start() {
  Runtime& rt = runtime();
  inGame = rt.FindObjectOfType<InGameState_Script>();
  const int teams = static_cast<int>(std::max(teamFlag.size(), teamName.size()));
  teamNumberPlayer = ReadTeamIndex(rt.prefs(), rt.log(), prefkeys::kFlagPlayerNo, teams);
  teamNumberOpponent = ReadMatchOpponent(rt.prefs(), rt.log(), teams);
  if (teamFlagPlayer) teamFlagPlayer->sprite = TeamFlagAt(teamFlag, teamNumberPlayer);
  if (teamFlagOpponent) teamFlagOpponent->sprite = TeamFlagAt(teamFlag, teamNumberOpponent);
  const MatchStats* stats = rt.FindObjectOfType<MatchStats>();
  summary.Fill(stats ? &stats->figures : nullptr, TeamNameAt(teamName, teamNumberPlayer),
               TeamNameAt(teamName, teamNumberOpponent));
  if (!inGame) return;  // no match to report on
  if (teamScorePlayer) teamScorePlayer->text = std::to_string(inGame->score_local);
  if (teamScoreOpponent) teamScoreOpponent->text = std::to_string(inGame->score_visiting);
  winner();
  manage_window();
}

void FullTime::winner() {
  if (!inGame) return;
  const int local = inGame->score_local;
  const int visiting = inGame->score_visiting;
  std::string line;
  if (local > visiting) {
    WithSoundManager(&GameSoundManager::MatchWinSound);
    line = TeamNameAt(teamName, teamNumberPlayer) + " Won the Match!";
    is_player_winer = true;
  } else if (local < visiting) {
    WithSoundManager(&GameSoundManager::MatchLoseSound);
    line = TeamNameAt(teamName, teamNumberOpponent) + " Won the Match!";
    is_player_winer = false;
  } else {
    // A draw sounds like a win but does not count as one.
    WithSoundManager(&GameSoundManager::MatchWinSound);
    line = "Match Draw!";
    is_player_winer = false;
  }
  if (matchStatus) matchStatus->text = line;
}

void FullTime::manage_window() {
  PreferencesStore& prefs = runtime().prefs();
  if (prefs.GetInt(prefkeys::kIsQuickmatch) == prefvalues::kQuickMatch) return;
  const int stage = prefs.GetInt(prefkeys::kTournamentStatus);
  // A win moves on up to the final; a first group match moves on whatever the
  // result. Anything else ends the tournament.
  const int lastStageToAdvance = is_player_winer ? prefvalues::kStageSemiFinal : prefvalues::kStageFirstGroup;
  const bool goesOn = stage <= lastStageToAdvance;
  if (goesOn) {
    prefs.SetInt(prefkeys::kTournamentStatus, stage + 1);
  } else {
    prefs.SetInt(prefkeys::kTournamentStatus, 0);
    prefs.SetInt(prefkeys::kIsTournamentTeamSet, 0);
  }
  // The drawn opponent has been played; the next visit draws the next one.
  ClearTournamentOpponent(prefs);
  if (tournamentResult) tournamentResult->text = TournamentOutcome(stage, is_player_winer);
}

std::string FullTime::TournamentOutcome(int stageBefore, bool won) {
  if (won && stageBefore == prefvalues::kStageFinal) return "Champions! The tournament is yours";
  const int lastStageToAdvance = won ? prefvalues::kStageSemiFinal : prefvalues::kStageFirstGroup;
  if (stageBefore > lastStageToAdvance) return "Out of the tournament";
  switch (stageBefore + 1) {
    case prefvalues::kStageSecondGroup: return "Through to the second group match";
    case prefvalues::kStageSemiFinal: return "Through to the semi-final";
    case prefvalues::kStageFinal: return "Through to the final";
    default: return "Through to the next match";  // a stored stage below 0
  }
}

}  // namespace kb
