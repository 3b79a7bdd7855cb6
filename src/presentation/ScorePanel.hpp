#pragma once
// What the half-time and full-time panels both show: both sides' flags and
// score, the team names, the scorers' minutes and the match figures so far.
// HalfTime and FullTime are this panel; FullTime adds the result.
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

class ScorePanel : public Component {
 public:
  // --- set in the scene ---
  std::vector<std::shared_ptr<Sprite>> teamFlag;  // by national-team index
  std::vector<std::string> teamName;              // same order (optional)
  MatchSummaryTexts summary;                      // names and figures (optional)
  // Pointers into its own scene, set at build or on start: the scene frees
  // those objects only when it unloads, with this one (scene.hpp).
  Text* teamScorePlayer = nullptr;
  Text* teamScoreOpponent = nullptr;
  Image* teamFlagPlayer = nullptr;
  Image* teamFlagOpponent = nullptr;

  // --- read on start ---
  int teamNumberPlayer = 0;
  int teamNumberOpponent = 0;
  InGameState_Script* inGame = nullptr;

 protected:
  // Finds the state machine, reads both sides' team indices from the store and
  // fills the flags, the score (when there is a match) and the summary.
  void FillScore();
};

}  // namespace kb
