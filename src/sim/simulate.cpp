/*
 * Plays football matches without a window and reports what happened, as text or JSON. The command
 * line fills a SimulateOptions, and RunSimulate sends it to a replay, a challenge level or a run
 * of matches. For a match, PlayMatch writes the settings to the store, steps a seeded driver frame
 * by frame and lets an autopilot play, while MatchObserver copies the match's own figures into a
 * MatchReport after each frame. FormatReport and FormatSummary turn finished reports into output.
 * Matches played one after another share one store, which is how a tournament moves on from one to
 * the next, while parallel matches each get their own.
 */
#include "sim/simulate.hpp"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <ostream>

#include "content/match_scene.hpp"
#include "content/levels.hpp"
#include "content/scenes.hpp"
#include "content/teams.hpp"
#include "game_base/pref_keys.hpp"
#include "game_base/tournament_draw.hpp"
#include "match/GoalKeeper_Script.hpp"
#include "match/InGameState_Script.hpp"
#include "match/Player_Script.hpp"
#include "match/Sphere.hpp"
#include "match/match_types.hpp"
#include "platform/command_line.hpp"
#include "platform/driver.hpp"
#include "platform/preferences.hpp"
#include "presentation/GameManager.hpp"
#include "presentation/MatchStats.hpp"
#include "sim/autopilot.hpp"
#include "sim/commit_log.hpp"
#include "sim/level_run.hpp"
#include "sim/match_panels.hpp"
#include "sim/ordered_parallel.hpp"
#include "sim/replay_run.hpp"
#include "sim/shared_preferences.hpp"

namespace kb::sim {

namespace {

// ---------------------------------------------------------------- options

std::string Format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// The result holds at most 511 characters, because vsnprintf cuts the rest off to fit the buffer
// and its terminator. Keep each call well below that: a cut in a JSON piece would lose its closing
// quotes and brackets, so long reports are joined from several calls.
std::string Format(const char* fmt, ...) {
  char buf[512];
  va_list ap;
  va_start(ap, fmt);
  std::vsnprintf(buf, sizeof buf, fmt, ap);
  va_end(ap);
  return buf;
}

std::string JsonString(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      out += Format("\\u%04x", static_cast<unsigned>(static_cast<unsigned char>(c)));
    } else {
      out += c;
    }
  }
  return out + "\"";
}

const char* SideName(bool home) { return home ? "home" : "away"; }

// The index can come straight from a stored preference, so one outside the table gives "?" instead
// of reading past its end.
std::string TeamName(int index) {
  const auto& teams = NationalTeams();
  if (index < 0 || index >= static_cast<int>(teams.size())) return "?";
  return teams[static_cast<std::size_t>(index)].name;
}

// ---------------------------------------------------------------- observing

// Watches the match from outside after every frame: the counts come from the
// match's own MatchStats (the panels show the same figures); this adds the
// event lines and the play measures.
class MatchObserver {
 public:
  // Events are on only when a callback was given, so Emit can call onEvent_ without testing it.
  // Members are initialised in the order they are declared, and events_ is declared before
  // onEvent_: the parameter is tested before it is moved from. Keep that order. The report is held
  // by reference and must outlive the observer.
  MatchObserver(MatchReport& report, bool events, bool json, std::function<void(const std::string&)> onEvent)
      : report_(report), events_(events && onEvent), json_(json), onEvent_(std::move(onEvent)) {}

