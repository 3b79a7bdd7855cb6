#pragma once
// The half-time panel: flags, score, team names, the scorers' minutes and
// the match figures so far, filled the first time it is shown.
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

class HalfTime : public Component {
 public:
  // --- set in the scene ---
  std::vector<std::shared_ptr<Sprite>> teamFlag;  // by national-team index
  std::vector<std::string> teamName;              // same order (optional)
  MatchSummaryTexts summary;                      // names and figures (optional)
  Text* teamScorePlayer = nullptr;
  Text* teamScoreOpponent = nullptr;
  Image* teamFlagPlayer = nullptr;
  Image* teamFlagOpponent = nullptr;

  // --- read on start ---
  int teamNumberPlayer = 0;
  int teamNumberOpponent = 0;
  InGameState_Script* inGame = nullptr;

  void Start() override;
};

}  // namespace kb
