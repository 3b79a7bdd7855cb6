/*
 * Handles the name panel. Confirming copies the typed text to NameText and the store, then swaps
 * the panel for the menu; typing only clears the warning.
 */
#include "frontend/SceneManagment.hpp"

#include "frontend/menu_helpers.hpp"
#include "game_base/pref_keys.hpp"
#include "platform/runtime.hpp"
#include "platform/ui.hpp"
#include "presentation/LinkMessage.hpp"

namespace kb {

void SceneManagment::NameInfo() {
  if (InputText) NameText = InputText->text;
  runtime().prefs().SetInt(prefkeys::kPrivacyPolicy, prefvalues::kPrivacyAccepted);
}

void SceneManagment::mainmenu() {
  // A missing input field is treated as an empty name. Only length is tested, so a name made of
  // spaces is accepted.
  const std::string typed = InputText ? InputText->text : std::string();
  if (typed.empty()) {
    SetShown(WarningText, true);
    return;
  }
  SetShown(WarningText, false);
  NameText = typed;
  PreferencesStore& prefs = runtime().prefs();
  prefs.SetString(prefkeys::kName, typed);
  runtime().log().Write(prefs.GetString(prefkeys::kName));
  SetShown(User_Name, false);
  SetShown(MainMenu, true);
}

void SceneManagment::NameTyped() {
  if (InputText && !InputText->text.empty()) SetShown(WarningText, false);
}

void SceneManagment::PrivacyPolicy() { OpenLink(runtime(), runtime().application().links().privacyPolicyPage); }

}  // namespace kb