  void AfterFrame(Runtime& rt, long long frame) {
    GameObject* cam = rt.MainCamera();
    InGameState_Script* match = cam ? cam->GetComponent<InGameState_Script>() : nullptr;
    if (!match) return;
    match_ = match;
    // Both lookups are repeated each frame until they succeed and are then kept. Until the
    // MatchStats is found nothing is copied or emitted; the loops below catch up on goals and
    // shots from their own counts afterwards.
    gm_ = gm_ ? gm_ : rt.FindObjectOfType<GameManager>();
    stats_ = stats_ ? stats_ : rt.FindObjectOfType<MatchStats>();
    if (!stats_) return;
    const MatchFigures& stats = stats_->figures;
    Sphere* ball = match->sphere;
    frame_ = frame;
    t_ = rt.time().time;

    // Goals, each with the minute it was scored in.
    while (report_.goals.size() < stats.goals.size()) {
      // The number of goals already in the report marks the next one to read, so two goals in one
      // frame are both taken, in order. The running score goes up before the event is emitted: a
      // home goal at 0-0 prints its line with 1-0.
      const MatchFigures::Goal& g = stats.goals[report_.goals.size()];
      ++score_[g.side];
      report_.goals.push_back({g.minute, g.side == 0});
      if (events_) Emit("goal", SideName(g.side == 0), "", Format("\"minute\": %d", g.minute));
    }

    // Phase changes and the restarts taken.
    report_.kickOffs = stats.kickOffs;
    report_.throwIns = stats.throwIns;
    report_.corners = stats.corners;
    report_.goalKicks = stats.goalKicks;
    const int state = match->state;
    // One event per change of state, not per frame. The last state is kept up to date even with
    // events off.
    if (state != lastState_) {
      if (events_) EmitPhase(*match, ball);
      lastState_ = state;
    }

    // Halves and the freeze.
    report_.halves = stats.halves;
    // The counter reaching 2 means half time and 3 means full time; PlayMatch uses the same 3 to
    // decide that a match is over.
    if (match->bFirstHalf != lastHalf_) {
      if (match->bFirstHalf == 2 && events_) Emit("half_time", "", "", "");
      if (match->bFirstHalf == 3 && events_) Emit("full_time", "", "", "");
      lastHalf_ = match->bFirstHalf;
    }
    const float scale = rt.timeScale();
    // Only the step from a running clock to a stopped one is an event, so a freeze lasting 100
    // frames gives one line. The last scale starts at 1, which lets a freeze on the first observed
    // frame count too.
    if (scale == 0.0f && lastScale_ > 0.0f && events_) Emit("freeze", "", "", "");
    lastScale_ = scale;

    // These are running totals, so they overwrite the report's values; adding them up each frame
    // would count the same passes again and again.
    for (int side = 0; side < 2; ++side) {
      report_.passes[side] = stats.passes[side];
      report_.possessionFrames[side] = stats.possessionFrames[side];
    }
    if (ball) {
      // A shot released this frame starts the measures' wait for its outcome.
      for (int side = 0; side < 2; ++side)
        while (report_.shots[side] < stats.shots[side]) {
          // Shots are stepped up one at a time, not copied, because the measures must hear of each
          // one separately: going from 3 to 5 calls ShotReleased twice. This comes before the
          // measures look at the frame, so a shot is already known to them in the frame it is
          // released.
          ++report_.shots[side];
          measures_.ShotReleased(side);
        }
      measures_.AfterFrame(*match, *ball, rt.deltaTime());
      report_.play = measures_.figures();
    }
  }

 private:
  // Finds who takes the restart for the phase just entered. Kick-offs go to the passer of the side
  // that conceded, or to whoever holds the ball when no goal led to them. Throw-ins and corners
  // share candidateToThrowIn(), and goal kicks belong to the match's goalKeeper. Other phases have
  // no taker, and the event then names neither side nor player.
  void EmitPhase(InGameState_Script& match, Sphere* ball) {
    const InGameState s = match.state;
    GameObject* taker = nullptr;
    bool known = false, home = false;
    switch (s) {
      case PREPARE_TO_KICK_OFF:
        if (match.scoredbyvisiting && match.passer) {
          taker = &match.passer->gameObject();
        } else if (match.scoredbylocal && match.passer_oponent) {
          taker = &match.passer_oponent->gameObject();
        } else if (ball) {
          taker = ball->owner;
        }
        break;
      case THROW_IN_CHASING:
      case THROW_IN_DOING:
      case THROW_IN_DONE:
      case CORNER_CHASING:
      case CORNER_DOING:
      case CORNER_DOING_2:
      case CORNER_DONE:
        taker = match.candidateToThrowIn();
        break;
      case GOAL_KICK:
      case GOAL_KICK_RUNNING:
      case GOAL_KICK_KICKING:
        taker = match.goalKeeper;
        break;
      default:
        break;
    }
    if (taker) {
      known = true;
      // The side is read from the taker's tag: the user's field players and keeper are home, and a
      // taker with another tag counts as away.
      home = taker->CompareTag(tags::kPlayerTeam1) || taker->CompareTag(tags::kGoalKeeper);
    }
    Emit("phase", known ? SideName(home) : "", taker ? taker->name : "", "");
  }

  // One event line. Empty side/taker print as null (JSON) or are left out.
  void Emit(const char* kind, const std::string& side, const std::string& taker, const std::string& extraJson) {
    // The clock reads 00:00 in events emitted before the GameManager has been found.
    const int minutes = gm_ ? gm_->minutes : 0, seconds = gm_ ? gm_->seconds : 0;
    const char* phase = match_ ? ToString(match_->state) : "UNKNOWN";
    std::string line;
    if (json_) {
      // The c_str() pointers come from temporary strings, which live until the end of this whole
      // statement, so they are still valid while Format reads them. Moving one into a pointer
      // variable declared beforehand would leave it dangling.
      line = Format("{\"event\": \"%s\", \"match\": %d, \"frame\": %lld, \"t\": %.3f, \"clock\": \"%02d:%02d\", "
                    "\"phase\": \"%s\", \"side\": %s, \"taker\": %s, \"score\": [%d, %d]",
                    kind, report_.match, frame_, t_, minutes, seconds, phase,
                    side.empty() ? "null" : JsonString(side).c_str(), taker.empty() ? "null" : JsonString(taker).c_str(),
                    score_[0], score_[1]);
      // Extra fields must be complete JSON members, such as "minute": 12, since they are joined on
      // as they are before the closing brace. The text form leaves them out.
      if (!extraJson.empty()) line += ", " + extraJson;
      line += "}";
    } else {
      line = Format("  [frame %lld t %.2f clock %02d:%02d] %s %s", frame_, t_, minutes, seconds, kind, phase);
      if (!side.empty()) line += " side " + side;
      if (!taker.empty()) line += " taker " + taker;
      line += Format(" score %d-%d", score_[0], score_[1]);
    }
    onEvent_(line);
  }

