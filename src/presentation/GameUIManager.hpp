#pragma once
// The match screens' buttons: the pause button, the pause panel, the half-time
// and full-time panels. Every button calls BtnController with its name.
#include <string>

#include "match/match_services.hpp"
#include "platform/component.hpp"

namespace kb {

class Button;
class GameObject;

class GameUIManager : public Component, public MatchPanels {
 public:
  // --- set in the scene ---
  // Pointers into its own scene, set at build or on start: the scene frees
  // those objects only when it unloads, with this one (scene.hpp).
  GameObject* pausePanel = nullptr;
  GameObject* halfTime = nullptr;  // the half-time panel
  GameObject* mapCam = nullptr;    // the mini-map camera object

  // "Resume", "Pause", "Menu", "Next", "HalfTime", "Replay"; any other name
  // does nothing. "Pause" does nothing while the half-time or full-time panel
  // is up, and "Next"/"HalfTime" nothing until the half-time routine has
  // frozen the match: closing the panel before that left a frozen match with
  // nothing on screen. Likewise the full-time panel's "Menu" and "Replay"
  // wait for the full-time freeze.
  void BtnController(const std::string& btnName);

  // Makes `button` call BtnController(btnName) when clicked.
  void Bind(Button& button, const std::string& btnName);

  // True while the pause panel is up.
  bool paused() const;
  // True while the pause, half-time or full-time panel covers the pitch.
  bool PanelShown() const override;
  // The pause key (P, a gamepad's Start): resumes when paused, otherwise
  // pauses unless a half-time or full-time panel is up.
  void TogglePause();
  // Focus lost: pauses as the pause button does, unless already paused or a
  // half-time or full-time panel is up.
  void PauseIfRunning();

  // The P key toggles the pause.
  void Update() override;
  // The application losing focus pauses a running match; getting it back
  // leaves the pause to the player.
  void OnFocusChanged(bool focused) override;

 private:
  bool ResultPanelShown() const;
  bool FullTimeShown() const;
  // The full-time panel is up but play has not been frozen behind it yet.
  bool FullTimeStillRunning() const;
};

}  // namespace kb
