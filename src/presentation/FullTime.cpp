#include "presentation/FullTime.hpp"

#include "game_base/pref_keys.hpp"
#include "game_base/tournament_draw.hpp"
#include "match/InGameState_Script.hpp"
#include "platform/runtime.hpp"
#include "platform/ui.hpp"
#include "presentation/GameManager.hpp"
#include "presentation/GameSoundManager.hpp"

namespace kb {

namespace {
// The result's part of the session.
struct ResultSession {
  bool playerWon = true;
};
}  // namespace

bool& FullTime::is_player_winer(Runtime& rt) { return rt.session().Get<ResultSession>().playerWon; }

void FullTime::Start() {
  FillScore();
  if (!inGame) return;  // no match to report on
  winner();
  manage_window();
}

void FullTime::winner() {
  if (!inGame) return;
  const int local = inGame->score_local;
  const int visiting = inGame->score_visiting;
  std::string line;
  if (local > visiting) {
    WithSoundManager(runtime(), &GameSoundManager::MatchWinSound);
    line = TeamNameAt(teamName, teamNumberPlayer) + " Won the Match!";
    is_player_winer(runtime()) = true;
  } else if (local < visiting) {
    WithSoundManager(runtime(), &GameSoundManager::MatchLoseSound);
    line = TeamNameAt(teamName, teamNumberOpponent) + " Won the Match!";
    is_player_winer(runtime()) = false;
  } else {
    // A draw sounds like a win but does not count as one.
    WithSoundManager(runtime(), &GameSoundManager::MatchWinSound);
    line = "Match Draw!";
    is_player_winer(runtime()) = false;
  }
  if (matchStatus) matchStatus->text = line;
}

void FullTime::manage_window() {
  PreferencesStore& prefs = runtime().prefs();
  if (prefs.GetInt(prefkeys::kIsQuickmatch) == prefvalues::kQuickMatch) return;
  const int stage = prefs.GetInt(prefkeys::kTournamentStatus);
  // A win moves on up to the final; a first group match moves on whatever the
  // result. Anything else ends the tournament.
  const int lastStageToAdvance = is_player_winer(runtime()) ? prefvalues::kStageSemiFinal : prefvalues::kStageFirstGroup;
  const bool goesOn = stage <= lastStageToAdvance;
  if (goesOn) {
    prefs.SetInt(prefkeys::kTournamentStatus, stage + 1);
  } else {
    prefs.SetInt(prefkeys::kTournamentStatus, 0);
    prefs.SetInt(prefkeys::kIsTournamentTeamSet, 0);
  }
  // The drawn opponent has been played; the next visit draws the next one.
  ClearTournamentOpponent(prefs);
  if (tournamentResult) tournamentResult->text = TournamentOutcome(stage, is_player_winer(runtime()));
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