  MatchReport& report_;
  bool events_;
  bool json_;
  std::function<void(const std::string&)> onEvent_;
  InGameState_Script* match_ = nullptr;
  GameManager* gm_ = nullptr;
  long long frame_ = 0;
  double t_ = 0.0;
  MatchStats* stats_ = nullptr;
  int score_[2] = {0, 0};
  int lastState_ = -1;
  int lastHalf_ = 0;
  float lastScale_ = 1.0f;
  PlayMeasures measures_;
};

bool Finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The ball, every field player and both keepers stand somewhere real.
bool AllFinite(InGameState_Script& match) {
  // A null ball, player or keeper is passed over and does not make the result false.
  if (match.sphere && !Finite(match.sphere->transform().position())) return false;
  for (const auto* list : {&match.players, &match.oponents})
    for (const GameObject* o : *list)
      if (o && !Finite(o->transform().position())) return false;
  for (const GameObject* k : {match.keeper, match.keeper_oponent})
    if (k && !Finite(k->transform().position())) return false;
  return true;
}

// A match that has not reached full time after this many frames (45 minutes
// of frames) is given up on and reported unfinished.
constexpr long long kFrameCap = 60LL * 60 * 45;

}  // namespace

// ---------------------------------------------------------------- options

namespace {

// The command's options, one table for parsing and for the help text.
cli::OptionParser SimulateParser(SimulateOptions& o) {
  // The parser writes into the fields of o, so o has to outlive it. The team count sets the upper
  // bound of --home and --away: with 32 teams the highest index accepted would be 31.
  const long long teams = NationalTeamCount();
  cli::OptionParser p;
  p.Unsigned64("--seed", "N", o.seed, "seed of the first match (match k uses N + k - 1; default 1)")
      .Integer("--matches", "K", 1, 100000, o.matches, "how many matches to play (default 1)")
      .Integer("--time", "T", 0, prefvalues::kTimeChoiceCount - 1, o.time,
               "match length choice 0..5 (\"time\"; 0 = 2-minute match)")
      .Integer("--mode", "M", 0, prefvalues::kModeChoiceCount - 1, o.mode, "difficulty 0..2 (\"mode\")")
      .Integer("--home", "I", 0, teams - 1, o.home, "the user's national team index (\"flag_player_no\")")
      .Integer("--away", "J", 0, teams - 1, o.away, "the opponent's national team index (\"flag_oplayer_no\")")
      .Integer("--tournament", "S", prefvalues::kStageFirstGroup, prefvalues::kStageFinal, o.tournament,
               "play tournament matches from stage S (0..3; \"tounament_status\")")
      .Text("--prefs", "PATH", o.prefsPath, "use this preferences file instead of a store in memory",
            [](const std::string& v, std::string& why) {
              // A validator returns true to accept, or puts the reason in why and returns false.
              // CheckPreferencesPath writes the reason and this line puts the lead-in before it.
              if (CheckPreferencesPath(v, why)) return true;
              why = "cannot be a preferences file: it " + why;
              return false;
            })
      .Flag("--json", o.json, "one JSON object per match (and per event), then a summary object")
      .Flag("--events", o.events, "one line per phase change, goal, half time, full time and freeze")
      .Integer("--level", "N", 0, content::kLevelCount - 1, o.level,
               "play challenge level N (0..27) instead of matches, with --seed, --prefs and --json")
      .Flag("--unlocked", o.unlocked, "with --level: play it even if the store has not opened it yet")
      .Integer("--jobs", "N", 1, 256, o.jobs, "play N matches at once on N threads (quick matches in memory; default 1)")
      .Integer("--retries", "R", 0, 9, o.retries, "with --level: retries of a failed level before the menu (default 1)")
      .Text("--pilot", "WHO", o.pilot,
            "with --level: auto (the autopilot, default) or person (eight directions, 250 ms late, a seeded error)",
            [](const std::string& v, std::string& why) {
              // The parsed pilot is thrown away, as only the check is wanted here; RunSimulate
              // parses the text again. "idle" is refused before ParseLevelPilot is asked, so it
              // cannot be chosen from the command line.
              LevelPilot unused;
              if (v != "idle" && ParseLevelPilot(v, unused)) return true;
              why = "must be auto or person";
              return false;
            })
      .Text("--commit-log", "FILE", o.commitLog,
            "with --level: write the rewards' keys after every save that stands, one line each (the crash test's)")
      .Text("--record", "FILE", o.record, "write the replay of the one match (or the --level run) to FILE")
      .Text("--replay", "FILE", o.replay,
            "play the replay FILE back headless and check it plays as recorded (exit 1 where it does not)")
      .Flag("--help", o.help, "print this help and exit");
  return p;
}

}  // namespace

