// The simulate command: option parsing, the JSON contract, determinism, a
// whole match from kick-off to full time, and the tournament through a file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <sqlite3.h>

#include "content/teams.hpp"
#include "game_base/pref_keys.hpp"
#include "platform/log.hpp"
#include "platform/preferences.hpp"
#include "sim/commit_log.hpp"
#include "sim/simulate.hpp"

namespace kb::sim {
namespace {

struct BadOption {
  std::vector<std::string> args;
  const char* mentions;  // the message names the culprit
};

TEST(SimulateOptions, BadOptionsAreRejectedWithAMessageAndExitCode2) {
  const BadOption cases[] = {
      {{"--bogus"}, "--bogus"},
      {{"--seed"}, "--seed"},
      {{"--seed", "-3"}, "--seed"},
      {{"--seed", "12x"}, "--seed"},
      {{"--seed", " -1"}, "--seed"},
      {{"--seed", "+1"}, "--seed"},
      {{"--seed", "18446744073709551616"}, "--seed"},
      {{"--seed", ""}, "--seed"},
      {{"--matches", "4294967297"}, "--matches"},
      {{"--seed", "1", "--seed", "2"}, "twice"},
      {{"--matches", "0"}, "--matches"},
      {{"--matches", "two"}, "--matches"},
      {{"--time", "6"}, "--time"},
      {{"--time", "-1"}, "--time"},
      {{"--mode", "3"}, "--mode"},
      {{"--home", "9999"}, "--home"},
      {{"--away", ""}, "--away"},
      {{"--tournament", "4"}, "--tournament"},
      {{"--prefs"}, "--prefs"},
      {{"--prefs", ""}, "--prefs"},
      {{"--json", "extra"}, "extra"},
      {{"--jobs", "0"}, "--jobs"},
      // Matches of a tournament or on a file follow one another.
      {{"--jobs", "2", "--tournament", "0"}, "not with --tournament"},
      {{"--jobs", "2", "--prefs", "/tmp/x.sqlite3"}, "not with --prefs"},
      // A replay is one match or one level run; playing one back takes nothing else.
      {{"--record", "/tmp/x.kbr", "--matches", "2"}, "--record"},
      {{"--record", "/tmp/x.kbr", "--jobs", "2"}, "--record"},
      {{"--replay", "/tmp/x.kbr", "--seed", "2"}, "--seed"},
      {{"--replay", "/tmp/x.kbr", "--level", "0"}, "--level"},
      {{"--replay", "/tmp/x.kbr", "--record", "/tmp/y.kbr"}, "--record"},
      {{"--record"}, "--record"},
      {{"--jobs", "2", "--level", "0"}, "not with --level"},
  };
  for (const BadOption& c : cases) {
    SimulateOptions o;
    std::string error;
    EXPECT_FALSE(ParseSimulateOptions(c.args, o, error)) << c.mentions;
    EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    std::ostringstream out, err;
    EXPECT_EQ(RunSimulate(c.args, out, err), 2) << c.mentions;
    EXPECT_NE(err.str().find(c.mentions), std::string::npos) << err.str();
    EXPECT_EQ(out.str(), "") << "nothing is played";
  }
}

TEST(SimulateOptions, GoodOptionsAreTaken) {
  SimulateOptions o;
  std::string error;
  ASSERT_TRUE(ParseSimulateOptions({"--seed", "42", "--matches", "3", "--time", "5", "--mode", "2", "--home", "1",
                                    "--away", "0", "--tournament", "3", "--prefs", "/tmp/x.sqlite3", "--json",
                                    "--events"},
                                   o, error))
      << error;
  EXPECT_EQ(o.seed, 42u);
  EXPECT_EQ(o.matches, 3);
  EXPECT_EQ(o.time, 5);
  EXPECT_EQ(o.mode, 2);
  EXPECT_EQ(o.home, 1);
  EXPECT_EQ(o.away, 0);
  EXPECT_EQ(o.tournament, 3);
  EXPECT_EQ(o.prefsPath, "/tmp/x.sqlite3");
  EXPECT_TRUE(o.json);
  EXPECT_TRUE(o.events);
  SimulateOptions d;
  ASSERT_TRUE(ParseSimulateOptions({}, d, error));
  EXPECT_EQ(d.seed, 1u);
  EXPECT_EQ(d.matches, 1);
  EXPECT_EQ(d.time, -1);
  EXPECT_FALSE(d.json);
}

std::string MaskWall(const std::string& s) {
  return std::regex_replace(std::regex_replace(s, std::regex("\"wall_s\": [0-9.]+"), "\"wall_s\": X"),
                            std::regex("wall [0-9.]+ s"), "wall X s");
}

std::vector<std::string> Lines(const std::string& s) {
  std::vector<std::string> out;
  std::istringstream in(s);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// Matches played on several threads come out as from one: every event line,
// match object and the summary, in match order.
TEST(Simulate, JobsGiveTheOutputOfOneJob) {
  const std::vector<std::string> base = {"--seed", "3", "--matches", "5", "--time", "0", "--json", "--events"};
  std::ostringstream out1, err1;
  ASSERT_EQ(RunSimulate(base, out1, err1), 0) << err1.str();
  for (const char* jobs : {"2", "4", "8"}) {
    std::vector<std::string> args = base;
    args.insert(args.end(), {"--jobs", jobs});
    std::ostringstream out, err;
    ASSERT_EQ(RunSimulate(args, out, err), 0) << err.str();
    EXPECT_EQ(MaskWall(out.str()), MaskWall(out1.str())) << "--jobs " << jobs;
  }
}

// Two runs with the same seed: identical output but for the wall time; the
// JSON carries the contract's fields; the match runs to full time through
// half time, with its events in order.
TEST(Simulate, SameSeedSameOutputWithTheJsonContractAndBothHalves) {
  const std::vector<std::string> args = {"--seed", "5", "--time", "0", "--mode", "2", "--home", "3", "--away", "5",
                                         "--json", "--events"};
  std::ostringstream out1, err1, out2, err2;
  ASSERT_EQ(RunSimulate(args, out1, err1), 0) << err1.str();
  ASSERT_EQ(RunSimulate(args, out2, err2), 0) << err2.str();
  EXPECT_EQ(MaskWall(out1.str()), MaskWall(out2.str()));

  const auto lines = Lines(out1.str());
  std::string match, summary;
  std::vector<std::string> events;
  for (const std::string& l : lines) {
    if (l.rfind("{\"event\"", 0) == 0) events.push_back(l);
    else if (l.rfind("{\"match\"", 0) == 0) match = l;
    else if (l.rfind("{\"summary\"", 0) == 0) summary = l;
    else ADD_FAILURE() << "not a JSON line: " << l;
  }
  ASSERT_FALSE(match.empty());
  ASSERT_FALSE(summary.empty());
  for (const char* field : {"\"match\": 1", "\"seed\": 5", "\"score\": [", "\"goals\": [", "\"halves\": 2",
                            "\"kick_offs\": ", "\"throw_ins\": ", "\"corners\": ", "\"goal_kicks\": ", "\"shots\": [",
                            "\"passes\": [", "\"possession\": [", "\"frames\": ", "\"wall_s\": ", "\"finished\": true",
                            "\"teams\": [3, 5]", "\"mode\": 2", "\"time\": 0", "\"stamina_min\": [",
                            "\"keeper_away_s\": [", "\"perched_s\": ", "\"shots_on_target\": [", "\"saves\": [",
                            "\"longest_stop_s\": "})
    EXPECT_NE(match.find(field), std::string::npos) << field << " in " << match;
  // Shots on target are shots; a keeper saves only shots on target of the other side.
  auto pair = [&](const char* key) {
    std::smatch m;
    EXPECT_TRUE(std::regex_search(match, m, std::regex(std::string("\"") + key + "\": \\[([0-9]+), ([0-9]+)\\]")))
        << key;
    return m.size() == 3 ? std::pair<int, int>{std::stoi(m[1]), std::stoi(m[2])} : std::pair<int, int>{-1, -1};
  };
  const auto shots = pair("shots"), onTarget = pair("shots_on_target"), saves = pair("saves");
  EXPECT_LE(onTarget.first, shots.first);
  EXPECT_LE(onTarget.second, shots.second);
  EXPECT_LE(saves.first, onTarget.second);
  EXPECT_LE(saves.second, onTarget.first);

  // Events: fields present; half time, its freeze, full time and the final
  // freeze in that order; the match starts with the home side's kick-off.
  ASSERT_FALSE(events.empty());
  for (const std::string& e : events)
    for (const char* field : {"\"frame\": ", "\"t\": ", "\"clock\": \"", "\"phase\": \"", "\"side\": ", "\"taker\": ",
                              "\"score\": ["})
      EXPECT_NE(e.find(field), std::string::npos) << field << " in " << e;
  EXPECT_NE(events.front().find("\"phase\": \"PREPARE_TO_KICK_OFF\", \"side\": \"home\""), std::string::npos)
      << events.front();
  std::vector<std::string> order;
  for (const std::string& e : events)
    for (const char* kind : {"half_time", "full_time", "freeze"})
      if (e.find(std::string("\"event\": \"") + kind + "\"") != std::string::npos) order.push_back(kind);
  EXPECT_EQ(order, (std::vector<std::string>{"half_time", "freeze", "full_time", "freeze"}));
  // Every credited goal has its event.
  int goalEvents = 0;
  for (const std::string& e : events) goalEvents += e.find("\"event\": \"goal\"") != std::string::npos;
  std::smatch score;
  ASSERT_TRUE(std::regex_search(match, score, std::regex("\"score\": \\[([0-9]+), ([0-9]+)\\]")));
  EXPECT_EQ(goalEvents, std::stoi(score[1]) + std::stoi(score[2]));
}

TEST(Simulate, TournamentMatchMovesTheStageInThePreferencesFile) {
  const auto dir = std::filesystem::temp_directory_path() / ("kickabout_sim_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  const auto path = dir / "prefs.sqlite3";
  std::ostringstream out, err;
  ASSERT_EQ(RunSimulate({"--seed", "2", "--tournament", "1", "--prefs", path.string(), "--json"}, out, err), 0)
      << err.str();
  auto store = OpenPreferencesFile(path, std::make_shared<SilentLog>());
  const int after = store->GetInt(prefkeys::kTournamentStatus);
  std::smatch m;
  const std::string s = out.str();
  ASSERT_TRUE(std::regex_search(s, m, std::regex("\"result\": \"([a-z]+)\"")));
  // Stage 1 won moves on to the semi-final; lost or drawn ends the tournament.
  EXPECT_EQ(after, m[1] == "home" ? 2 : 0) << s;
  EXPECT_EQ(store->GetInt(prefkeys::kIsQuickmatch), 0);
  EXPECT_NE(s.find("\"tournament_stage\": 1"), std::string::npos);
  std::filesystem::remove_all(dir);
}

// A tournament match with no draw pending draws its opponent as the
// tournament screen does. The user's team here is the quick match's
// first-run opponent, which the headless path used to play: a mirror match.
TEST(Simulate, ATournamentMatchDrawsAnOpponentOtherThanTheUsersTeam) {
  constexpr int kHome = 2;
  for (std::uint64_t seed : {1u, 2u, 3u}) {
    SCOPED_TRACE(seed);
    SimulateOptions options;
    options.seed = seed;
    options.time = 0;
    options.home = kHome;
    options.tournament = 0;
    auto prefs = MakeMemoryPreferences();
    const MatchReport r = PlayMatch(options, 1, *prefs, nullptr);
    EXPECT_EQ(r.teams[0], kHome);
    EXPECT_NE(r.teams[1], kHome);
    EXPECT_NE(r.awayTeam, r.homeTeam) << "the side played, as the match read it";
  }
}

// Stored settings outside their ranges: the report says what was played and
// the fall-back is logged on stderr, once per setting.
TEST(Simulate, ReportsWhatWasPlayedAndLogsTheClamp) {
  const auto dir = std::filesystem::temp_directory_path() / ("kickabout_clamp_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  const auto path = dir / "prefs.sqlite3";
  {
    auto store = OpenPreferencesFile(path, std::make_shared<SilentLog>());
    store->SetInt(prefkeys::kFirstTime, 1);
    store->SetInt(prefkeys::kTime, -3);  // falls back to 0, the shortest match
    store->SetInt(prefkeys::kMode, 1);
    store->SetInt(prefkeys::kFlagPlayerNo, -5);
    store->SetInt(prefkeys::kFlagOplayerNo, 3);
  }
  std::ostringstream out, err;
  ASSERT_EQ(RunSimulate({"--seed", "4", "--prefs", path.string(), "--json"}, out, err), 0) << err.str();
  const std::string o = out.str(), e = err.str();
  EXPECT_NE(o.find(std::string("\"home\": \"") + NationalTeams()[0].name + "\""), std::string::npos) << o;
  EXPECT_NE(o.find(std::string("\"away\": \"") + NationalTeams()[3].name + "\""), std::string::npos) << o;
  EXPECT_NE(o.find("\"time\": 0, \"mode\": 1"), std::string::npos) << o;
  for (const char* line : {"Preference time = -3 is outside 0..5, using 0", "Preference flag_player_no = -5 is outside"}) {
    const std::size_t at = e.find(line);
    EXPECT_NE(at, std::string::npos) << line << " in " << e;
    EXPECT_EQ(e.find(line, at + 1), std::string::npos) << "logged once: " << e;
  }
  EXPECT_EQ(e.find("Preference mode"), std::string::npos) << e;
  std::filesystem::remove_all(dir);
}

struct ProgramRun {
  int status = -1;
  std::string out;
};

ProgramRun RunProgram(const std::string& args) {
  ProgramRun r;
  FILE* p = ::popen(("'" KICKABOUT_BINARY "' " + args + " 2>&1").c_str(), "r");
  if (!p) return r;
  char buf[4096];
  while (std::fgets(buf, sizeof buf, p)) r.out += buf;
  r.status = ::pclose(p);
  return r;
}

// A save the database refuses (here a trigger another program put in) is
// logged and kept in memory: the command carries on and exits 0.
TEST(SimulateCommand, ASaveThatFailsIsLoggedAndTheRunGoesOn) {
  const auto dir = std::filesystem::temp_directory_path() / ("kickabout_fail_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  const std::string path = (dir / "p.sqlite3").string();
  ProgramRun first = RunProgram("simulate --tournament 0 --prefs '" + path + "'");
  ASSERT_TRUE(WIFEXITED(first.status) && WEXITSTATUS(first.status) == 0) << first.out;
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db,
                         "CREATE TRIGGER t BEFORE UPDATE ON prefs BEGIN SELECT RAISE(ABORT, 'no'); END;"
                         "CREATE TRIGGER u BEFORE INSERT ON prefs BEGIN SELECT RAISE(ABORT, 'no'); END;",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  const ProgramRun second = RunProgram("simulate --tournament 0 --prefs '" + path + "'");
  EXPECT_TRUE(WIFEXITED(second.status)) << "killed by signal " << WTERMSIG(second.status) << "\n" << second.out;
  EXPECT_EQ(WEXITSTATUS(second.status), 0) << second.out;
  EXPECT_NE(second.out.find("could not save"), std::string::npos) << second.out;
  EXPECT_NE(second.out.find("summary:"), std::string::npos) << second.out;
  std::filesystem::remove_all(dir);
}

// A --prefs path that cannot hold a store is refused before anything plays
// (the game itself would run on memory; a script asked for that file).
TEST(SimulateOptions, APrefsPathThatCannotBeAStoreIsRefused) {
  const auto dir = std::filesystem::temp_directory_path() / ("kickabout_paths_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "folder");
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  std::filesystem::create_symlink(dir / "nowhere" / "p.sqlite3", dir / "dangling");
  { std::ofstream(dir / "plain") << "x"; }
  const struct {
    std::string path;
    const char* says;
  } cases[] = {
      {(dir / "folder").string(), "folder"},
      {(dir / "fifo").string(), "FIFO"},
      {"/dev/null", "character device"},
      {(dir / "dangling").string(), "link to nothing"},
      {(dir / std::string(600, 'p')).string(), "too long"},
      {(dir / "plain" / "p.sqlite3").string(), "Not a directory"},
  };
  for (const auto& c : cases) {
    std::ostringstream out, err;
    EXPECT_EQ(RunSimulate({"--prefs", c.path}, out, err), 2) << c.says;
    EXPECT_NE(err.str().find("--prefs"), std::string::npos) << err.str();
    EXPECT_NE(err.str().find(c.says), std::string::npos) << err.str();
    EXPECT_EQ(out.str(), "") << "nothing is played";
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "nowhere"));
  SimulateOptions o;
  std::string error;
  for (const std::filesystem::path& good : {dir / "new.sqlite3", dir / "new" / "deeper" / "p.sqlite3"})
    EXPECT_TRUE(ParseSimulateOptions({"--prefs", good.string()}, o, error)) << error;
  std::filesystem::remove_all(dir);
}

TEST(SimulateCommand, HelpPrintsTheUsageAndExits0) {
  const std::string bin = KICKABOUT_BINARY;
  ASSERT_TRUE(std::filesystem::exists(bin)) << "no kickabout binary at " << bin;
  const ProgramRun help = RunProgram("simulate --help");
  ASSERT_TRUE(WIFEXITED(help.status));
  EXPECT_EQ(WEXITSTATUS(help.status), 0) << help.out;
  EXPECT_EQ(help.out.rfind("usage: kickabout simulate", 0), 0u) << help.out;
  for (const char* option : {"--seed", "--prefs", "--level", "--help"})
    EXPECT_NE(help.out.find(option), std::string::npos) << option;
  EXPECT_EQ(help.out.find("home wins"), std::string::npos) << "nothing is played";
}

TEST(SimulateCommand, TheProgramRejectsABadOptionWithExitCode2) {
  const std::string bin = KICKABOUT_BINARY;
  // The test target depends on the program, so a missing one is a broken build.
  ASSERT_TRUE(std::filesystem::exists(bin)) << "no kickabout binary at " << bin;
  const std::string cmd = "'" + bin + "' simulate --time 9 >/dev/null 2>&1";
  const int status = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 2);
}

// The crash test's commit log: a state per save that stands on its own and
// per whole batch (the writes inside a batch never show apart), none for a
// batch that is cancelled.
TEST(CommitLog, WritesAStatePerSaveAndPerWholeBatch) {
  auto store = MakeMemoryPreferences();
  std::FILE* log = std::tmpfile();
  ASSERT_NE(log, nullptr);
  CommitLogPreferences logged(*store, log);
  logged.SetInt(prefkeys::kTotalCash, 10);
  {
    PreferencesBatch batch(logged);
    logged.SetInt(prefkeys::kTotalCash, 60);
    logged.SetInt(prefkeys::kTotalCashCount, 1);
    {
      PreferencesBatch inner(logged);  // joins the outer one
      logged.SetInt(prefkeys::kGiftFill, 1);
    }
  }
  {
    PreferencesBatch cancelled(logged);
    logged.SetInt(prefkeys::kTotalCash, 999);
    cancelled.Cancel();
  }
  std::rewind(log);
  std::vector<std::string> lines;
  char buffer[1024];
  while (std::fgets(buffer, sizeof buffer, log)) lines.emplace_back(buffer);
  std::fclose(log);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].rfind("TotalCash=10 TotalCash_count_KAV=0 ", 0), 0u) << lines[0];
  EXPECT_EQ(lines[1].rfind("TotalCash=60 TotalCash_count_KAV=1 ", 0), 0u) << lines[1];
  EXPECT_NE(lines[1].find(" GF_Fill=1 "), std::string::npos) << lines[1];
}

}  // namespace
}  // namespace kb::sim
