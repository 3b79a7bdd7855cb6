#include "presentation/GameUIManager.hpp"

#include "game_base/pref_keys.hpp"
#include "match/InGameState_Script.hpp"
#include "platform/runtime.hpp"
#include "platform/ui.hpp"
#include "presentation/GameSoundManager.hpp"

namespace kb {

void GameUIManager::BtnController(const std::string& btnName) {
  Runtime& rt = runtime();
  if (btnName == "Resume") {
    WithSoundManager(runtime(), &GameSoundManager::WhistleSound);
    SetShown(mapCam, true);
    rt.SetTimeScale(1.0f);
    SetShown(pausePanel, false);
    // A pause forced from outside (the app losing focus) may have held the sound.
    rt.audio().SetPaused(false);
  } else if (btnName == "Pause") {
    if (ResultPanelShown()) return;
    WithSoundManager(runtime(), &GameSoundManager::WhistleSound);
    SetShown(mapCam, false);
    SetShown(pausePanel, true);
    rt.ads().ShowBannerTopSmart();
    rt.ads().ShowInterstitial();
    rt.SetTimeScale(0.0f);
  } else if (btnName == "Menu") {
    if (FullTimeStillRunning()) return;
    WithSoundManager(runtime(), &GameSoundManager::BtnClickSound);
    rt.SetTimeScale(1.0f);
    rt.audio().SetPaused(false);
    rt.ads().ShowBannerTopSmart();
    rt.ads().ShowInterstitial();
    rt.LoadScene("MainMenu");
  } else if (btnName == "Next" || btnName == "HalfTime") {
    // The half-time routine shows the panel a second before it freezes play;
    // the panel closes only once play is frozen, so it cannot leave the match
    // frozen behind a panel already gone.
    if (halfTime && halfTime->activeSelf() && rt.timeScale() > 0.0f) return;
    WithSoundManager(runtime(), &GameSoundManager::BtnClickSound);
    rt.SetTimeScale(1.0f);
    SetShown(halfTime, false);
  } else if (btnName == "Replay") {
    if (FullTimeStillRunning()) return;
    WithSoundManager(runtime(), &GameSoundManager::BtnClickSound);
    rt.SetTimeScale(1.0f);
    rt.audio().SetPaused(false);
    rt.log().Write("click");
    // A quick match starts again; a tournament match goes back to the
    // tournament's team choice. Only the scene that is to remain is requested:
    // loading the match first would build it only to tear it down again.
    const bool quick = rt.prefs().GetInt(prefkeys::kIsQuickmatch) == prefvalues::kQuickMatch;
    rt.LoadScene(quick ? "Football_Match" : "tounament_1");
  }
}

void GameUIManager::Bind(Button& button, const std::string& btnName) {
  button.onClick = [this, btnName] { BtnController(btnName); };
}

bool GameUIManager::paused() const { return pausePanel && pausePanel->activeSelf(); }

bool GameUIManager::PanelShown() const { return paused() || ResultPanelShown(); }

bool GameUIManager::ResultPanelShown() const {
  return (halfTime && halfTime->activeSelf()) || FullTimeShown();
}

bool GameUIManager::FullTimeShown() const {
  if (GameObject* cam = runtime().MainCamera())
    if (auto* inGame = cam->GetComponent<InGameState_Script>())
      return inGame->fullTime && inGame->fullTime->activeSelf();
  return false;
}

bool GameUIManager::FullTimeStillRunning() const {
  // The full-time routine shows its panel a second before it freezes play:
  // a Pass (Space, the pad's A) pressed at the whistle would otherwise press
  // the panel's focused button and leave before the result was seen.
  return FullTimeShown() && runtime().timeScale() > 0.0f;
}

void GameUIManager::TogglePause() {
  if (paused()) BtnController("Resume");
  else PauseIfRunning();
}

void GameUIManager::PauseIfRunning() {
  if (paused() || ResultPanelShown()) return;
  BtnController("Pause");
}

void GameUIManager::OnFocusChanged(bool focused) {
  if (!focused) PauseIfRunning();
}

void GameUIManager::Update() {
  const InputState& in = runtime().input();
  // P (and the pad's Start) toggles; Escape (B) pauses. On the pause panel the
  // menu focus takes Escape first and presses Resume, its way back.
  if (in.GetKeyDown(Key::P)) TogglePause();
  else if (in.GetKeyDown(Key::Escape)) PauseIfRunning();
}

}  // namespace kb
