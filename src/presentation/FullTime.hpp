#pragma once
// The full-time panel: the score panel and the result line, filled the first
// time it is shown; it also moves the tournament on by the result.
#include <string>

#include "presentation/ScorePanel.hpp"

namespace kb {

class Runtime;
class FullTime : public ScorePanel {
 public:
  // True until a match is decided, then true only after a win of the user's
  // side (a draw counts as not won). Kept across scene loads in the runtime's
  // session.
  static bool& is_player_winer(Runtime& rt);

  // --- set in the scene, besides the score panel's ---
  // Pointers into its own scene, set at build or on start: the scene frees
  // those objects only when it unloads, with this one (scene.hpp).
  Text* matchStatus = nullptr;       // the result line
  Text* tournamentResult = nullptr;  // after a tournament match: on, out or champion (optional)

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
