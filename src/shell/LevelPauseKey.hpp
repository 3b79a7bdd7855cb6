#pragma once
// The pause key in a level, as in the match: P opens the pause dialogue from
// play and closes it again.
#include "platform/component.hpp"

namespace kb {

class Game_Manager_Tarvo;

class LevelPauseKey : public Component {
 public:
  Game_Manager_Tarvo* manager = nullptr;
  void Update() override;
};

}  // namespace kb
