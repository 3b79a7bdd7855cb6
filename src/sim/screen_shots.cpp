#include "sim/screen_shots.hpp"

#include <algorithm>
#include <functional>

#include "content/level_panels.hpp"
#include "content/levels.hpp"
#include "content/match_scene.hpp"
#include "content/pitch_layout.hpp"
#include "content/shell_scenes.hpp"
#include "game_base/pref_keys.hpp"
#include "match/InGameState_Script.hpp"
#include "match/Sphere.hpp"
#include "match/match_types.hpp"
#include "platform/find_by_name.hpp"
#include "platform/game_object.hpp"
#include "platform/runtime.hpp"
#include "platform/ui.hpp"
#include "shell/Game_Manager_Tarvo.hpp"
#include "sim/match_panels.hpp"

namespace kb::sim {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

void Seconds(Runtime& rt, float seconds, const std::function<void()>& afterFrame = {}) {
  for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
    rt.Tick(kFrame);
    if (afterFrame) afterFrame();
  }
}

bool Press(Runtime& rt, const std::string& name) {
  GameObject* o = FindObjectByName(rt, name);
  Button* b = o ? o->GetComponent<Button>() : nullptr;
  return b && b->Click();
}

bool Shown(Runtime& rt, const std::string& name) { return FindObjectByName(rt, name) != nullptr; }

// The match as the demo plays it, `seconds` in, or up to the half-time panel.
bool Match(Runtime& rt, std::uint64_t seed, bool toHalfTime) {
  SetUpDemoMatch(rt.prefs());
  rt.prefs().SetInt(prefkeys::kTime, 0);
  if (!rt.LoadSceneNow(content::kMatchSceneName)) return false;
  DemoPilot pilot(seed);
  rt.AddInputSource(&pilot);
  bool ok = true;
  if (toHalfTime) {
    int frames = 0;
    while (!Shown(rt, content::kHalfTimePanelName) && frames++ < 60 * 60 * 10) rt.Tick(kFrame);
    ok = Shown(rt, content::kHalfTimePanelName);
    Seconds(rt, 1.2f);  // the panel up and play stopped behind it, before the demo would press Next
  } else {
    Seconds(rt, 14.0f, [&] { pilot.AfterFrame(rt); });
  }
  rt.RemoveInputSource(&pilot);
  return ok;
}

// A corner to the user at the far end's right, its taker at the flag waiting
// for Pass: the corner view behind him.
bool Corner(Runtime& rt) {
  SetUpDemoMatch(rt.prefs());
  rt.prefs().SetInt(prefkeys::kTime, 0);
  if (!rt.LoadSceneNow(content::kMatchSceneName)) return false;
  rt.Tick(kFrame);
  GameObject* cam = rt.MainCamera();
  auto* match = cam ? cam->GetComponent<InGameState_Script>() : nullptr;
  GameObject* toucher = rt.FindWithTag(tags::kOponentTeam);
  if (!match || !match->sphere || !toucher) return false;
  match->state = PLAYING;
  match->SetLastTouched(toucher);
  match->sphere->owner = nullptr;  // a loose ball: a kick-off carrier would take it back into play
  const content::PitchLayout& p = content::kPitch;
  match->sphere->transform().SetPosition({p.halfWidth - 2.0f, 0.2f, p.halfLength + 1.0f});
  Seconds(rt, 3.0f);  // the ball out, the restart's wait, the taker at the flag
  return match->state == CORNER_CHASING;
}

// The challenges' menu with coins to spend and one footballer bought.
enum class ShellMoment { Menu, Shop, Buy, Levels };

bool Shell(Runtime& rt, ShellMoment moment) {
  rt.prefs().SetInt(prefkeys::kPrivacyPolicy, 10);
  rt.prefs().SetInt(prefkeys::kTotalCash, 2650);
  rt.prefs().SetInt(std::string(prefkeys::kDisableCharacterPrefix) + "3", 1);
  rt.prefs().SetInt(prefkeys::kSelectedCharacter, 3);
  rt.prefs().SetInt(prefkeys::kLevelCompleted, 9);
  if (!rt.LoadSceneNow(content::kShellMenuScene)) return false;
  Seconds(rt, 7.0f);  // the splash, then the menu's loading wait
  if (moment == ShellMoment::Menu) return true;
  if (!Press(rt, content::shellmenuui::kPlay)) return false;
  Seconds(rt, 3.2f);
  if (moment == ShellMoment::Shop) return true;
  if (moment == ShellMoment::Buy) {
    if (!Press(rt, std::string(content::shellmenuui::kBuyPrefix) + "1")) return false;
    Seconds(rt, 0.5f);
    return true;
  }
  if (!Press(rt, content::shellmenuui::kCharactersPlay)) return false;
  Seconds(rt, 3.4f);
  if (!Press(rt, content::shellmenuui::kLadder)) return false;
  Seconds(rt, 3.4f);
  return true;
}

// The football main menu the first time: the name panel and its keys.
bool NamePanel(Runtime& rt) {
  rt.prefs().SetString(prefkeys::kName, "");
  if (!rt.LoadSceneNow(content::kShellExitScene)) return false;
  Seconds(rt, 1.0f);
  return true;
}

