#include "shell/RewardWIthKeys.hpp"

#include <string>

#include "frontend/pref_keys.hpp"
#include "platform/runtime.hpp"
#include "platform/ui.hpp"
#include "shell/CollectCoinsAnimation.hpp"
#include "shell/Game_Manager_Tarvo.hpp"

namespace kb {

namespace pk = prefkeys;

void RewardWIthKeys::RefillKeys() {
  totalkeys = 2;
  for (GameObject* k : keys) SetShown(k, true);
  SetShown(rewardVideoBtn, false);
  SetShown(continueBtn, false);
}

void RewardWIthKeys::Start() {
  RefillKeys();
  if (totalCashText) totalCashText->text = std::to_string(runtime().prefs().GetInt(pk::kTotalCash));
}

void RewardWIthKeys::VideoReward() { RefillKeys(); }

void RewardWIthKeys::OpenBoxToGetReward(int currentBox) {
  runtime().log().Write("Total Key : " + std::to_string(totalkeys));
  StartRoutine(OpenBox(currentBox));
}

Routine RewardWIthKeys::OpenBox(int b) {
  co_await WaitForSeconds{0.0f};
  Runtime& rt = runtime();
  rt.log().Write("Total Key : " + std::to_string(totalkeys));
  if (totalkeys >= 0) {
    if (totalkeys < static_cast<int>(keys.size())) SetShown(keys[static_cast<std::size_t>(totalkeys)], false);
    --totalkeys;
    rt.prefs().SetInt(pk::kTotalKeys, 0);
    currentBoxReward = allRandomCoins[static_cast<std::size_t>(rt.random().Range(0, 3))];
    // Kept per box: another box opened meanwhile draws its own reward.
    const int reward = currentBoxReward;
    GameObject* box = b >= 0 && b < static_cast<int>(allBoxes.size()) ? allBoxes[static_cast<std::size_t>(b)] : nullptr;
    if (box) {
      const auto& children = box->transform().children();
      if (children.size() > 2) children[2]->gameObject().SetActive(false);
      for (Transform* child : children)
        if (child->gameObject().name == "Text")
          if (auto* text = child->gameObject().GetComponent<Text>()) text->text = std::to_string(reward);
    }
    co_await WaitForSeconds{kBurstAfter};
    if (b >= 0 && b < static_cast<int>(allCoinAnimations.size()) && allCoinAnimations[static_cast<std::size_t>(b)])
      allCoinAnimations[static_cast<std::size_t>(b)]->PlayCoinAnimation();
    co_await WaitForSeconds{kCreditAfter};
    const int balance = rt.prefs().GetInt(pk::kTotalCash) + reward;
    rt.prefs().SetInt(pk::kTotalCash, balance);
    if (totalCashText) totalCashText->text = std::to_string(balance);
    if (Game_Manager_Tarvo::instance && Game_Manager_Tarvo::instance->Total_Cash_Txt_Complete_Tarvo)
      Game_Manager_Tarvo::instance->Total_Cash_Txt_Complete_Tarvo->text = std::to_string(balance);
  }
  if (totalkeys >= 0) co_return;
  co_await WaitForSeconds{kButtonsStep};
  SetShown(rewardVideoBtn, true);
  co_await WaitForSeconds{kButtonsStep};
  SetShown(continueBtn, true);
}

}  // namespace kb
