/*
 * Works the match's panels by counting frames: each call updates two counters, and once a counter
 * reaches its threshold the button is looked up by name and clicked.
 */
#include "sim/match_panels.hpp"

#include "game_base/pref_keys.hpp"
#include "match/InGameState_Script.hpp"
#include "platform/runtime.hpp"
#include "platform/ui.hpp"
#include "platform/ui_press.hpp"

namespace kb::sim {

Button* FindButton(GameObject& root, const std::string& name) {
  // An object with the right name but no Button does not end the search; it goes on through the
  // children, depth first.
  if (root.name == name)
    if (auto* b = root.GetComponent<Button>()) return b;
  for (Transform* child : root.transform().children())
    if (Button* b = FindButton(child->gameObject(), name)) return b;
  return nullptr;
}

void SetUpDemoMatch(PreferencesStore& prefs) { prefs.SetInt(prefkeys::kIsQuickmatch, prefvalues::kQuickMatch); }

void PanelPresser::AfterFrame(Runtime& runtime) {
  GameObject* cam = runtime.MainCamera();
  auto* match = cam ? cam->GetComponent<InGameState_Script>() : nullptr;
  frozenFrames_ = runtime.timeScale() == 0.0f ? frozenFrames_ + 1 : 0;
  if (!match) {
    fullTimeFrames_ = 0;
    return;
  }
  if (frozenFrames_ >= kHalfTimeReadFrames && match->halfTime && match->halfTime->activeInHierarchy())
    if (Button* next = FindButton(*match->halfTime, "Next")) ClickElement(runtime, *next);

  const bool resultShown = match->fullTime && match->fullTime->activeInHierarchy();
  fullTimeFrames_ = resultShown ? fullTimeFrames_ + 1 : 0;
  // Equality gives one press per showing: the count runs on past the threshold and restarts only
  // once the panel or the match is gone.
  if (atFullTime_ == AtFullTime::Replay && fullTimeFrames_ == kFullTimeReadFrames)
    if (Button* replay = FindButton(*match->fullTime, "Replay")) ClickElement(runtime, *replay);
}

}  // namespace kb::sim
