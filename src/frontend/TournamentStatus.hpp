#pragma once
// The tournament status screen: the four stages with the current one
// highlighted (from "tounament_status"), the player's flag and the flag of the
// next opponent: the draw kept in the store until that match is played, the
// side the match is played against.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/assets.hpp"
#include "platform/component.hpp"
#include "platform/routine.hpp"
#include "game_base/tournament_draw.hpp"

namespace kb {

class GameObject;
class Image;
class Text;

class TournamentStatus : public Component {
 public:
  // The opponent flag is drawn from the first this-many teams.
  static constexpr int kDrawTeamCount = kTournamentDrawTeamCount;

  // --- set in the scene ---
  // Pointers into its own scene, set at build or on start: the scene frees
  // those objects only when it unloads, with this one (scene.hpp).
  Image* group1 = nullptr;
  Image* group2 = nullptr;
  Image* semiFinal = nullptr;
  Image* final = nullptr;
  // Entry 0 normal, entry 1 the current stage.
  std::array<std::shared_ptr<Sprite>, 2> group1Sprite;
  std::array<std::shared_ptr<Sprite>, 2> group2Sprite;
  std::array<std::shared_ptr<Sprite>, 2> semiFinalSprite;
  std::array<std::shared_ptr<Sprite>, 2> FinalSprite;
  std::vector<std::shared_ptr<Sprite>> spriteTeamFlag;
  Image* imagePlayerTeam = nullptr;
  Image* imageOpponetTeam = nullptr;
  GameObject* loading = nullptr;
  // Team names under the flags (optional).
  std::vector<std::string> teamNames;
  Text* textPlayerTeam = nullptr;
  Text* textOpponentTeam = nullptr;

  // --- read on start ---
  int playerTeam = 0;
  int opponetTeam = 0;
  int stage = 0;  // "tounament_status" as read

  void Start() override;
  void PlaySetting();
  void NewTournament();
  void BackMain();

  Routine Wait_Setting();
  Routine Wait_NewTournament();
};

}  // namespace kb
