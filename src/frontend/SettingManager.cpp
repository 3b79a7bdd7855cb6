#include "frontend/SettingManager.hpp"

#include <cstdio>

#include "game_base/pref_keys.hpp"
#include "platform/runtime.hpp"
#include "platform/ui.hpp"
#include "presentation/GameSoundManager.hpp"

namespace kb {

namespace {
// The settings screen's part of the session.
struct SettingChoices {
  int times = 0;
  int mode = 0;
  int speaker = 0;
  int replays = 0;
};
}  // namespace

int& SettingManager::no_times(Runtime& rt) { return rt.session().Get<SettingChoices>().times; }
int& SettingManager::no_mode(Runtime& rt) { return rt.session().Get<SettingChoices>().mode; }
int& SettingManager::no_speaker(Runtime& rt) { return rt.session().Get<SettingChoices>().speaker; }
int& SettingManager::no_replays(Runtime& rt) { return rt.session().Get<SettingChoices>().replays; }

namespace {

constexpr const char* kMatchScene = "Football_Match";
constexpr const char* kMainMenuScene = "MainMenu";
constexpr float kMatchDelay = 0.5f;

int LastIndex(const std::vector<Image*>& pictures) {
  return pictures.empty() ? 0 : static_cast<int>(pictures.size()) - 1;
}

// An on/off key ("sound", "GoalReplays": 0 = on, 1 = off) as a picture index.
// What reads the key treats every value but 0 as off, so a stray stored value
// shows the "off" picture rather than a missing one.
int ReadOnOffChoice(PreferencesStore& prefs, Log& log, const char* key, int last) {
  const int raw = prefs.GetInt(key);
  int choice = raw == 0 ? 0 : 1;
  if (choice > last) choice = last;
  if (raw != 0 && raw != 1) {
    char line[120];
    std::snprintf(line, sizeof line, "Preference %s = %d is outside 0..1, using %d", key, raw, choice);
    log.Write(line);
  }
  return choice;
}

int ReadSoundChoice(PreferencesStore& prefs, Log& log, int last) {
  static_assert(prefvalues::kSoundOn == 0 && prefvalues::kSoundOff == 1);
  return ReadOnOffChoice(prefs, log, prefkeys::kSound, last);
}

// One carousel step; an index left over from another screen is first brought
// inside the list.
int Step(int index, const std::vector<Image*>& pictures, const std::string& direction) {
  const int last = LastIndex(pictures);
  if (index < 0) index = 0;
  if (index > last) index = last;
  if (direction == "next") {
    if (index < last) ++index;
  } else if (direction == "prev") {
    if (index > 0) --index;
  }
  return index;
}

// Shows the picture of `index` and hides the others.
void Show(const std::vector<Image*>& pictures, int index) {
  for (std::size_t i = 0; i < pictures.size(); ++i)
    if (pictures[i]) pictures[i]->gameObject().SetActive(static_cast<int>(i) == index);
}

// One carousel step of a row whose choice is stored as its index: the click,
// the step, the picture and the store.
void StepAndStore(Runtime& rt, int& choice, const std::vector<Image*>& pictures, std::string_view key,
                  const std::string& direction) {
  WithSoundManager(rt, &GameSoundManager::BtnSelectSound);
  choice = Step(choice, pictures, direction);
  Show(pictures, choice);
  rt.prefs().SetInt(key, choice);
}

void LogSpeaker(Log& log, int value) {
  // Built in two steps: g++ 12 misreports `" " + std::to_string(v)` under -Wrestrict.
  std::string line = " ";
  line += std::to_string(value);
  log.Write(line);
}

}  // namespace

void SettingManager::Start() {
  Runtime& rt = runtime();
  no_times(runtime()) = ReadClampedInt(rt.prefs(), rt.log(), prefkeys::kTime, 0, LastIndex(spriteTime));
  no_mode(runtime()) = ReadClampedInt(rt.prefs(), rt.log(), prefkeys::kMode, 0, LastIndex(spriteMode));
  no_speaker(runtime()) = ReadSoundChoice(rt.prefs(), rt.log(), LastIndex(spriteSound));
  LogSpeaker(rt.log(), no_speaker(runtime()));
  no_replays(runtime()) = ReadOnOffChoice(rt.prefs(), rt.log(), prefkeys::kGoalReplays, LastIndex(spriteReplays));

  Show(spriteTime, no_times(runtime()));
  Show(spriteMode, no_mode(runtime()));
  Show(spriteSound, no_speaker(runtime()));
  Show(spriteReplays, no_replays(runtime()));

  rt.ads().ShowBannerTopSmart();
}

void SettingManager::setTime(const std::string& direction) {
  Runtime& rt = runtime();
  StepAndStore(rt, no_times(rt), spriteTime, prefkeys::kTime, direction);
  rt.log().Write("Time: " + std::to_string(rt.prefs().GetInt(prefkeys::kTime)));
}

void SettingManager::setMode(const std::string& direction) {
  StepAndStore(runtime(), no_mode(runtime()), spriteMode, prefkeys::kMode, direction);
}

void SettingManager::setSound(const std::string& direction) {
  Runtime& rt = runtime();
  WithSoundManager(runtime(), &GameSoundManager::BtnSelectSound);
  no_speaker(runtime()) = Step(no_speaker(runtime()), spriteSound, direction);
  // Written even at the end of the list: "next" always ends with the sound
  // off, "prev" always with it on.
  if (direction == "next") {
    rt.prefs().SetInt(prefkeys::kSound, prefvalues::kSoundOff);
    WithSoundManager(runtime(), &GameSoundManager::MenuBGSoundStop);
  } else if (direction == "prev") {
    rt.prefs().SetInt(prefkeys::kSound, prefvalues::kSoundOn);
    WithSoundManager(runtime(), &GameSoundManager::MenuBGSoundPlay);
  }
  Show(spriteSound, no_speaker(runtime()));
  no_speaker(runtime()) = ReadSoundChoice(rt.prefs(), rt.log(), LastIndex(spriteSound));
  LogSpeaker(rt.log(), no_speaker(runtime()));
}

void SettingManager::setReplays(const std::string& direction) {
  StepAndStore(runtime(), no_replays(runtime()), spriteReplays, prefkeys::kGoalReplays, direction);
}

void SettingManager::PlayGame() {
  WithSoundManager(runtime(), &GameSoundManager::BtnClickSound);
  StartRoutine(Wait_Match());
}

Routine SettingManager::Wait_Match() {
  if (loading) loading->SetActive(true);
  runtime().ads().ShowBannerTopSmart();
  co_await WaitForSeconds{kMatchDelay};
  runtime().ads().ShowInterstitial();
  runtime().sceneLoader().LoadScene(kMatchScene);
}

void SettingManager::Back() {
  WithSoundManager(runtime(), &GameSoundManager::BtnClickSound);
  runtime().ads().ShowInterstitial();
  runtime().LoadScene(kMainMenuScene);
}

}  // namespace kb