std::string SimulateUsage() {
  // The help comes from the same table as the parsing, which needs some options to bind to; these
  // are never read.
  SimulateOptions scratch;
  return "usage: kickabout simulate [options]\n" + SimulateParser(scratch).Help();
}

// Returns false with a reason in error at the first conflict found; o may already hold some of the
// parsed values by then, so callers must not use it after a failure.
bool ParseSimulateOptions(const std::vector<std::string>& args, SimulateOptions& o, std::string& error) {
  cli::OptionParser parser = SimulateParser(o);
  // The checks below mostly ask whether an option was written, not what value it has: --level 3
  // --matches 1 is refused although 1 is the default. The tests on jobs and on --record look at
  // the values instead, so --jobs 1 goes with --prefs, and --record goes with --matches 1.
  if (!parser.Parse(args, error)) return false;
  // A level run is one level: the match options would be silently ignored.
  for (const char* levelOnly : {"--unlocked", "--retries", "--commit-log", "--pilot"})
    if (parser.Given(levelOnly) && !parser.Given("--level")) {
      error = std::string(levelOnly) + " is for --level";
      return false;
    }
  // Matches of a tournament or on a file follow one another through the store.
  if (o.jobs > 1)
    for (const char* sequential : {"--prefs", "--tournament", "--level"})
      if (parser.Given(sequential)) {
        error = std::string("--jobs plays independent quick matches in memory, not with ") + sequential;
        return false;
      }
  if (parser.Given("--level"))
    for (const char* matchOnly : {"--matches", "--time", "--mode", "--home", "--away", "--tournament", "--events"})
      if (parser.Given(matchOnly)) {
        error = std::string(matchOnly) + " is for matches, not with --level";
        return false;
      }
  // A replay is one match or one level run, and playing one back plays nothing else.
  if (parser.Given("--record") && (o.matches > 1 || o.jobs > 1)) {
    error = "--record writes the replay of one match or one level run, not with --matches or --jobs";
    return false;
  }
  if (parser.Given("--replay"))
    for (const char* other : {"--seed", "--matches", "--time", "--mode", "--home", "--away", "--tournament", "--prefs",
                              "--events", "--level", "--unlocked", "--jobs", "--retries", "--commit-log", "--pilot", "--record"})
      if (parser.Given(other)) {
        error = std::string(other) + " does not go with --replay: the replay file holds what it plays";
        return false;
      }
  return true;
}

double MatchReport::possession(int side) const {
  // The share counts only frames in which one of the two sides had the ball: 300 against 100 gives
  // 0.75 and 0.25. With no such frames both shares are 0, which avoids dividing by zero.
  const long long total = possessionFrames[0] + possessionFrames[1];
  return total > 0 ? static_cast<double>(possessionFrames[side]) / static_cast<double>(total) : 0.0;
}

// ---------------------------------------------------------------- one match

