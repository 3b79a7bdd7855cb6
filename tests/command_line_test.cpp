// The command-line parser both commands use, the windowed game's options, and
// the program itself without a display.
#include "platform/command_line.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game_options.hpp"

namespace kb {
namespace {

namespace fs = std::filesystem;

TEST(ParseNumbers, OnlyPlainDigitsInRange) {
  struct Case {
    const char* text;
    bool ok;
    long long want;
  };
  // The range is 0 to 100, both ends included, and 101 is the first value past it. Leading zeros
  // do not mean octal, so "0010" is 10. The wide digit is a multi-byte character that only looks
  // like a 9, and the longest number would overflow a long long.
  const Case cases[] = {
      {"0", true, 0},          {"7", true, 7},        {"0010", true, 10},   {"100", true, 100},
      {"101", false, 0},       {"", false, 0},        {" 5", false, 0},     {"5 ", false, 0},
      {"-1", false, 0},        {"+5", false, 0},      {"5x", false, 0},     {"0x10", false, 0},
      {"1e2", false, 0},       {"９", false, 0},      {"99999999999999999999999", false, 0},
  };
  for (const Case& c : cases) {
    // Starts at a value outside the range, so a parser that reports success without storing
    // anything is caught. After a refusal the content of got is not checked.
    long long got = -1;
    EXPECT_EQ(cli::ParseInteger(c.text, 0, 100, got), c.ok) << "'" << c.text << "'";
    if (c.ok) {
      EXPECT_EQ(got, c.want) << c.text;
    }
  }
  // The largest 64-bit value, 2^64 - 1, must pass and the next one must fail instead of wrapping
  // to 0. A sign or leading space, which the C library's strtoull would accept, is refused here.
  std::uint64_t u = 0;
  EXPECT_TRUE(cli::ParseUnsigned64("18446744073709551615", u));
  EXPECT_EQ(u, 18446744073709551615ull);
  for (const char* bad : {"18446744073709551616", "99999999999999999999", "-0", " 1", ""})
    EXPECT_FALSE(cli::ParseUnsigned64(bad, u)) << bad;
}

TEST(OptionParser, RejectsEveryMalformedArgumentNamingIt) {
  struct Case {
    std::vector<std::string> args;
    const char* mentions;
  };
  // Both spellings, "--n 4" and "--n=4", count as the same option, so mixing them is still giving
  // it twice. An empty value is refused in either form, and a switch takes none. In the last case
  // the line break is shown as '?', which keeps the message on one line.
  const Case cases[] = {
      {{"--bogus"}, "'--bogus'"},
      {{"stray"}, "'stray'"},
      {{"--n"}, "--n needs a value"},
      {{"--n", ""}, "empty"},
      {{"--n", "4", "--n", "5"}, "--n is given twice"},
      {{"--flag", "--flag"}, "twice"},
      {{"--n", "11"}, "from 0 to 10, got '11'"},
      {{"--n="}, "--n needs a value (N), got an empty one"},
      {{"--n=11"}, "from 0 to 10, got '11'"},
      {{"--n=3", "--n", "4"}, "--n is given twice"},
      {{"--flag=1"}, "--flag takes no value, got '1'"},
      {{"--bogus=3"}, "'--bogus'"},
      {{"--name", "bad"}, "--name not this one, got 'bad'"},
      {{"--name", std::string("a\nb")}, "'a?b'"},
  };
  for (const Case& c : cases) {
    bool flag = false;
    int n = 0;
    std::string name;
    cli::OptionParser p;
    p.Flag("--flag", flag, "a switch")
        .Integer("--n", "N", 0, 10, n, "a number")
        .Text("--name", "NAME", name, "a name", [](const std::string& v, std::string& why) {
          // The reason is set whatever the verdict, and the parser puts it behind the option's
          // name: "--name not this one, got 'bad'". Only the returned bool decides, here refusing
          // "bad" and anything with a line break.
          why = "not this one";
          return v != "bad" && v.find('\n') == std::string::npos;
        });
    std::string error;
    EXPECT_FALSE(p.Parse(c.args, error)) << c.mentions;
    EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
  }
}

TEST(OptionParser, TakesValuesAndListsTheOptions) {
  bool flag = false;
  int n = 0;
  std::uint64_t seed = 0;
  std::string name;
  cli::OptionParser p;
  // The parser writes straight into these variables, so they must outlive the Parse call. Both
  // "--flag" and "-f" are bound to the same bool.
  p.Flag("--flag", flag, "a switch")
      .Integer("--n", "N", 0, 10, n, "a number")
      .Unsigned64("--seed", "S", seed, "a seed")
      .Text("--name", "NAME", name, "a name")
      .Flag("-f", flag, "");
  std::string error;
  // Both numbers sit on their upper limits, 10 and 2^64 - 1, to show that the limits themselves
  // are allowed.
  ASSERT_TRUE(p.Parse({"--n", "10", "--flag", "--seed", "18446744073709551615", "--name", "-x"}, error)) << error;
  EXPECT_TRUE(flag);
  EXPECT_EQ(n, 10);
  EXPECT_EQ(seed, 18446744073709551615ull);
  EXPECT_EQ(name, "-x");  // a value may start with a dash
  // The names come in the order of the command line, not of registration: "--flag" was registered
  // first but is listed after "--n". The "-f" that shares its variable is absent because it was
  // not typed.
  EXPECT_EQ(p.given(), (std::vector<std::string>{"--n", "--flag", "--seed", "--name"}));

  // "--name=value" takes the same values; only the first '=' splits.
  cli::OptionParser q;
  // The second parser is bound to the same n and name, so 7 and "a=b" must replace the 10 and "-x"
  // left by the first.
  q.Integer("--n", "N", 0, 10, n, "a number").Text("--name", "NAME", name, "a name");
  ASSERT_TRUE(q.Parse({"--n=7", "--name=a=b"}, error)) << error;
  EXPECT_EQ(n, 7);
  EXPECT_EQ(name, "a=b");
  // Only the name is recorded, without the "=value" part, so callers can compare names whichever
  // spelling was used.
  EXPECT_EQ(q.given(), (std::vector<std::string>{"--n", "--name"}));
  const std::string help = p.Help();
  EXPECT_NE(help.find("  --n N        a number\n"), std::string::npos) << help;
  EXPECT_EQ(help.find("-f "), std::string::npos) << "an option without help is not listed";
}

class TempDir {
 public:
  // The process id keeps test programs that run side by side apart, and the first remove_all
  // clears what an earlier run may have left. Within one process the path is the same each time,
  // so only one TempDir may be alive at once: a second would empty the first.
  TempDir() : path_(fs::path(testing::TempDir()) / ("kb-cli-" + std::to_string(::getpid()))) {
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~TempDir() { fs::remove_all(path_); }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

TEST(CheckWritableFile, RefusesWhatCannotBeWrittenAndTouchesNothing) {
  TempDir dir;
  // The temporary stream closes at the end of this statement, so "old" is in the file before the
  // checks look at it.
  std::ofstream(dir.path() / "existing.png") << "old";
  fs::create_directories(dir.path() / "folder");
  // Opening a FIFO for writing waits until somebody reads it, so a check that simply tried to open
  // the path would hang here. It has to judge by the kind of file.
  ASSERT_EQ(::mkfifo((dir.path() / "fifo").c_str(), 0600), 0);
  fs::create_symlink(dir.path() / "nowhere" / "x.png", dir.path() / "dangling.png");
  fs::create_symlink(dir.path() / "existing.png", dir.path() / "link.png");
  fs::create_symlink(dir.path() / "folder", dir.path() / "folder-link");
  struct Case {
    fs::path path;
    bool ok;
    const char* why;
  };
  // Links are judged by what they lead to: link.png passes, folder-link is a folder, and
  // dangling.png leads nowhere. An empty reason matches any text, so those rows, among them the
  // path that uses a file as a folder, test the verdict alone.
  const Case cases[] = {
      {dir.path() / "new.png", true, ""},
      {dir.path() / "existing.png", true, ""},
      {dir.path() / "folder", false, "is a folder"},
      {dir.path() / "fifo", false, "not a regular file"},
      {"/dev/null", false, "not a regular file"},
      {dir.path() / "missing" / "x.png", false, "no folder"},
      {dir.path() / "existing.png" / "x.png", false, ""},
      {"", false, "empty"},
      {dir.path() / "dangling.png", false, "link to nothing"},
      {dir.path() / "link.png", true, ""},
      {dir.path() / "folder-link", false, "is a folder"},
  };
  for (const Case& c : cases) {
    std::string why;
    EXPECT_EQ(cli::CheckWritableFile(c.path, why), c.ok) << c.path;
    EXPECT_NE(why.find(c.why), std::string::npos) << c.path << ": " << why;
  }
  // Two traces a check could leave by opening files: creating the accepted new.png, or cutting
  // existing.png down to nothing. The second is ruled out by reading its text back.
  EXPECT_FALSE(fs::exists(dir.path() / "new.png"));
  std::ifstream in(dir.path() / "existing.png");
  std::string old;
  in >> old;
  EXPECT_EQ(old, "old");
}

TEST(GameCommand, BadOptionsAreRefusedBeforeAnythingStarts) {
  struct Case {
    std::vector<std::string> args;
    const char* mentions;
  };
  // Some rows hold a bad value, others good options that do not go together, such as --frames
  // without --screenshot. The width 4294967936 is 2^32 + 640, which would pass as 640 if it were
  // cut to 32 bits.
  const Case cases[] = {
      {{"--bogus"}, "--bogus"},
      {{"--seed", "18446744073709551616"}, "--seed"},
      {{"--seed", " -1"}, "--seed"},
      {{"--size", "4294967936x720"}, "--size"},
      {{"--size", "1280x"}, "--size"},
      {{"--size", "x720"}, "--size"},
      {{"--size", "1280x720x3"}, "--size"},
      {{"--size", "100x100"}, "--size"},
      {{"--screenshot", ""}, "--screenshot"},
      {{"--screenshot", "/no/such/folder/shot.png"}, "no folder /no/such/folder"},
      {{"--prefs", ""}, "--prefs"},
      {{"--scene", ""}, "--scene"},
      {{"--scene", "NoSuchScene"}, "Football_Match"},  // the names there are
      {{"--frames", "0"}, "--frames"},
      {{"--frames", "60"}, "only with --screenshot"},
      {{"--windowed", "--fullscreen"}, "contradict"},
      {{"--shot", "shop"}, "only with --screenshot"},
      {{"--screenshot", "/tmp/x.png", "--shot", "lobby"}, "key-boxes"},  // the screens there are
      {{"--screenshot", "/tmp/x.png", "--shot", "shop", "--frames", "9"}, "no --frames"},
      {{"--screenshot", "/no\nsuch/x.png"}, "no folder /no?such"},  // still one line
      {{"--frame-log", "/no/such/folder/frames.log"}, "no folder /no/such/folder"},
      {{"--quit-after", "-1"}, "--quit-after"},
      {{"--quit-after", "86401"}, "--quit-after"},
      {{"--screenshot", "/tmp/x.png", "--quit-after", "3"}, "not to --screenshot"},
      {{"--screenshot", "/tmp/x.png", "--frame-log", "/tmp/f.log"}, "not to --screenshot"},
  };
  for (const Case& c : cases) {
    apps::GameCommand command;
    std::string error;
    EXPECT_FALSE(apps::ParseGameCommand(c.args, command, error)) << c.mentions;
    EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    // Checked for every row, so a line break inside an argument must not reach the message
    // unchanged.
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
  }
}

TEST(GameCommand, GoodOptionsAreTakenAndWindowOnlyOnesNamed) {
  TempDir dir;
  // The file does not exist yet but its folder does, which the path check for --screenshot
  // requires.
  const std::string shot = (dir.path() / "shot.png").string();
  apps::GameCommand c;
  std::string error;
  ASSERT_TRUE(apps::ParseGameCommand({"--seed=5", "--size=640x480", "--screenshot", shot, "--frames", "9",
                                      "--scene", "Football_Match", "--prefs", "p.sqlite3", "--gles", "--fullscreen"},
                                     c, error))
      << error;
  EXPECT_EQ(c.options.seed, 5u);
  EXPECT_EQ(c.options.width, 640);
  EXPECT_EQ(c.options.height, 480);
  EXPECT_EQ(c.options.screenshot, shot);
  EXPECT_EQ(c.options.frames, 9);
  EXPECT_EQ(c.options.scene, "Football_Match");
  EXPECT_EQ(c.options.prefsPath, "p.sqlite3");
  EXPECT_TRUE(c.options.gles);
  EXPECT_TRUE(c.options.fullscreen);
  // The list follows the command line's order and leaves out --seed and --prefs, because those two
  // also apply to a match without a display.
  EXPECT_EQ(c.windowOnly,
            (std::vector<std::string>{"--size", "--screenshot", "--frames", "--scene", "--gles", "--fullscreen"}));

  const std::string log = (dir.path() / "frames.log").string();
  // A command of its own, since --frame-log and --quit-after are refused together with
  // --screenshot.
  apps::GameCommand measured;
  ASSERT_TRUE(apps::ParseGameCommand({"--demo", "--frame-log", log, "--quit-after=0"}, measured, error)) << error;
  EXPECT_EQ(measured.options.frameLog, log);
  // Zero is a valid value for --quit-after; the refusals above begin at -1.
  EXPECT_EQ(measured.options.quitAfter, 0);
  EXPECT_EQ(measured.windowOnly, (std::vector<std::string>{"--demo", "--frame-log", "--quit-after"}));
  EXPECT_FALSE(fs::exists(log)) << "checking the path writes nothing";

  apps::GameCommand headless;
  ASSERT_TRUE(apps::ParseGameCommand({"--seed", "3", "--prefs", "p.sqlite3"}, headless, error)) << error;
  // An empty list tells the program that nothing given needs a window, so it may go on without a
  // display.
  EXPECT_TRUE(headless.windowOnly.empty());
  EXPECT_FALSE(fs::exists(shot)) << "checking the path writes nothing";
}

struct RunResult {
  // Stays -1 if the program could not be started or did not exit normally, which matches neither
  // of the codes expected below, 0 and 2.
  int code = -1;
  std::string out;
};

RunResult RunProgram(const std::string& args) {
  RunResult r;
  // Both display variables are removed so that the run is the same on a desktop as on a server.
  // The args go into the shell line as they are, so the caller quotes paths and writes '' for an
  // empty value. Error output is joined to the normal output, so one string holds both.
  const std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY '" KICKABOUT_BINARY "' " + args + " 2>&1";
  FILE* p = ::popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  while (std::fgets(buf, sizeof buf, p)) r.out += buf;
  // Called once the output has been read to its end; pclose then waits for the command and returns
  // its wait status. WEXITSTATUS means something only if WIFEXITED holds, hence the test in the
  // next line.
  const int status = ::pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

// Without a display the program honours what applies to its simulated match
// and refuses the rest, naming the option.
TEST(GameCommandWithoutDisplay, HonoursHeadlessOptionsAndRefusesWindowOnes) {
  TempDir dir;
  const std::string prefs = (dir.path() / "p.sqlite3").string();
  // The single quotes are for the shell, in case the temporary folder's path contains spaces.
  const RunResult played = RunProgram("--seed 5 --prefs '" + prefs + "'");
  EXPECT_EQ(played.code, 0) << played.out;
  EXPECT_NE(played.out.find("(seed 5)"), std::string::npos) << played.out;
  EXPECT_TRUE(fs::exists(prefs)) << "the match used the given preferences file";

  struct Case {
    const char* args;
    const char* mentions;
  };
  // Two kinds of refusal share exit code 2: arguments the parser rejects, like the seed one past
  // the 64-bit limit, and well-formed options that need a window. For --screenshot the message
  // must also name xvfb-run, which supplies a virtual display.
  const Case refused[] = {
      {"--bogus", "--bogus"},
      {"--demo", "--demo needs a display"},
      {"--size 800x600", "--size needs a display"},
      {"--screenshot x.png", "xvfb-run"},
      {"--scene Football_Match", "--scene needs a display"},
      {"--seed 18446744073709551616", "--seed"},
      {"--screenshot ''", "--screenshot"},
  };
  for (const Case& c : refused) {
    const RunResult r = RunProgram(c.args);
    EXPECT_EQ(r.code, 2) << c.args << ": " << r.out;
    EXPECT_NE(r.out.find(c.mentions), std::string::npos) << c.args << ": " << r.out;
    EXPECT_EQ(r.out.find("match 1"), std::string::npos) << c.args << ": nothing is played";
  }
}

}  // namespace
}  // namespace kb
