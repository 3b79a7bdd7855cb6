#pragma once
// `kickabout simulate --level N`: one challenge level played headless with
// the autopilot, pressing the panel buttons a player would: tap to play; on
// completion the key boxes when they come, the collect button, the gift when
// it opens, then next; on a failure retry once, then back to the menu. The
// preferences are used and updated exactly as the game would, so runs one
// after another walk the ladder.
#include <cstdint>
#include <map>
#include <set>
#include <string>

namespace kb {
class Button;
class PreferencesStore;
class Runtime;
}  // namespace kb

namespace kb::sim {

// Presses a level scene's panel buttons as a player would, each once it has
// been on screen for half a second: tap to play; the rate-us stars and rate;
// the key boxes one after another, then continue; collect, the gift's claim
// when it opens, otherwise next; on a failure retry (up to `retries` times),
// then the menu. Call AfterFrame after every frame while a level is loaded.
class LevelPanelPlayer {
 public:
  explicit LevelPanelPlayer(int retries = 1) : retries_(retries) {}
  void AfterFrame(Runtime& rt);
  bool won() const { return won_; }        // the current attempt was won
  const std::string& why() const { return why_; }  // how the last attempt ended
  int retriesUsed() const { return retriesUsed_; }

 private:
  Button* Ready(Runtime& rt, const std::string& name);
  bool Press(Runtime& rt, const std::string& name);
  bool PressOnce(Runtime& rt, const std::string& name);
  bool Shown(Runtime& rt, const std::string& name) const;
  void NewAttempt();

  int retries_;
  int retriesUsed_ = 0;
  long long frame_ = 0;
  std::uint64_t attemptId_ = 0;
  int boxesOpened_ = 0;
  long long lastBox_ = 0;
  bool won_ = false;
  std::string why_;
  std::map<std::string, long long> seen_;  // button name: the frame it was first seen
  std::set<std::string> pressed_;          // buttons pressed once this attempt
};

struct LevelRunReport {
  int level = 0;
  std::string scene;
  bool complete = false;
  long long frames = 0;
  int coins[2] = {0, 0};  // before, after
  int keys[2] = {0, 0};
  int levelNumber[2] = {0, 0};
  int levelCompleted[2] = {0, 0};
  int giftFill[2] = {0, 0};
  std::string nextScene;  // the scene the level led to
  std::string why;        // how the last attempt ended
  std::string recordError;  // with a record path: why no replay file was written
};

// Who plays a level: nobody (the stick is never touched, only the panel
// buttons are pressed), the autopilot, or the model of a person at the keys
// (PersonPilot).
enum class LevelPilot { Idle, Autopilot, Person };
bool ParseLevelPilot(const std::string& name, LevelPilot& out);  // "auto", "person", "idle"

// Plays level index `level` (0-based) on a fresh runtime over `prefs`;
// `retries` is how often a failed level is retried before the menu.
// With `recordPath` the replay of the last attempt played to its end goes there.
LevelRunReport PlayLevel(int level, std::uint64_t seed, PreferencesStore& prefs,
                         LevelPilot pilot = LevelPilot::Autopilot, int retries = 1, const std::string& recordPath = {});

// How many levels the store has opened, as the level selection counts them
// (a new store: the first).
int OpenLevels(PreferencesStore& prefs);

std::string FormatLevelReport(const LevelRunReport& report, bool json);

}  // namespace kb::sim