MatchReport PlayMatch(const SimulateOptions& options, int matchNumber, PreferencesStore& prefs,
                      const std::function<void(const std::string&)>& onEvent,
                      const std::function<void(Runtime&)>& atEnd) {
  const auto wallStart = std::chrono::steady_clock::now();
  MatchReport report;
  report.match = matchNumber;
  // Match numbers start at 1, so the first match plays the seed itself: with seed 10, match 3
  // plays 12. Any single match of a run can thus be played again alone by giving its own seed.
  report.seed = options.seed + static_cast<std::uint64_t>(matchNumber - 1);

  // The match set-up, written as the front end would: the main menu's first-run
  // defaults, then what the options choose.
  WriteFirstRunDefaults(prefs, prefvalues::kSoundOn);
  // A negative option means it was not given, and the value already in the store stands. These
  // writes have to follow the first-run defaults so that the chosen values win.
  if (options.time >= 0) prefs.SetInt(prefkeys::kTime, options.time);
  if (options.mode >= 0) prefs.SetInt(prefkeys::kMode, options.mode);
  if (options.home >= 0) prefs.SetInt(prefkeys::kFlagPlayerNo, options.home);
  if (options.away >= 0) prefs.SetInt(prefkeys::kFlagOplayerNo, options.away);
  if (options.tournament >= 0) {
    prefs.SetInt(prefkeys::kIsQuickmatch, 0);
    // Only the first match sets the stage. Later ones read what the match before left in the
    // store, so writing it each time would hold the whole run at the starting stage.
    if (matchNumber == 1) prefs.SetInt(prefkeys::kTournamentStatus, options.tournament);
    report.tournamentStage = prefs.GetInt(prefkeys::kTournamentStatus);
  } else {
    prefs.SetInt(prefkeys::kIsQuickmatch, prefvalues::kQuickMatch);
  }
  report.time = prefs.GetInt(prefkeys::kTime);
  report.mode = prefs.GetInt(prefkeys::kMode);
  report.teams[0] = prefs.GetInt(prefkeys::kFlagPlayerNo);
  {
    // The block ends the driver and its runtime before the stage is read back below. The driver,
    // the autopilot and the recorder all take the same seed.
    HeadlessDriver driver(report.seed);
    Runtime& rt = driver.runtime();
    // A tournament match is played against the pending draw; with none, one
    // is drawn as the tournament screen draws it (never the user's own team).
    int drawn = -1;
    if (options.tournament >= 0)
      drawn = DrawTournamentOpponent(prefs, rt.random(), report.teams[0], NationalTeamCount());
    // A draw of -1 means that none was made, and the opponent then comes from the store, where
    // --away or the defaults put it.
    report.teams[1] = drawn >= 0 ? drawn : prefs.GetInt(prefkeys::kFlagOplayerNo);
    report.homeTeam = TeamName(report.teams[0]);
    report.awayTeam = TeamName(report.teams[1]);
    // The runtime owns the store it is given and destroys it, so it gets a thin forwarder. The
    // caller's store lives on with what the match wrote, ready for the next match.
    rt.SetPreferences(std::make_unique<SharedPreferences>(prefs));
    rt.SetFramesDrawn(options.framesDrawn);
    content::InstallGame(rt);
    Autopilot pilot(report.seed);
    // The autopilot and the recorder's tap are attached before the scene loads, so that input is
    // played and recorded from the first frame on.
    rt.AddInputSource(&pilot);
    FileRecorder recorder(options.record, report.seed);
    if (!options.record.empty()) rt.SetInputTap(&recorder.recorder());
    rt.LoadSceneNow(content::kMatchSceneName);

    MatchObserver observer(report, options.events, options.json, onEvent);
    // Nobody presses on at full time: the loop stops there by itself, and the score is still to be
    // read from the match scene.
    PanelPresser panels(PanelPresser::AtFullTime::Stay);
    int frozenFrames = 0;
    for (long long frame = 1; frame <= kFrameCap; ++frame) {
      // The step comes first and the observer straight after it, so the last frame is counted as
      // well, before the tests below can leave the loop. Leaving because the match component is
      // gone, or after all 162000 frames, keeps the report unfinished.
      driver.Step();
      report.frames = frame;
      observer.AfterFrame(rt, frame);
      GameObject* cam = rt.MainCamera();
      auto* match = cam ? cam->GetComponent<InGameState_Script>() : nullptr;
      if (!match) break;
      frozenFrames = rt.timeScale() == 0.0f ? frozenFrames + 1 : 0;
      if (!report.nonFinite && !AllFinite(*match)) report.nonFinite = true;
      // Both conditions are needed. Half time can stop the clock too, but the counter is then 2
      // and play goes on after the panel; at full time the loop waits for the clock to stop, which
      // lets the frames after the final whistle run.
      if (match->bFirstHalf >= 3 && frozenFrames > 0) {
        report.finished = true;
        break;
      }
      panels.AfterFrame(rt);  // half time: read the panel, then press "Next"
    }
    GameObject* cam = rt.MainCamera();
    // The reported score is the match's own, not the tally the observer keeps for its event lines.
    if (auto* match = cam ? cam->GetComponent<InGameState_Script>() : nullptr) {
      report.score[0] = match->score_local;
      report.score[1] = match->score_visiting;
    }
    // What was played: the clock and sides read their settings kept within
    // range, so a stored value outside it is reported as played, and the
    // fall-back is passed on once.
    if (const auto* gm = rt.FindObjectOfType<GameManager>()) {
      report.time = gm->stime;
      report.mode = gm->smode;
      report.homeTeam = TeamName(gm->teamNumberPlayer);
      report.awayTeam = TeamName(gm->teamNumberOpponent);
    }
    // Keeps the log lines that begin with "Preference ", each text once and in the order first
    // seen; rfind from position 0 tests only the start of the line. RunSimulate prints them to the
    // error stream.
    for (const std::string& line : driver.log().lines)
      if (line.rfind("Preference ", 0) == 0 &&
          std::find(report.clamps.begin(), report.clamps.end(), line) == report.clamps.end())
        report.clamps.push_back(line);
    // The caller's hook runs while the scene is still loaded and the input still attached, so it
    // can look at the match as it ended.
    if (atEnd) atEnd(rt);
    // The runtime holds plain pointers to the pilot and the recorder. Both are declared after the
    // driver and so are destroyed before it; detaching them here keeps the runtime from holding
    // pointers to dead objects.
    rt.RemoveInputSource(&pilot);
    rt.SetInputTap(nullptr);
    if (!options.record.empty()) report.recordError = recorder.Outcome("the match did not reach full time");
  }
  if (report.tournamentStage >= 0) report.tournamentStageAfter = prefs.GetInt(prefkeys::kTournamentStatus);
  report.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  return report;
}

