/*
 * Plays one challenge level headless until another scene takes over and reports how the stored
 * values moved. PlayLevel steps the driver and, after each step, hands the runtime to
 * LevelPanelPlayer, which finds buttons by name, lets each stay up long enough to be read and
 * clicks it. The game runs over the caller's store, so the report compares two snapshots of it.
 * AfterFrame must run once per stepped frame, because its own count is the clock for the waits.
 */
#include "sim/level_run.hpp"

#include <cstdio>
#include <map>
#include <set>
#include <memory>

#include "content/levels.hpp"
#include "content/scenes.hpp"
#include "game_base/pref_keys.hpp"
#include "platform/driver.hpp"
#include "platform/find_by_name.hpp"
#include "platform/ui.hpp"
#include "platform/ui_press.hpp"
#include "shell/Game_Manager_Tarvo.hpp"
#include "shell/LevelChallenge.hpp"
#include "shell/shell_ledger.hpp"
#include "sim/autopilot.hpp"
#include "sim/person_pilot.hpp"
#include "sim/replay_run.hpp"
#include "sim/shared_preferences.hpp"

namespace kb::sim {

namespace {

namespace pk = prefkeys;
namespace ui = content::levelui;

// A person reads a panel before pressing: half a second.
constexpr int kReadFrames = 30;
// Time limits, panels and one retry fit well within four minutes.
constexpr long long kFrameCap = 4 * 60 * 60;
// Key boxes are opened one after another, each once the last has paid.
constexpr int kBoxFrames = 90;

struct Snapshot {
  int coins, keys, levelNumber, levelCompleted, giftFill;
};

Snapshot Take(const PreferencesStore& p) {
  return {p.GetInt(pk::kTotalCash), p.GetInt(pk::kTotalKeys), p.GetInt(pk::kLevelNumber),
          p.GetInt(pk::kLevelCompleted), p.GetInt(pk::kGiftFill)};
}

}  // namespace

void LevelPanelPlayer::NewAttempt() {
  seen_.clear();
  pressed_.clear();
  boxesOpened_ = 0;
  // Backdated so the first box needs no gap: at frame 500 this stores 410, and 500 - 410 already
  // meets the 90. retriesUsed_ and why_ are left alone because they span attempts.
  lastBox_ = frame_ - kBoxFrames;
  won_ = false;
}

Button* LevelPanelPlayer::Ready(Runtime& rt, const std::string& name) {
  GameObject* o = FindObjectByName(rt, name);
  Button* b = o ? o->GetComponent<Button>() : nullptr;
  if (!b) {
    // Forgetting a button that has gone makes it wait the full time again when it comes back.
    seen_.erase(name);
    return nullptr;
  }
  // emplace keeps an existing entry, so the first sighting stands: seen at frame 100, the button
  // is ready from frame 130.
  auto it = seen_.emplace(name, frame_).first;
  return frame_ - it->second >= kReadFrames ? b : nullptr;
}

bool LevelPanelPlayer::Press(Runtime& rt, const std::string& name) {
  Button* b = Ready(rt, name);
  if (!b) return false;
  // The wait restarts even when the click does not land, so the next try comes half a second later
  // rather than on the next frame.
  seen_.erase(name);
  return ClickElement(rt, *b);
}

// A button a person presses once, however long it stays up.
bool LevelPanelPlayer::PressOnce(Runtime& rt, const std::string& name) {
  if (pressed_.count(name) || !Press(rt, name)) return false;
  pressed_.insert(name);
  return true;
}

bool LevelPanelPlayer::Shown(Runtime& rt, const std::string& name) const {
  return FindObjectByName(rt, name) != nullptr;
}

void LevelPanelPlayer::AfterFrame(Runtime& rt) {
  ++frame_;
  const auto* challenge = rt.FindObjectOfType<LevelChallenge>();
  if (!challenge) return;
  // A rebuilt scene (a retry) is a fresh set of panels to press.
  if (challenge->gameObject().id() != attemptId_) {
    attemptId_ = challenge->gameObject().id();
    NewAttempt();
  }
  if (challenge->phase == LevelChallenge::Phase::Won) won_ = true;
  if (challenge->end != ChallengeEnd::None) why_ = ToString(challenge->end);

  // The rate-us prompt: five stars, then rate.
  const std::string star5 = std::string(ui::kStarPrefix) + "5";
  if (Shown(rt, ui::kRate) || Shown(rt, star5)) {
    if (!Press(rt, ui::kRate)) Press(rt, star5);
    return;
  }
  PressOnce(rt, ui::kTapToPlay);
  // Key boxes first: their panel lies over the others until continued.
  if (Shown(rt, ui::kKeysContinue) || Shown(rt, std::string(ui::kKeyBoxPrefix) + "0")) {
    if (Press(rt, ui::kKeysContinue)) return;
    // The gap is tested before Press, so the next box's reading time starts only when the gap is
    // over: with one opened at frame 1000, the next is first looked at on 1090 and pressed on 1120
    // at the earliest.
    if (boxesOpened_ < 3 && frame_ - lastBox_ >= kBoxFrames &&
        Press(rt, std::string(ui::kKeyBoxPrefix) + std::to_string(boxesOpened_))) {
      ++boxesOpened_;
      lastBox_ = frame_;
    }
    return;
  }
  if (PressOnce(rt, ui::kClaim)) return;
  if (PressOnce(rt, ui::kCollect)) return;
  // Next from the gift box, unless this completion filled the gift: then its
  // dialogue opens, and claiming it moves on. The fill is read as the game
  // reads it.
  if (shell::ReadShellInt(rt.prefs(), rt.log(), pk::kGiftFill) != shell::kGiftSteps) PressOnce(rt, ui::kGiftNext);
  // No video to watch for another go.
  if (PressOnce(rt, ui::kContinueNo)) return;
  // Ready leaves the sighting in place, so the Press inside still finds the button ready. With one
  // retry allowed, the first failure is retried and the second goes to the menu, whose own half
  // second starts only here.
  if (Ready(rt, ui::kRetry)) {
    if (retriesUsed_ < retries_) {
      if (Press(rt, ui::kRetry)) ++retriesUsed_;
    } else {
      Press(rt, ui::kMenu);
    }
  }
}

// An unknown name returns false and leaves out as it was.
bool ParseLevelPilot(const std::string& name, LevelPilot& out) {
  if (name == "auto") out = LevelPilot::Autopilot;
  else if (name == "person") out = LevelPilot::Person;
  else if (name == "idle") out = LevelPilot::Idle;
  else return false;
  return true;
}

LevelRunReport PlayLevel(int level, std::uint64_t seed, PreferencesStore& prefs, LevelPilot who, int retries,
                         const std::string& recordPath) {
  LevelRunReport report;
  report.level = level;
  report.scene = content::LevelSceneName(level);

  // As the shell menu would: its first-run defaults, then the level chosen.
  if (prefs.GetInt(pk::kLevelNumber) == 0) prefs.SetInt(pk::kLevelNumber, 1);
  if (prefs.GetInt(pk::kLevelCompleted) == 0) prefs.SetInt(pk::kLevelCompleted, 2);
  prefs.SetInt(pk::kLevelNumber, level);
  // Taken after the defaults and the chosen level are written, so those writes do not show up as
  // changes made by the run.
  const Snapshot before = Take(prefs);

  HeadlessDriver driver(seed);
  Runtime& rt = driver.runtime();
  SilentLog quiet;
  rt.SetLog(&quiet);
  rt.SetPreferences(std::make_unique<SharedPreferences>(prefs));
  content::InstallGame(rt);
  Autopilot autopilot(seed);
  autopilot.FollowChallenges(true);
  PersonPilot person(seed);
  person.FollowChallenges(true);
  InputSource* pilot = who == LevelPilot::Person ? static_cast<InputSource*>(&person) : &autopilot;
  if (who != LevelPilot::Idle) rt.AddInputSource(pilot);
  FileRecorder recorder(recordPath, seed);
  if (!recordPath.empty()) rt.SetInputTap(&recorder.recorder());
  rt.LoadSceneNow(report.scene);

  LevelPanelPlayer panels(retries);
  for (long long frame = 1; frame <= kFrameCap; ++frame) {
    driver.Step();
    report.frames = frame;
    const Scene* active = rt.activeScene();
    const std::string scene = active ? active->name() : "";
    // A retry keeps the same scene name and stays in the loop; a different name, or no active
    // scene, ends it. At the frame cap nextScene stays empty.
    if (scene != report.scene) {
      report.nextScene = scene;
      break;
    }
    panels.AfterFrame(rt);
    // Or-ed in because a new attempt clears won(), and one win is enough for the report.
    report.complete = report.complete || panels.won();
  }
  report.why = panels.why();
  // The pilots and the recorder are destroyed before the driver and its runtime, so the runtime
  // has to let go of them here.
  rt.RemoveInputSource(pilot);
  rt.SetInputTap(nullptr);
  if (!recordPath.empty()) report.recordError = recorder.Outcome("the level was not played to its end");

  const Snapshot after = Take(prefs);
  report.coins[0] = before.coins, report.coins[1] = after.coins;
  report.keys[0] = before.keys, report.keys[1] = after.keys;
  report.levelNumber[0] = before.levelNumber, report.levelNumber[1] = after.levelNumber;
  report.levelCompleted[0] = before.levelCompleted, report.levelCompleted[1] = after.levelCompleted;
  report.giftFill[0] = before.giftFill, report.giftFill[1] = after.giftFill;
  return report;
}

int OpenLevels(PreferencesStore& prefs) {
  SilentLog quiet;
  // Never set (0) reads 2, the shell menu's default: the first level.
  const int completed = shell::ReadShellInt(prefs, quiet, pk::kLevelCompleted);
  // The stored number is one above the count: 2 means one level open, 5 means four.
  const int open = completed - 1;
  return open < content::kLevelCount ? open : content::kLevelCount;
}

std::string FormatLevelReport(const LevelRunReport& r, bool json) {
  char buf[512];
  if (json) {
    std::snprintf(buf, sizeof buf,
                  "{\"level\":%d,\"scene\":\"%s\",\"result\":\"%s\",\"frames\":%lld,\"coins\":[%d,%d],"
                  "\"keys\":[%d,%d],\"level_number\":[%d,%d],\"level_completed\":[%d,%d],\"gift_fill\":[%d,%d],"
                  "\"next_scene\":\"%s\"}\n",
                  r.level, r.scene.c_str(), r.complete ? "complete" : "fail", r.frames, r.coins[0], r.coins[1],
                  r.keys[0], r.keys[1], r.levelNumber[0], r.levelNumber[1], r.levelCompleted[0], r.levelCompleted[1],
                  r.giftFill[0], r.giftFill[1], r.nextScene.c_str());
  } else {
    // The text form subtracts 1 to show levels open, so a stored 2 -> 3 prints as 1 -> 2, while
    // the JSON keeps the stored numbers. Only this form says why the attempt ended.
    std::snprintf(buf, sizeof buf,
                  "level %d (scene %s): %s (%s), %lld frames; coins %d -> %d, keys %d -> %d, level number %d -> %d, "
                  "levels open %d -> %d, gift %d -> %d; next scene %s\n",
                  r.level, r.scene.c_str(), r.complete ? "complete" : "fail", r.why.c_str(), r.frames, r.coins[0],
                  r.coins[1], r.keys[0], r.keys[1], r.levelNumber[0], r.levelNumber[1], r.levelCompleted[0] - 1,
                  r.levelCompleted[1] - 1, r.giftFill[0], r.giftFill[1], r.nextScene.c_str());
  }
  return buf;
}

}  // namespace kb::sim
