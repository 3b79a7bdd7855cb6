#pragma once
// The character shop on the shell menu's character panel: every character
// costs the same; one is bought directly or at random among the locked ones,
// and the selected one is remembered ("SelectedCharactere"). It keeps the
// coin balance texts of the panel and the menu up to date every frame.
#include <vector>

#include "platform/component.hpp"

namespace kb {

class GameObject;
class Text;

class Character_Selection : public Component {
 public:
  // Pointers into its own scene, set at build or on start: the scene frees
  // those objects only when it unloads, with this one (scene.hpp).
  std::vector<GameObject*> Ch;                  // one display per character, one shown
  std::vector<GameObject*> Disable_Character;   // lock overlay (with its buy button) per character
  std::vector<GameObject*> Selected_Character;  // selection marker per character
  GameObject* NO_Money = nullptr;               // not-enough-coins panel
  GameObject* coinAnim = nullptr;               // carries the shop's CollectCoinsAnimation
  int Total_Cash = 0;                           // copy of "TotalCash"
  Text* T_Cash_Text_CH = nullptr;
  Text* T_Cash_Text_Menu = nullptr;
  int Required_cash = 1500;
  int currentIndex = 0;
  int randomChNo = 0;
  std::vector<int> lockedCharacters;

  static constexpr int kVideoRewardCoins = 1000;

  void Awake() override;
  void Start() override;
  void Update() override;

  void Select_Char(int Char_Select);
  void Buy(int buy_Value);
  void BuyRandomCh();
  void VideoReward();

  // The stored selection as an index of `Ch` (0 when the store holds none of them).
  int SelectedIndex() const;

 private:
  void RefreshBalance();
  bool Unlocked(int index) const;
  bool Purchase(int index);
};

}  // namespace kb
