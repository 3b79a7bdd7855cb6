/*
 * Keeps the shop's objects in step with the preferences store, which holds the coins, the unlocks
 * and the selection. Both ways of buying test the balance copy, then go through Purchase, where
 * the ledger settles the sale and the lock overlay goes only if it succeeded. Select_Char stores
 * the choice, and Start reads it back to show the matching display and marker.
 */
#include "shell/Character_Selection.hpp"

#include <algorithm>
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
// Gives null for an index outside the list, so the per-character lists may differ in length: with
// three entries, -1 and 3 both give null.
template <class T>
T* At(const std::vector<T*>& v, int i) {
  return i >= 0 && i < static_cast<int>(v.size()) ? v[static_cast<std::size_t>(i)] : nullptr;
}
void ShowOnly(const std::vector<GameObject*>& list, int index) {
  for (GameObject* o : list) SetShown(o, false);
  SetShown(At(list, index), true);
}
}  // namespace

// Total_Cash is only a copy: a change made to it directly is overwritten from the store on the
// next frame, so coins must move through the ledger.
void Character_Selection::RefreshBalance() {
  Total_Cash = shell::ReadShellInt(runtime().prefs(), runtime().log(), pk::kTotalCash);
  const std::string text = std::to_string(Total_Cash);
  if (T_Cash_Text_CH) T_Cash_Text_CH->text = text;
  if (T_Cash_Text_Menu) T_Cash_Text_Menu->text = text;
}

void Character_Selection::Awake() { RefreshBalance(); }
void Character_Selection::Update() { RefreshBalance(); }

int Character_Selection::SelectedIndex() const {
  // A stored index naming a locked or missing character (a damaged store)
  // falls back to the first unlocked one.
  return shell::ReadSelectedCharacter(runtime().prefs(), runtime().log(), static_cast<int>(Ch.size()));
}

// Despite the key's name, a stored 1 means the character is available; other values leave it
// locked.
bool Character_Selection::Unlocked(int index) const {
  return runtime().prefs().GetInt(pk::DisableCharacterKey(index)) == 1;
}

// The unlock and its price in one commit; a character already unlocked is
// not sold again (a second press of a buy button pays nothing).
bool Character_Selection::Purchase(int index) {
  if (!shell::BuyCharacter(runtime().prefs(), runtime().log(), index, Required_cash)) return false;
  SetShown(At(Disable_Character, index), false);
  RefreshBalance();
  return true;
}

void Character_Selection::Start() {
  for (GameObject* o : Ch) SetShown(o, false);
  const int s = SelectedIndex();
  SetShown(At(Selected_Character, s), true);
  SetShown(At(Ch, s), true);
  // Character 0 is free. This has to come before the loop below, or its lock overlay would stay up
  // on the first run.
  runtime().prefs().SetInt(pk::DisableCharacterKey(0), 1);
  for (int i = 0; i < static_cast<int>(Disable_Character.size()); ++i)
    if (Unlocked(i)) SetShown(Disable_Character[static_cast<std::size_t>(i)], false);
  RefreshBalance();
}

void Character_Selection::Select_Char(int c) {
  // Refused before the write, so a bad index never reaches the store from here.
  if (c < 0 || c >= static_cast<int>(Ch.size())) return;  // no such character
  currentIndex = c;
  ShowOnly(Ch, c);
  runtime().prefs().SetInt(pk::kSelectedCharacter, c);
  ShowOnly(Selected_Character, c);
}

void Character_Selection::Buy(int b) {
  if (Total_Cash < Required_cash) {
    SetShown(NO_Money, true);
    return;
  }
  if (b < 0 || b >= static_cast<int>(Ch.size())) return;  // no such character: nothing charged
  Purchase(b);
}

void Character_Selection::BuyRandomCh() {
  if (Total_Cash < Required_cash) {
    SetShown(NO_Money, true);
    return;
  }
  lockedCharacters.clear();
  for (int i = 0; i < static_cast<int>(Ch.size()); ++i)
    if (!Unlocked(i)) lockedCharacters.push_back(i);
  const int r = runtime().random().Range(0, static_cast<int>(lockedCharacters.size()));
  // The draw is a position in the list, not a character: with 2, 4 and 5 locked, a draw of 1 picks
  // character 4.
  if (!lockedCharacters.empty()) randomChNo = lockedCharacters[static_cast<std::size_t>(r)];
  runtime().log().Write("Random Ch NO : " + std::to_string(randomChNo));
  if (lockedCharacters.empty()) return;
  if (!Purchase(randomChNo)) return;
  lockedCharacters.erase(std::remove(lockedCharacters.begin(), lockedCharacters.end(), randomChNo),
                         lockedCharacters.end());
}

void Character_Selection::VideoReward() {
  // Stored before the burst starts, so the reward does not depend on coinAnim being set.
  shell::Credit(runtime().prefs(), runtime().log(), kVideoRewardCoins);
  RefreshBalance();
  if (coinAnim)
    if (auto* burst = coinAnim->GetComponent<CollectCoinsAnimation>()) burst->PlayCoinAnimation();
  SetShown(NO_Money, false);
}

}  // namespace kb
