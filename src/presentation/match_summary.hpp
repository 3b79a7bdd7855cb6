#pragma once
// What the half-time and full-time panels say about the match beyond the
// score: both team names, the minutes each side scored in, and shots,
// possession and passes side by side. Every text is optional.
#include <string>

namespace kb {

struct MatchFigures;
class Text;

struct MatchSummaryTexts {
  // Texts of the panel that holds these (ScorePanel), in its own scene.
  Text* namePlayer = nullptr;
  Text* nameOpponent = nullptr;
  Text* goalsPlayer = nullptr;  // "12'  38'"
  Text* goalsOpponent = nullptr;
  Text* shotsPlayer = nullptr;
  Text* shotsOpponent = nullptr;
  Text* possessionPlayer = nullptr;  // "55%"
  Text* possessionOpponent = nullptr;
  Text* passesPlayer = nullptr;
  Text* passesOpponent = nullptr;

  // Fills the texts; without figures (no MatchStats in the scene) only the
  // names.
  void Fill(const MatchFigures* figures, const std::string& player, const std::string& opponent) const;
};

// The minutes side `side` scored in, as the clock showed them: "12'  38'".
std::string GoalMinutes(const MatchFigures& figures, int side);
// A possession share 0..1 as a whole percentage: "55%".
std::string PercentText(double share);

}  // namespace kb
