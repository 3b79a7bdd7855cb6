/*
 * Keeps one tournament opponent in the store so that the screens and the match agree on it. A
 * valid pending draw is reused, the match reads it without drawing, and clearing it makes the next
 * request draw afresh.
 */
#include "game_base/tournament_draw.hpp"

#include <algorithm>

#include "game_base/pref_keys.hpp"

namespace kb {

int PendingTournamentOpponent(const PreferencesStore& prefs, int teamCount) {
  // A missing key would read 0, which is a real team index, so its presence is checked first.
  if (!prefs.HasKey(prefkeys::kTournamentOpponent)) return prefvalues::kNoTournamentOpponent;
  const int stored = prefs.GetInt(prefkeys::kTournamentOpponent);
  return stored >= 0 && stored < teamCount ? stored : prefvalues::kNoTournamentOpponent;
}

int DrawTournamentOpponent(PreferencesStore& prefs, Random& random, int playerTeam, int teamCount) {
  const int pending = PendingTournamentOpponent(prefs, teamCount);
  if (pending >= 0 && pending != playerTeam) return pending;
  const int bound = std::min(kTournamentDrawTeamCount, teamCount);
  const bool playerInDraw = playerTeam >= 0 && playerTeam < bound;
  const int choices = bound - (playerInDraw ? 1 : 0);
  if (choices <= 0) return prefvalues::kNoTournamentOpponent;
  // One draw over the other teams: the player's own index is stepped over.
  int drawn = random.Range(0, choices);
  // With bound 4 and playerTeam 1 there are 3 choices: 0, 1 and 2 become 0, 2 and 3.
  if (playerInDraw && drawn >= playerTeam) ++drawn;
  prefs.SetInt(prefkeys::kTournamentOpponent, drawn);
  return drawn;
}

void ClearTournamentOpponent(PreferencesStore& prefs) {
  prefs.SetInt(prefkeys::kTournamentOpponent, prefvalues::kNoTournamentOpponent);
}

int ReadMatchOpponent(PreferencesStore& prefs, Log& log, int teamCount) {
  if (prefs.GetInt(prefkeys::kIsQuickmatch) != prefvalues::kQuickMatch) {
    const int drawn = PendingTournamentOpponent(prefs, teamCount);
    if (drawn >= 0) return drawn;
  }
  return ReadTeamIndex(prefs, log, prefkeys::kFlagOplayerNo, teamCount);
}

}  // namespace kb
