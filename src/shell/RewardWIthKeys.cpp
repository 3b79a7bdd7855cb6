#include "shell/RewardWIthKeys.hpp"

#include <string>

#include "game_base/pref_keys.hpp"
#include "platform/runtime.hpp"
#include "platform/ui.hpp"
#include "shell/CollectCoinsAnimation.hpp"
#include "shell/Game_Manager_Tarvo.hpp"
#include "shell/shell_ledger.hpp"

namespace kb {

namespace pk = prefkeys;

namespace {
// An open box shows its coins and takes no press until the boxes close again.
void TakesPresses(GameObject& box, bool takes) {
  if (auto* button = box.GetComponent<Button>()) button->interactable = takes;
}
}  // namespace

void RewardWIthKeys::RefillKeys() {
  totalkeys = 2;
  for (GameObject* k : keys) SetShown(k, true);
  // Three more keys: the boxes close again, for three more openings.
  opened_.assign(allBoxes.size(), false);
  for (GameObject* box : allBoxes) {
    if (!box) continue;
    TakesPresses(*box, true);
    const auto& children = box->transform().children();
    if (children.size() > 2) children[2]->gameObject().SetActive(true);
    for (Transform* child : children)
      if (child->gameObject().name == "Text")
        if (auto* text = child->gameObject().GetComponent<Text>()) text->text.clear();
  }
  SetShown(rewardVideoBtn, false);
  SetShown(continueBtn, false);
  SetShown(keysHint, true);
}

void RewardWIthKeys::Start() {
  // A box pressed on the frame the panel came up has already set it up.
  if (started_) return;
  started_ = true;
  RefillKeys();
  if (totalCashText)
    totalCashText->text = std::to_string(shell::ReadShellInt(runtime().prefs(), runtime().log(), pk::kTotalCash));
}

void RewardWIthKeys::VideoReward() {
  if (busy_ || totalkeys >= 0) return;  // keys left, or a box still opening: nothing to refill yet
  RefillKeys();
}

void RewardWIthKeys::OpenBoxToGetReward(int currentBox) {
  // One box at a time, each once: a box opening takes no other press, and an
  // open box pays nothing more.
  if (busy_) return;
  Start();
  if (currentBox >= 0 && currentBox < static_cast<int>(opened_.size())) {
    if (opened_[static_cast<std::size_t>(currentBox)]) return;
    if (totalkeys >= 0) opened_[static_cast<std::size_t>(currentBox)] = true;
  }
  busy_ = true;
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
    currentBoxReward = allRandomCoins[static_cast<std::size_t>(rt.random().Range(0, 3))];
    const int reward = currentBoxReward;
    // The key spent and the coins paid together; the panel shows the coins
    // arriving over the next second.
    const int balance = shell::OpenKeyBox(rt.prefs(), rt.log(), reward);
    GameObject* box = b >= 0 && b < static_cast<int>(allBoxes.size()) ? allBoxes[static_cast<std::size_t>(b)] : nullptr;
    if (box) {
      TakesPresses(*box, false);  // the keyboard focus moves on to a closed box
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
    if (totalCashText) totalCashText->text = std::to_string(balance);
    Game_Manager_Tarvo* level = Game_Manager_Tarvo::instance(runtime());
    if (level && level->Total_Cash_Txt_Complete_Tarvo) level->Total_Cash_Txt_Complete_Tarvo->text = std::to_string(balance);
  }
  busy_ = false;
  if (totalkeys >= 0) co_return;
  co_await WaitForSeconds{kButtonsStep};
  SetShown(keysHint, false);
  SetShown(rewardVideoBtn, true);
  co_await WaitForSeconds{kButtonsStep};
  SetShown(continueBtn, true);
}

}  // namespace kb
