/*
 * Decides each frame whether the match is waiting for the user to restart play, and shows or hides
 * a prompt to match. Start looks up the match and the menu; Update asks Waiting which restart is
 * due and has Line word it for the device.
 */
#include "presentation/KickOffPrompt.hpp"

#include "match/InGameState_Script.hpp"
#include "match/Player_Script.hpp"
#include "match/match_types.hpp"
#include "platform/runtime.hpp"
#include "platform/ui.hpp"
#include "presentation/GameUIManager.hpp"

namespace kb {

std::string KickOffPrompt::Line(InputDevice device) { return Line(device, Restart::KickOff); }

std::string KickOffPrompt::Line(InputDevice device, Restart restart) {
  // The on-screen button is labelled Pass; a finger taps it.
  std::string key = device == InputDevice::Touch ? "Tap PASS" : "Press PASS";
  // Pointer and Touch add no key name: Touch with ThrowIn gives "Tap PASS to take the throw-in".
  switch (device) {
    case InputDevice::Keyboard: key += " (Space)"; break;
    case InputDevice::Gamepad: key += " (A)"; break;
    case InputDevice::Pointer:
    case InputDevice::Touch: break;
  }
  switch (restart) {
    case Restart::ThrowIn: return key + " to take the throw-in";
    case Restart::Corner: return key + " to take the corner";
    case Restart::KickOff:
    case Restart::None: break;
  }
  return key + " to kick off";
}

void KickOffPrompt::Start() {
  if (GameObject* cam = runtime().MainCamera()) inGame_ = cam->GetComponent<InGameState_Script>();
  menu_ = runtime().FindObjectOfType<GameUIManager>();
  SetShown(prompt, false);
}

KickOffPrompt::Restart KickOffPrompt::Waiting() const {
  // The passer is required even for throw-ins and corners, since its state is read below; a time
  // scale of 0 means play is frozen.
  if (!inGame_ || !inGame_->passer || runtime().timeScale() <= 0.0f) return Restart::None;
  // The time scale alone is not enough: the half-time panel is up for a moment before play
  // freezes.
  if (menu_ && menu_->PanelShown()) return Restart::None;
  // The user's taker stands on the spot until Pass is pressed.
  if (inGame_->state == PREPARE_TO_KICK_OFF && inGame_->passer->state == player_state::KICK_OFFER)
    return Restart::KickOff;
  // Throw-ins and corners wait the same way while the user's side takes them.
  const GameObject* taker = inGame_->candidateToThrowIn();
  // An opposing taker has another tag, so the prompt stays hidden for the other side's restarts.
  if (!taker || !taker->CompareTag(tags::kPlayerTeam1)) return Restart::None;
  if (inGame_->state == THROW_IN_CHASING) return Restart::ThrowIn;
  if (inGame_->state == CORNER_CHASING) return Restart::Corner;
  return Restart::None;
}

void KickOffPrompt::Update() {
  const Restart waiting = Waiting();
  const bool shown = waiting != Restart::None;
  // Rewritten on every shown frame, so changing from keyboard to gamepad changes the key named at
  // once.
  if (shown && text) text->text = Line(runtime().input().lastDevice(), waiting);
  if (prompt && prompt->activeSelf() != shown) prompt->SetActive(shown);
}

}  // namespace kb
