#pragma once
// The shell menu's panel navigation: privacy acceptance on first use, the
// main menu, the character, mode, level selection, shop, settings and exit
// panels, and the link buttons. Waits behind the loading panel count real
// time. The click here is unconditional (only Sound_OFF's mute silences it).
#include <cstdint>

#include "platform/component.hpp"
#include "platform/routine.hpp"

namespace kb {

class AudioSource;
class GameObject;

class MenuManager_Tarvo : public Component {
 public:
  static constexpr float kMenuWait = 3.0f;
  static constexpr float kCharacterPanelWait = 2.7f;
  static constexpr float kModePanelWait = 3.0f;
  static constexpr float kLevelPanelWait = 3.0f;
  static constexpr const char* kSplashScene = "Splash";

  // Pointers into its own scene, set at build or on start: the scene frees
  // those objects only when it unloads, with this one (scene.hpp).
  GameObject* MainMenu_Pannel_Tarvo = nullptr;
  GameObject* Sett_panel_Tarvo = nullptr;
  GameObject* Lvl_Select_Pannel_Tarvo = nullptr;
  GameObject* Car_Selec_Pannel_Tarvo = nullptr;
  GameObject* Loading_pnl_Tarvo = nullptr;
  GameObject* Exit_Pan_Tarvo = nullptr;
  GameObject* Mode_Pan_Tarvo = nullptr;
  GameObject* Shop_Pan_Tarvo = nullptr;
  GameObject* Privacy_Pan_Tarvo = nullptr;
  AudioSource* sound_A_Source_Tarvo = nullptr;
  AudioSource* Music_A_Source_Tarvo = nullptr;

  void Awake() override;
  void Start() override;

  void Accept_Privacy();
  void Play_Btn();
  void Play_Btn_car();
  void modelevels();
  void Mode_Levels();
  void Shop_Btn();
  void Setting_Btn();
  void ExitButton();
  void ExitYes_Btn();
  void ExitNO_Btn();
  void BackLevel_Mode();
  void BackMode_Menu();
  void BackShop_Menu();
  void True_Back(GameObject* For_back);
  void True_Back_Ads(GameObject* For_back);  // True_Back after an advert; no button calls it yet
  void False_Back(GameObject* For_back);
  void Sound_On();
  void Sound_OFF();
  void Music_On();
  void Music_OFF();
  void pp_Btn();
  void RateUs_Btn();
  void MOreGames_Btn();

 private:
  void Click();
  // Hides the loading panel and shows the main menu, each only if it still exists.
  Routine MenuWait();
  // Shows the loading panel, waits `seconds` of real time, hides it and shows `next`.
  Routine LoadingThen(float seconds, GameObject* next);
};

}  // namespace kb
