#pragma once
// The full-time panel: flags, score and the result line, filled the first time
// it is shown; it also moves the tournament on by the result.
#include <memory>
#include <string>
#include <vector>

#include "platform/assets.hpp"
#include "platform/component.hpp"
#include "presentation/match_summary.hpp"

namespace kb {

class InGameState_Script;
class Text;
class Image;

class FullTime : public Component {
 public:
  // True until a match is decided, then true only after a win of the user's
  // side (a draw counts as not won). Kept across scene loads.
  static bool is_player_winer;

  // --- set in the scene ---
  std::vector<std::shared_ptr<Sprite>> teamFlag;  // by national-team index
  std::vector<std::string> teamName;              // same order as teamFlag
  Text* teamScorePlayer = nullptr;
  Text* teamScoreOpponent = nullptr;
  Text* matchStatus = nullptr;  // the result line
  MatchSummaryTexts summary;    // names, scorers' minutes and figures (optional)
  Text* tournamentResult = nullptr;  // after a tournament match: on, out or champion (optional)
  Image* teamFlagPlayer = nullptr;
  Image* teamFlagOpponent = nullptr;

  // --- read on start ---
  int teamNumberPlayer = 0;
  int teamNumberOpponent = 0;
  InGameState_Script* inGame = nullptr;

  void Start() override;
  // Decides the result from the state machine's score: sound, result line and
  // is_player_winer.
  void winner();
  // Tournament bookkeeping after a tournament match ("is_Quickmatch" not 1):
  // the stage moves on or the tournament ends, the played draw is cleared,
  // and tournamentResult says which.
  void manage_window();
  // "Through to the semi-final", "Out of the tournament", "Champions! ...":
  // what a result at `stageBefore` means for the tournament.
  static std::string TournamentOutcome(int stageBefore, bool won);
};

}  // namespace kb