// ---------------------------------------------------------------- output

namespace {
// Returns one of three fixed words, which FormatSummary compares to count wins, draws and losses.
// Home is the user's side.
const char* ResultOf(const MatchReport& r) {
  return r.score[0] > r.score[1] ? "home" : r.score[0] < r.score[1] ? "away" : "draw";
}
}  // namespace

// Gives one JSON object on a line of its own, or several lines of text. The JSON is opened by the
// first piece and closed only by the one with the wall time, so new fields go in between, each
// starting with a comma. The tournament fields and non_finite appear only when they apply, and
// readers must allow for their absence.
std::string FormatReport(const MatchReport& r, bool json) {
  std::string s;
  if (json) {
    s = Format("{\"match\": %d, \"seed\": %llu, \"home\": %s, \"away\": %s, \"time\": %d, \"mode\": %d, "
               "\"score\": [%d, %d], \"result\": \"%s\", \"goals\": [",
               r.match, static_cast<unsigned long long>(r.seed), JsonString(r.homeTeam).c_str(),
               JsonString(r.awayTeam).c_str(), r.time, r.mode, r.score[0], r.score[1], ResultOf(r));
    for (std::size_t i = 0; i < r.goals.size(); ++i)
      s += Format("%s{\"minute\": %d, \"side\": \"%s\"}", i ? ", " : "", r.goals[i].minute, SideName(r.goals[i].home));
    s += Format("], \"halves\": %d, \"finished\": %s, \"kick_offs\": %d, \"throw_ins\": %d, \"corners\": %d, "
                "\"goal_kicks\": %d, \"shots\": [%d, %d], \"passes\": [%d, %d], \"possession\": [%.3f, %.3f], "
                "\"frames\": %lld",
                r.halves, r.finished ? "true" : "false", r.kickOffs, r.throwIns, r.corners, r.goalKicks, r.shots[0],
                r.shots[1], r.passes[0], r.passes[1], r.possession(0), r.possession(1), r.frames);
    const PlayFigures& p = r.play;
    // A negative phase means no stoppage was measured and prints as null without quotes; otherwise
    // the stored number is turned back into its state name.
    s += Format(", \"teams\": [%d, %d], \"stamina_min\": [%.2f, %.2f], \"keeper_away_s\": [%.2f, %.2f], "
                "\"perched_s\": %.2f, \"perched_longest_s\": %.2f, \"shots_on_target\": [%d, %d], "
                "\"saves\": [%d, %d], \"longest_stop_s\": %.2f, \"longest_stop_phase\": %s",
                r.teams[0], r.teams[1], p.staminaMin[0], p.staminaMin[1], p.keeperAwaySeconds[0],
                p.keeperAwaySeconds[1], p.perchedSeconds, p.perchedLongestSeconds, p.shotsOnTarget[0],
                p.shotsOnTarget[1], p.saves[0], p.saves[1], p.longestStopSeconds,
                p.longestStopPhase < 0 ? "null" : JsonString(ToString(static_cast<InGameState>(p.longestStopPhase))).c_str());
    s += Format(", \"wrong_side_restarts\": %d, \"deadball_touches\": %d, \"open_play_s\": %.2f, "
                "\"frozen_s\": [%.2f, %.2f], \"out_of_bounds_s\": %.3f, \"out_of_bounds_longest_s\": %.3f, "
                "\"outside_stadium\": %d, \"ball_max_height\": %.2f, \"late_score_changes\": %d",
                p.wrongSideRestarts, p.deadBallTouches, p.openPlaySeconds, p.frozenSeconds[0], p.frozenSeconds[1],
                p.outOfBoundsSeconds, p.outOfBoundsLongestSeconds, p.outsideStadiumFrames, p.ballMaxHeight,
                p.lateScoreChanges);
    if (r.tournamentStage >= 0)
      s += Format(", \"tournament_stage\": %d, \"tournament_stage_after\": %d", r.tournamentStage,
                  r.tournamentStageAfter);
    if (r.nonFinite) s += ", \"non_finite\": true";
    s += Format(", \"wall_s\": %.3f}\n", r.wallSeconds);
    return s;
  }
  s = Format("match %d (seed %llu): %s %d - %d %s\n", r.match, static_cast<unsigned long long>(r.seed),
             r.homeTeam.c_str(), r.score[0], r.score[1], r.awayTeam.c_str());
  s += "  goals:";
  if (r.goals.empty()) s += " none";
  for (std::size_t i = 0; i < r.goals.size(); ++i)
    s += Format("%s %d' %s", i ? "," : "", r.goals[i].minute, SideName(r.goals[i].home));
  s += "\n";
  s += Format("  halves %d%s, kick-offs %d, throw-ins %d, corners %d, goal kicks %d\n", r.halves,
              r.finished ? "" : " (unfinished)", r.kickOffs, r.throwIns, r.corners, r.goalKicks);
  s += Format("  shots %d-%d, passes %d-%d, possession %.0f%%-%.0f%%\n", r.shots[0], r.shots[1], r.passes[0],
              r.passes[1], r.possession(0) * 100.0, r.possession(1) * 100.0);
  const PlayFigures& p = r.play;
  s += Format("  on target %d-%d, saves %d-%d, carriers' lowest stamina %.1f-%.1f\n", p.shotsOnTarget[0],
              p.shotsOnTarget[1], p.saves[0], p.saves[1], p.staminaMin[0], p.staminaMin[1]);
  s += Format("  keepers away %.1f-%.1f s, ball perched %.1f s (longest %.1f s), longest stoppage %.1f s\n",
              p.keeperAwaySeconds[0], p.keeperAwaySeconds[1], p.perchedSeconds, p.perchedLongestSeconds,
              p.longestStopSeconds);
  if (r.tournamentStage >= 0)
    s += Format("  tournament stage %d -> %d\n", r.tournamentStage, r.tournamentStageAfter);
  if (r.nonFinite) s += "  a position became NaN or infinite\n";
  s += Format("  frames %lld, wall %.3f s\n", r.frames, r.wallSeconds);
  return s;
}

