#include "frontend/Menu.hpp"

#include "frontend/menu_helpers.hpp"
#include "game_base/pref_keys.hpp"
#include "platform/audio.hpp"
#include "platform/runtime.hpp"
#include "platform/ui.hpp"
#include "presentation/LinkMessage.hpp"

namespace kb {

namespace {
AudioSource* BackgroundMusic(Runtime& rt) {
  GameObject* o = rt.FindWithTag("BGS");
  return o ? o->GetComponent<AudioSource>() : nullptr;
}
}  // namespace

void Menu::Start() {
  menu::ShowBanner(runtime());
  SetShown(loading, false);
  const int stored = runtime().prefs().GetInt(prefkeys::kMenuSoundToggle);
  // SetIsOn runs the toggle's handler on a change, so a stored "on" starts the music.
  if (btnSound && stored == 1) btnSound->SetIsOn(true);
  else if (btnSound && stored == 0) btnSound->SetIsOn(false);
}

void Menu::PlayGame() { StartRoutine(Game()); }

Routine Menu::Game() {
  SetShown(loading, true);
  co_await WaitForSeconds{0.5f};
  menu::ShowBanner(runtime());
  menu::ShowInterstitial(runtime());
  co_await WaitForSeconds{1.5f};
  runtime().LoadScene("MainMenu");
}

void Menu::Rate() { OpenLink(runtime(), runtime().application().links().startScreenRatePage); }

void Menu::More() { OpenLink(runtime(), runtime().application().links().developerPage); }

// A button labelled "Exit" that stays on the screen reads as broken: it quits.
void Menu::Exit() { runtime().application().Quit(); }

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
