/*
 * Turns match figures into strings and writes them to the panel's texts, with index 0 for the
 * player and 1 for the opponent throughout.
 */
#include "presentation/match_summary.hpp"

#include <cmath>
#include <cstdio>

#include "platform/ui.hpp"
#include "presentation/MatchStats.hpp"

namespace kb {

namespace {
// Null texts are skipped here, so Fill needs no check of its own for each one.
void Put(Text* text, const std::string& value) {
  if (text) text->text = value;
}
}  // namespace

std::string GoalMinutes(const MatchFigures& figures, int side) {
  std::string out;
  for (const MatchFigures::Goal& g : figures.goals) {
    if (g.side != side) continue;
    // The separator goes in before each later goal, so a side without goals gives an empty string.
    if (!out.empty()) out += "  ";
    out += std::to_string(g.minute) + "'";
  }
  return out;
}

std::string PercentText(double share) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%.0f%%", share * 100.0);
  return buf;
}

void MatchSummaryTexts::Fill(const MatchFigures* stats, const std::string& player, const std::string& opponent) const {
  Put(namePlayer, player);
  Put(nameOpponent, opponent);
  // The names are already written by now, since they don't depend on the figures.
  if (!stats) return;
  Put(goalsPlayer, GoalMinutes(*stats, 0));
  Put(goalsOpponent, GoalMinutes(*stats, 1));
  Put(shotsPlayer, std::to_string(stats->shots[0]));
  Put(shotsOpponent, std::to_string(stats->shots[1]));
  Put(possessionPlayer, PercentText(stats->possession(0)));
  Put(possessionOpponent, PercentText(stats->possession(1)));
  Put(passesPlayer, std::to_string(stats->passes[0]));
  Put(passesOpponent, std::to_string(stats->passes[1]));
}

}  // namespace kb