// Possession is worked out from the frames of all matches together, not as the mean of the
// matches' shares. Home frames of 300 out of 400 and 100 out of 200 give 400 / 600 = 0.667, where
// the mean would be 0.625. An empty list gives zeros throughout.
std::string FormatSummary(const std::vector<MatchReport>& reports, bool json) {
  int finished = 0, wins = 0, draws = 0, losses = 0, goals[2] = {0, 0}, shots[2] = {0, 0}, passes[2] = {0, 0};
  int kickOffs = 0, throwIns = 0, corners = 0, goalKicks = 0;
  long long frames = 0, poss[2] = {0, 0};
  double wall = 0.0;
  for (const MatchReport& r : reports) {
    finished += r.finished ? 1 : 0;
    const char* res = ResultOf(r);
    wins += std::strcmp(res, "home") == 0;
    draws += std::strcmp(res, "draw") == 0;
    losses += std::strcmp(res, "away") == 0;
    for (int s = 0; s < 2; ++s) {
      goals[s] += r.score[s];
      shots[s] += r.shots[s];
      passes[s] += r.passes[s];
      poss[s] += r.possessionFrames[s];
    }
    kickOffs += r.kickOffs, throwIns += r.throwIns, corners += r.corners, goalKicks += r.goalKicks;
    frames += r.frames;
    // The sum of each match's own time, so with several jobs it can be well above the time the
    // command took.
    wall += r.wallSeconds;
  }
  const double possTotal = static_cast<double>(poss[0] + poss[1]);
  const double possHome = possTotal > 0 ? static_cast<double>(poss[0]) / possTotal : 0.0;
  const double possAway = possTotal > 0 ? static_cast<double>(poss[1]) / possTotal : 0.0;
  const int n = static_cast<int>(reports.size());
  if (json)
    return Format("{\"summary\": {\"matches\": %d, \"finished\": %d, \"home_wins\": %d, \"draws\": %d, "
                  "\"away_wins\": %d, \"goals\": [%d, %d], \"kick_offs\": %d, \"throw_ins\": %d, \"corners\": %d, "
                  "\"goal_kicks\": %d, \"shots\": [%d, %d], \"passes\": [%d, %d], \"possession\": [%.3f, %.3f], "
                  "\"frames\": %lld, \"wall_s\": %.3f}}\n",
                  n, finished, wins, draws, losses, goals[0], goals[1], kickOffs, throwIns, corners, goalKicks,
                  shots[0], shots[1], passes[0], passes[1], possHome, possAway, frames, wall);
  std::string s = Format("summary: %d match%s, %d finished; home wins %d, draws %d, away wins %d; goals %d-%d\n", n,
                         n == 1 ? "" : "es", finished, wins, draws, losses, goals[0], goals[1]);
  s += Format("  kick-offs %d, throw-ins %d, corners %d, goal kicks %d; shots %d-%d, passes %d-%d, "
              "possession %.0f%%-%.0f%%\n",
              kickOffs, throwIns, corners, goalKicks, shots[0], shots[1], passes[0], passes[1], possHome * 100.0,
              possAway * 100.0);
  s += Format("  frames %lld, wall %.3f s\n", frames, wall);
  return s;
}

