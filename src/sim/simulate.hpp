#pragma once
// `kickabout simulate`: whole matches headless, the autopilot on the user's
// side, a fixed frame time of 1/60 s. Everything reported is observed from
// outside the match components, by reading their fields after every frame.
//
// Output for the same seed and options is the same byte for byte, except the
// wall-clock figures ("wall_s" in JSON, "wall ... s" in text), which measure
// this machine.
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "sim/play_measures.hpp"

namespace kb {
class PreferencesStore;
class Runtime;
}

namespace kb::sim {

struct SimulateOptions {
  std::uint64_t seed = 1;  // match k plays with seed + k - 1
  int matches = 1;
  // -1: not given (the store's value, or the first-run default, is used).
  int time = -1;        // "time" 0..5
  int mode = -1;        // "mode" 0..2
  int home = -1;        // "flag_player_no"
  int away = -1;        // "flag_oplayer_no"
  int tournament = -1;  // "tounament_status" 0..3 for the first match; a tournament match
  std::string prefsPath;  // empty: a store in memory
  bool json = false;
  bool events = false;
  int level = -1;  // a challenge level index 0..27 instead of matches
  bool unlocked = false;  // play the level even when the store has not opened it
  int jobs = 1;  // threads playing quick matches in memory at once (output as with 1)
  bool framesDrawn = false;  // run the drawing-only steps a window runs (tests compare both ways)
  bool help = false;      // print the usage and play nothing
  std::string commitLog;  // with --level: a line per state the store passes through (crash test)
  int retries = 1;        // a failed level is retried this often before the menu
  std::string pilot = "auto";  // with --level: "auto", or "person" (the model of a person at the keys)
  std::string record;     // one match or level run: write its replay file here
  std::string replay;     // play this replay file back instead, checking its hashes
};

// Parses the arguments that follow "simulate". On a bad option returns false
// and sets `error` to a one-line message.
bool ParseSimulateOptions(const std::vector<std::string>& args, SimulateOptions& options, std::string& error);

std::string SimulateUsage();

struct GoalRecord {
  int minute = 0;
  bool home = true;  // the side credited
};

struct MatchReport {
  int match = 1;
  std::uint64_t seed = 1;
  std::string homeTeam, awayTeam;
  int teams[2] = {0, 0};  // national team indices: home (the user's side), away
  int time = 0, mode = 0;
  int score[2] = {0, 0};  // home (the user's side), away
  std::vector<GoalRecord> goals;
  int halves = 0;  // halves completed: 1 at half time, 2 at full time
  int kickOffs = 0, throwIns = 0, corners = 0, goalKicks = 0;  // restarts taken
  int shots[2] = {0, 0};
  int passes[2] = {0, 0};
  long long possessionFrames[2] = {0, 0};
  PlayFigures play;  // keepers, perched ball, stamina, shots on target, saves, stoppages
  long long frames = 0;
  bool finished = false;  // full time reached and play frozen
  int tournamentStage = -1;       // the stage played, -1 for a quick match
  int tournamentStageAfter = -1;  // "tounament_status" after full time
  bool nonFinite = false;          // a position became NaN or infinite
  std::vector<std::string> clamps;  // stored settings out of range, with the value used
  std::string recordError;          // with --record: why no replay file was written
  double wallSeconds = 0.0;

  double possession(int side) const;
};

// Plays one match on a fresh runtime that uses `prefs` as its store. Event
// lines (already formatted, without a newline) go to `onEvent` when set;
// `atEnd`, when set, sees the runtime after the last frame, before it goes.
MatchReport PlayMatch(const SimulateOptions& options, int matchNumber, PreferencesStore& prefs,
                      const std::function<void(const std::string&)>& onEvent,
                      const std::function<void(Runtime&)>& atEnd = {});

std::string FormatReport(const MatchReport& report, bool json);
std::string FormatSummary(const std::vector<MatchReport>& reports, bool json);

// The whole command: returns the exit code (0, or 2 for bad options).
int RunSimulate(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
// The same with options already checked (the headless game without a display).
int RunSimulate(const SimulateOptions& options, std::ostream& out, std::ostream& err);

}  // namespace kb::sim
