#pragma once
// The half-time panel: flags and score, filled the first time it is shown.
#include <memory>
#include <vector>

#include "platform/assets.hpp"
#include "platform/component.hpp"

namespace kb {

class InGameState_Script;
class Text;
class Image;

class HalfTime : public Component {
 public:
  // --- set in the scene ---
  std::vector<std::shared_ptr<Sprite>> teamFlag;  // by national-team index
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
