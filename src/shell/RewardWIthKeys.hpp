#pragma once
// The key reward panel shown at a level's completion once three keys are
// held: each key opens one box paying a random 40, 50 or 60 coins. When the
// keys are spent the refill offer and then the continue button come up.
#include <array>
#include <vector>

#include "platform/component.hpp"
#include "platform/routine.hpp"

namespace kb {

class CollectCoinsAnimation;
class GameObject;
class Text;

class RewardWIthKeys : public Component {
 public:
  static constexpr float kBurstAfter = 0.3f;
  static constexpr float kCreditAfter = 1.0f;
  static constexpr float kButtonsStep = 1.0f;

  std::vector<GameObject*> keys;      // key icons (three)
  // Pointers into its own scene, set at build or on start: the scene frees
  // those objects only when it unloads, with this one (scene.hpp).
  std::vector<GameObject*> allBoxes;  // child 2 hides when opened; child "Text" shows the reward
  std::vector<CollectCoinsAnimation*> allCoinAnimations;  // one per box
  GameObject* rewardVideoBtn = nullptr;  // key refill offer
  GameObject* continueBtn = nullptr;
  GameObject* keysHint = nullptr;  // in the buttons' row while keys are left to spend
  Text* totalCashText = nullptr;
  int totalkeys = 2;  // index of the next key to spend; -1 when all are spent
  std::array<int, 3> allRandomCoins{40, 50, 60};
  int currentBoxReward = 0;

  void Start() override;
  void OpenBoxToGetReward(int currentBox);
  void VideoReward();

 private:
  Routine OpenBox(int box);
  void RefillKeys();
  std::vector<bool> opened_;  // per box, since the last refill
  bool busy_ = false;         // a box is opening
  bool started_ = false;

};

}  // namespace kb
