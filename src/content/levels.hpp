#pragma once
// The challenge ladder's levels: 28 short football challenges on the match's
// pitch, physics and players, rising in difficulty. Level index i is the
// scene named by its build index i + 2 ("2" .. "29").
#include <string>
#include <vector>

#include "platform/math.hpp"
#include "shell/LevelChallenge.hpp"

namespace kb {
class Scene;
class SceneRegistry;
}  // namespace kb

namespace kb::content {

inline constexpr int kLevelCount = 28;
inline constexpr int kFirstLevelBuildIndex = 2;
// Keys, on the pitch and on the panels.
inline constexpr Vec4 kKeyColour{1.0f, 0.82f, 0.15f, 1.0f};

// One level: its rules and who stands where. The user attacks the goal at +z.
struct LevelDesign {
  ChallengeRules rules;
  Vec3 start{0.0f, 0.0f, 15.0f};  // the footballer, with the ball at his feet
  bool keeper = true;             // a keeper in the goal the user attacks
  float keeperX = 0.0f;           // where it stands across the goal (free kicks: beside the wall's side)
  std::vector<Vec3> defenders;    // opponents who chase the ball
  float defenderSpeed = 0.7f;     // their running speed, as a share of the user's
  std::vector<Vec3> mates;        // team-mates to pass to
  std::vector<Vec3> keys;         // key pickups
  int wall = 0;                   // FreeKick: players in the wall
  float wallDistance = 7.0f;      // FreeKick: from the spot towards the goal
  Vec3 attacker{0.0f};            // WinTheBall: where the attacker starts with the ball
  float attackerSpeed = 0.7f;
};

const std::vector<LevelDesign>& Levels();
// "2" .. "29" for level index 0 .. 27.
std::string LevelSceneName(int levelIndex);

// Registers the 28 level scenes.
void RegisterLevelScenes(SceneRegistry& registry);
void BuildLevelScene(Scene& scene, int levelIndex);

// Object names the simulation and tests press.
namespace levelui {
inline constexpr const char* kTapToPlay = "TapToPlay";
inline constexpr const char* kCollect = "Collect";
inline constexpr const char* kTripleReward = "TripleReward";
inline constexpr const char* kGiftNext = "GiftNext";
inline constexpr const char* kGiftBoost = "GiftBoost";
inline constexpr const char* kClaim = "Claim";
inline constexpr const char* kRetry = "FailRetry";
inline constexpr const char* kMenu = "FailMenu";
inline constexpr const char* kKeyBoxPrefix = "KeyBox";  // + 0, 1, 2
inline constexpr const char* kKeysContinue = "KeysContinue";
inline constexpr const char* kKeysRefill = "KeysRefill";
inline constexpr const char* kStarPrefix = "Star";  // + 1 .. 5
inline constexpr const char* kRate = "RateButton";
inline constexpr const char* kLater = "LaterButton";
inline constexpr const char* kRateClose = "RateUsClose";  // the cross: answers as Later does
inline constexpr const char* kRateHint = "RateUsHint";    // the answers' row until a star is tapped
inline constexpr const char* kThanks = "ThanksButton";
inline constexpr const char* kContinueVideo = "ContinueVideo";
inline constexpr const char* kContinueNo = "ContinueNo";
inline constexpr const char* kShotPowerBar = "HudShotPower";
inline constexpr const char* kAimLine = "AimLine";
}  // namespace levelui

}  // namespace kb::content
