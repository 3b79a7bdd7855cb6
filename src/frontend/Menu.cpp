#include "frontend/Menu.hpp"

#include "frontend/links.hpp"
#include "frontend/menu_helpers.hpp"
#include "frontend/pref_keys.hpp"
#include "platform/audio.hpp"
#include "platform/runtime.hpp"
#include "platform/ui.hpp"

namespace kb {

namespace {
AudioSource* BackgroundMusic(Runtime& rt) {
  GameObject* o = rt.FindWithTag("BGS");
  return o ? o->GetComponent<AudioSource>() : nullptr;
}
}  // namespace

void Menu::Start() {
  menu::ShowBanner(runtime());
  menu::SetShown(loading, false);
  const int stored = runtime().prefs().GetInt(prefkeys::kMenuSoundToggle);
  // SetIsOn runs the toggle's handler on a change, so a stored "on" starts the music.
  if (btnSound && stored == 1) btnSound->SetIsOn(true);
  else if (btnSound && stored == 0) btnSound->SetIsOn(false);
}

void Menu::PlayGame() { StartRoutine(Game()); }

Routine Menu::Game() {
  menu::SetShown(loading, true);
  co_await WaitForSeconds{0.5f};
  menu::ShowBanner(runtime());
  menu::ShowInterstitial(runtime());
  co_await WaitForSeconds{1.5f};
  runtime().LoadScene("MainMenu");
}

void Menu::Rate() { runtime().browser().OpenUrl(links::kStartScreenRatePage); }

void Menu::More() { runtime().browser().OpenUrl(links::kDeveloperPage); }

void Menu::Exit() {}

void Menu::ToggleSound() {
  if (!btnSound) return;
  AudioSource* music = BackgroundMusic(runtime());
  if (btnSound->isOn) {
    runtime().prefs().SetInt(prefkeys::kMenuSoundToggle, 1);
    if (music) music->Play();
  } else {
    runtime().prefs().SetInt(prefkeys::kMenuSoundToggle, 0);
    if (music) music->Stop();
  }
}

}  // namespace kb
