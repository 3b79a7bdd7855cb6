#pragma once
// The main menu. Two variants share one behaviour: MainMenuManager (first run
// with the game sounds off, button-out animations, interstitials on the way
// out) and MainMenuNewManager (first run with sound on, a banner instead of
// most interstitials, no animations). A scene holds one of them.
#include <string>

#include "platform/component.hpp"
#include "platform/routine.hpp"

namespace kb {

class GameObject;

class MainMenuCommon : public Component {
 public:
  // Pointers into its own scene, set at build or on start: the scene frees
  // those objects only when it unloads, with this one (scene.hpp).
  GameObject* loading = nullptr;  // overlay shown while the next scene is prepared

  void Start() override;
  void Update() override;

  // "QuickPlay", "Tournament", "Setting", "Help", "Rate", "Exit", "Privacy",
  // "Challenges" (the shell menu); any other name does nothing at all.
  void MenuBtnController(const std::string& buttonName);

  Routine Wait_Quick_Match();
  Routine Wait_Tournament();
  Routine Wait_Setting();
  Routine Wait_Help();
  Routine Wait_Challenges();

  static constexpr const char* kChallengesScene = "MenuManger";

 protected:
  struct Variant {
    int firstRunSound;       // "sound" written on first run
    bool bannerOnStart;
    bool outAnimations;      // btn_animtions before each routine
    bool bannerWithLoading;  // step 2 shows the banner (else interstitials as listed)
  };
  explicit MainMenuCommon(Variant v) : variant_(v) {}
  // Plays the out clips on the named buttons (only where the variant has them).
  void btn_animtions();

 private:
  // Step 2 of every routine: shows `loading`; then the banner, or an
  // interstitial where the animated variant has one at this step.
  void LoadingStep(bool interstitialInAnimatedVariant);
  Variant variant_;
};

class MainMenuManager : public MainMenuCommon {
 public:
  MainMenuManager() : MainMenuCommon({1, false, true, false}) {}
};

}  // namespace kb