// Exit code 2 stands for a command line that could not be used, with the reason and the usage on
// the error stream. Asking for help is a success and prints to the normal output.
int RunSimulate(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  SimulateOptions options;
  std::string error;
  if (!ParseSimulateOptions(args, options, error)) {
    err << "kickabout simulate: " << error << "\n" << SimulateUsage();
    return 2;
  }
  if (options.help) {
    out << SimulateUsage();
    return 0;
  }
  return RunSimulate(options, out, err);
}

int RunSimulate(const SimulateOptions& options, std::ostream& out, std::ostream& err) {
  // A replay is handled before any store is opened, so it does not touch a preferences file.
  if (!options.replay.empty()) return RunReplay(options.replay, options.json, out, err);
  std::unique_ptr<PreferencesStore> store =
      options.prefsPath.empty() ? MakeMemoryPreferences() : OpenGamePreferences(options.prefsPath);
  if (options.level >= 0) {
    LevelPilot pilot = LevelPilot::Autopilot;
    ParseLevelPilot(options.pilot, pilot);
    // As the level selection: only open levels can be chosen.
    const int open = OpenLevels(*store);
    // OpenLevels gives a count while levels are numbered from 0: with 3 open, levels 0 to 2 can be
    // played and level 3 is refused unless --unlocked is given.
    if (options.level >= open && !options.unlocked) {
      err << "kickabout simulate: level " << options.level << " is locked (levels 0.." << open - 1
          << " are open); win the levels before it, or give --unlocked\n";
      return 2;
    }
    if (!options.commitLog.empty()) {
      // The first line is the state before the run; a kill may also leave that.
      std::FILE* log = std::fopen(options.commitLog.c_str(), "w");
      if (!log) {
        err << "kickabout simulate: cannot write the commit log " << options.commitLog << ": " << std::strerror(errno)
            << "\n";
        return 2;
      }
      // The level plays through this wrapper and not on the store directly, since the wrapper is
      // what writes the log. The file must stay open until PlayLevel has returned.
      CommitLogPreferences logged(*store, log);
      std::fprintf(log, "%s\n", CommitLogPreferences::StateLine(*store).c_str());
      // Flushed before play begins, so the starting state has left the process even if it is
      // killed during the first save.
      std::fflush(log);
      const LevelRunReport report = PlayLevel(options.level, options.seed, logged, pilot, options.retries, options.record);
      out << FormatLevelReport(report, options.json);
      std::fclose(log);
      return RecordOutcome(report.recordError, options.record, err);
    }
    const LevelRunReport report = PlayLevel(options.level, options.seed, *store, pilot, options.retries, options.record);
    out << FormatLevelReport(report, options.json);
    return RecordOutcome(report.recordError, options.record, err);
  }
  std::vector<MatchReport> reports;
  if (options.jobs > 1) {
    // Quick matches in memory do not depend on one another (each sets the
    // store up from the options before kick-off), so each plays on its own
    // thread with a fresh store and gives what it gives in a row of matches.
    struct Played {
      MatchReport report;
      std::vector<std::string> eventLines;  // emitted while playing, in order
    };
    RunInOrder<Played>(
        options.matches, options.jobs,
        [&options](int k) {
          Played m;
          auto own = MakeMemoryPreferences();
          // The playing callback only fills its own Played, so event lines from different matches
          // cannot mix. The shared streams and the list of reports are touched only by the second
          // callback, which prints a match's events, then its clamped settings, then its report.
          m.report = PlayMatch(options, k, *own, [&m](const std::string& line) { m.eventLines.push_back(line); });
          return m;
        },
        [&](int, const Played& m) {
          for (const std::string& line : m.eventLines) out << line << "\n";
          reports.push_back(m.report);
          for (const std::string& line : m.report.clamps) err << "[kickabout] " << line << "\n";
          out << FormatReport(m.report, options.json);
          out.flush();
        });
    out << FormatSummary(reports, options.json);
    // There is no recording to account for here, as the option checks refuse --record together
    // with more than one job.
    return 0;
  }
  auto emit = [&out](const std::string& line) { out << line << "\n"; };
  // All matches use the same store, one after another, so what one match saves is there for the
  // next.
  for (int k = 1; k <= options.matches; ++k) {
    reports.push_back(PlayMatch(options, k, *store, emit));
    // Clamped settings go to the error stream, which keeps the normal output free of lines that
    // are not JSON when --json is on.
    for (const std::string& line : reports.back().clamps) err << "[kickabout] " << line << "\n";
    out << FormatReport(reports.back(), options.json);
    out.flush();
  }
  out << FormatSummary(reports, options.json);
  // A recording allows only one match, so the last report is the one that carries its outcome.
  return reports.empty() ? 0 : RecordOutcome(reports.back().recordError, options.record, err);
}

}  // namespace kb::sim
