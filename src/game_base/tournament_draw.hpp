#pragma once
// The tournament's next opponent: drawn once, never the player's own team,
// kept in the store until the match against it is played, and the side the
// match is played against.
#include "platform/log.hpp"
#include "platform/preferences.hpp"
#include "platform/random.hpp"

namespace kb {

// The opponent is drawn from the first this-many teams.
inline constexpr int kTournamentDrawTeamCount = 11;

// The drawn opponent still to be played, or -1 when there is none (or the
// stored index is not one of `teamCount` teams).
int PendingTournamentOpponent(const PreferencesStore& prefs, int teamCount);

// The pending opponent when there is one and it is not `playerTeam`;
// otherwise draws one uniformly from the other teams among the first
// kTournamentDrawTeamCount and stores it. -1 only when there is no other team.
int DrawTournamentOpponent(PreferencesStore& prefs, Random& random, int playerTeam, int teamCount);

// The match against the drawn opponent has been played.
void ClearTournamentOpponent(PreferencesStore& prefs);

// The side the match scene plays against: in a tournament match the pending
// draw, otherwise (a quick match, or a tournament match started with no draw)
// "flag_oplayer_no".
int ReadMatchOpponent(PreferencesStore& prefs, Log& log, int teamCount);

}  // namespace kb