enum class LevelMoment { PrePlay, Playing, Pause, Settings, Fail, Complete, Gift, GiftOpened, KeyBoxes, RateUs };

bool Level(Runtime& rt, LevelMoment moment) {
  constexpr int kLevel = 5;  // level 6, the first free kick: wall, keeper and the goal in view
  rt.prefs().SetInt(prefkeys::kPrivacyPolicy, 10);
  rt.prefs().SetInt(prefkeys::kLevelCompleted, kLevel + 2);
  rt.prefs().SetInt(prefkeys::kLevelNumber, kLevel);
  rt.prefs().SetInt(prefkeys::kTotalCash, 1230);
  // The fifth won level fills the gift, which then opens.
  rt.prefs().SetInt(prefkeys::kGiftFill, moment == LevelMoment::GiftOpened ? 4 : 2);
  rt.prefs().SetInt(prefkeys::kTotalKeys, moment == LevelMoment::KeyBoxes ? 3 : 1);
  // The second return to the challenges menu asks for stars at the next level's start.
  if (moment == LevelMoment::RateUs) rt.prefs().SetInt(prefkeys::kRateUs, 2);
  if (!rt.LoadSceneNow(content::LevelSceneName(kLevel))) return false;
  Seconds(rt, 0.5f);
  if (moment == LevelMoment::RateUs) {
    if (!Press(rt, std::string(content::levelui::kStarPrefix) + "4")) return false;  // four stars lit
    Seconds(rt, 0.3f);
    return true;
  }
  if (moment == LevelMoment::PrePlay) return true;
  if (!Press(rt, content::levelui::kTapToPlay)) return false;
  Seconds(rt, 1.5f);
  if (moment == LevelMoment::Playing) return true;
  if (moment == LevelMoment::Pause || moment == LevelMoment::Settings) {
    if (!Press(rt, "HudPause")) return false;
    Seconds(rt, 0.3f);
    if (moment == LevelMoment::Settings && !Press(rt, "PauseSettings")) return false;
    Seconds(rt, 0.3f);
    return true;
  }
  if (moment == LevelMoment::Fail) {
    // Nobody strikes: the time runs out and the panel says so.
    for (int frames = 0; !Shown(rt, content::levelui::kRetry) && frames < 60 * 120; ++frames) rt.Tick(kFrame);
    return Shown(rt, content::levelui::kRetry);
  }
  GameObject* manager = FindObjectByName(rt, "GameManager");
  auto* gm = manager ? manager->GetComponent<Game_Manager_Tarvo>() : nullptr;
  if (!gm) return false;
  gm->Level_Complete();  // what the referee calls on a win
  if (moment == LevelMoment::KeyBoxes) {
    Seconds(rt, 3.4f);
    if (!Press(rt, std::string(content::levelui::kKeyBoxPrefix) + "1")) return false;
    Seconds(rt, 1.6f);
    return true;
  }
  Seconds(rt, 6.8f);  // the panel, then its collect button and the gift's step
  if (moment == LevelMoment::Complete) return Shown(rt, content::levelui::kCollect);
  if (!Press(rt, content::levelui::kCollect)) return false;
  Seconds(rt, moment == LevelMoment::Gift ? 3.0f : 6.0f);  // the gift panel fills, and opens when full
  return Shown(rt, moment == LevelMoment::Gift ? content::levelui::kGiftNext : content::levelui::kClaim);
}

}  // namespace

const std::vector<std::string>& ShotNames() {
  static const std::vector<std::string> names = {
      "match", "half-time", "corner", "shop",     "levels",      "level",     "complete", "key-boxes",
      "name",  "menu",      "buy",    "pre-play", "pause",       "settings",  "fail",     "gift",
      "gift-opened", "rate-us"};
  return names;
}

bool SetUpShot(Runtime& rt, const std::string& name, std::uint64_t seed) {
  rt.prefs().SetString(prefkeys::kName, "Ann");
  if (name == "match") return Match(rt, seed, false);
  if (name == "half-time") return Match(rt, seed, true);
  if (name == "corner") return Corner(rt);
  if (name == "name") return NamePanel(rt);
  const struct {
    const char* name;
    ShellMoment moment;
  } shell[] = {{"menu", ShellMoment::Menu}, {"shop", ShellMoment::Shop}, {"buy", ShellMoment::Buy},
               {"levels", ShellMoment::Levels}};
  for (const auto& s : shell)
    if (name == s.name) return Shell(rt, s.moment);
  const struct {
    const char* name;
    LevelMoment moment;
  } levels[] = {{"pre-play", LevelMoment::PrePlay},   {"level", LevelMoment::Playing},
                {"pause", LevelMoment::Pause},        {"settings", LevelMoment::Settings},
                {"fail", LevelMoment::Fail},          {"complete", LevelMoment::Complete},
                {"gift", LevelMoment::Gift},          {"gift-opened", LevelMoment::GiftOpened},
                {"key-boxes", LevelMoment::KeyBoxes}, {"rate-us", LevelMoment::RateUs}};
  for (const auto& l : levels)
    if (name == l.name) return Level(rt, l.moment);
  return false;
}

}  // namespace kb::sim
