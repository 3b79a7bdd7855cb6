#include "presentation/KickOffPrompt.hpp"

#include "match/InGameState_Script.hpp"
#include "match/Player_Script.hpp"
#include "platform/runtime.hpp"
#include "platform/ui.hpp"
#include "presentation/GameUIManager.hpp"

namespace kb {

std::string KickOffPrompt::Line(InputDevice device) {
  switch (device) {
    case InputDevice::Keyboard: return "Press PASS (Space) to kick off";
    case InputDevice::Gamepad: return "Press PASS (A) to kick off";
    case InputDevice::Pointer: break;
  }
  return "Press PASS to kick off";  // the on-screen button is labelled Pass
}

void KickOffPrompt::Start() {
  if (GameObject* cam = runtime().MainCamera()) inGame_ = cam->GetComponent<InGameState_Script>();
  menu_ = runtime().FindObjectOfType<GameUIManager>();
  SetShown(prompt, false);
}

bool KickOffPrompt::Waiting() const {
  if (!inGame_ || !inGame_->passer || runtime().timeScale() <= 0.0f) return false;
  if (menu_ && menu_->PanelShown()) return false;
  // The user's taker stands on the spot until Pass is pressed.
  return inGame_->state == PREPARE_TO_KICK_OFF && inGame_->passer->state == player_state::KICK_OFFER;
}

void KickOffPrompt::Update() {
  const bool waiting = Waiting();
  if (waiting && text) text->text = Line(runtime().input().lastDevice());
  if (prompt && prompt->activeSelf() != waiting) prompt->SetActive(waiting);
}

}  // namespace kb
