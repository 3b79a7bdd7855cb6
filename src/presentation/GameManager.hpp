#pragma once
// The match clock and the difficulty factors; shows names and flags.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "match/match_services.hpp"
#include "platform/assets.hpp"
#include "platform/component.hpp"

namespace kb {

class InGameState_Script;
class Text;
class Image;

class GameManager final : public Component, public MatchClock {
 public:
  // --- set in the scene ---
  std::vector<std::shared_ptr<Sprite>> teamFlag;  // by national-team index
  std::vector<std::string> teamName;              // same order as teamFlag
  // Pointers into its own scene, set at build or on start: the scene frees
  // those objects only when it unloads, with this one (scene.hpp).
  Text* teamNamePlayer = nullptr;
  Text* teamNameOpponent = nullptr;
  Text* teamScorePlayer = nullptr;
  Text* teamScoreOpponent = nullptr;
  Text* gameTime = nullptr;  // the on-screen clock "mm:ss"
  Text* playerName = nullptr;  // the name typed on the name panel ("Name"), optional
  Image* teamFlagPlayer = nullptr;
  Image* teamFlagOpponent = nullptr;

  // --- read on start ---
  int teamNumberPlayer = 0;
  int teamNumberOpponent = 0;
  InGameState_Script* inGame = nullptr;  // the first state machine in the scene

  // --- the clock ---
  float timeMatch = 0.0f;  // match seconds elapsed, never reset during a match
  int minutes = 0;         // match minute, read by the state machine
  int seconds = 0;         // seconds within the minute
  float TRANSFORM_TIME = 1.0f;  // match seconds per second of scaled time

  // --- difficulty ---
  float curModePlayer = 0.0f;    // stamina drain factor of the user's carrier
  float curModeOpponent = 0.0f;  // stamina drain factor of the opponent's carrier
  std::array<float, 3> modeDifficultyPlayer{0.75f, 1.2f, 1.5f};    // by "mode"
  std::array<float, 3> modeDifficultyOpponent{1.5f, 1.2f, 0.85f};  // by "mode"
  std::array<float, 6> timeDifficulty{45.0f, 30.0f, 18.0f, 11.0f, 9.0f, 6.0f};  // by "time"
  int stime = 0;  // "time" read at start (kept within the table)
  int smode = 0;  // "mode" read at start (kept within the table)

  void Start() override;
  void Update() override;
  void SetTime();
  int MatchMinute() const override { return minutes; }
  float CarrierDrainFactor(bool userSide) const override { return userSide ? curModePlayer : curModeOpponent; }
  void SetMode();

  // "mm:ss" with at least two digits each.
  static std::string FormatClock(int minutes, int seconds);
};

// Lookups into the scene's team arrays that tolerate a short array: an absent
// entry gives an empty name or no sprite.
std::string TeamNameAt(const std::vector<std::string>& names, int index);
std::shared_ptr<Sprite> TeamFlagAt(const std::vector<std::shared_ptr<Sprite>>& flags, int index);

}  // namespace kb
