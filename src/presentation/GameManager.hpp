#pragma once
// The match clock and the difficulty factors; shows names and flags.
#include <memory>
#include <string>
#include <vector>

#include "platform/assets.hpp"
#include "platform/component.hpp"

namespace kb {

class InGameState_Script;
class Text;
class Image;

class GameManager : public Component {
 public:
  int minutes = 0;  // match minute, read by the state machine
  float seconds = 0.0f;
  float curModePlayer = 0.0f;    // stamina drain factor of the user's carrier
  float curModeOpponent = 0.0f;  // stamina drain factor of the opponent's carrier
  InGameState_Script* inGame = nullptr;
  // The owner of this class extends it with the rest of its fields.

  void Start() override;
  void Update() override;
  void SetTime();
  void SetMode();
};

}  // namespace kb
