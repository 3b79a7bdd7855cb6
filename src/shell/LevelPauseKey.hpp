#pragma once
// The pause keys in a level, as in the match: P (the pad's Start) opens the
// pause dialogue from play and closes it again; Escape (B) opens it, and on
// the dialogue the menu focus takes Escape to press Resume.
#include "platform/component.hpp"

namespace kb {

class Game_Manager_Tarvo;

class LevelPauseKey : public Component {
 public:
  // Pointers into its own scene, set at build or on start: the scene frees
  // those objects only when it unloads, with this one (scene.hpp).
  Game_Manager_Tarvo* manager = nullptr;
  void Update() override;
};

}  // namespace kb
