#pragma once
// The panels of a challenge level: the HUD line, the pre-play card, pause and
// settings, the complete, gift, key box, failed, rate-us and continue panels,
// all driven by the level play manager they create.
#include "content/levels.hpp"

namespace kb {
class Button;
class Game_Manager_Tarvo;
class GameObject;
class Image;
class LevelChallenge;
class RewardWIthKeys;
class Scene;
class Sphere;
class Text;
}  // namespace kb

namespace kb::content {

// What the level scene's referee needs from the panels.
struct LevelPanels {
  // Into the level scene; the level's builder keeps these while it builds and
  // wires that scene.
  Game_Manager_Tarvo* manager = nullptr;
  Text* timeText = nullptr;
  Text* taskText = nullptr;
  Text* failReason = nullptr;
  Image* shotPower = nullptr;  // the held shot's charge, filled from the left
  GameObject* tripleOffer = nullptr;
  GameObject* giftOffer = nullptr;
  GameObject* keyRefill = nullptr;
  RewardWIthKeys* keyReward = nullptr;
  Button* continueVideo = nullptr;
  Button* continueNo = nullptr;
};

// Builds the canvas, the level play manager and every panel of level
// `levelIndex`; the Pass and Shoot pads kick `ball`.
LevelPanels BuildLevelPanels(Scene& scene, int levelIndex, const LevelDesign& design, Sphere& ball);

// Hands the referee to the continue offer's buttons, and shows the offers
// behind a rewarded video only where one can be shown.
void WireLevelPanels(LevelPanels& panels, LevelChallenge& referee, bool videosReady);

}  // namespace kb::content
