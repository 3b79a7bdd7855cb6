/*
 * Turns command-line arguments into a GameCommand in two stages. GameParser binds each option to a
 * field of the caller's command and attaches checkers to values that need more than a type.
 * ParseGameCommand then runs that parser, refuses options that do not go together, and lists the
 * given ones that need a window. The help text comes from the same option table, so an option
 * added there is both parsed and described.
 */
#include "game_options.hpp"

#include <algorithm>
#include <cstdio>

#include "content/scenes.hpp"
#include "platform/command_line.hpp"
#include "platform/runtime.hpp"
#include "sim/screen_shots.hpp"

namespace kb::apps {
namespace {

// Every scene name the game registers (aliases open the same scenes).
bool IsScene(const std::string& name, std::string& why) {
  // Installing the game into a throwaway Runtime makes its registry the one source of names, so no
  // second list has to be kept in step.
  Runtime scratch;
  content::InstallGame(scratch);
  if (scratch.registry().Find(name)) return true;
  why = "expects a scene name (one of:";
  // The separator is a space before the first name and a comma after that, so names a and b read
  // "(one of: a, b)".
  const char* sep = " ";
  for (const SceneInfo& s : scratch.registry().all()) {
    why += sep + s.name;
    sep = ", ";
  }
  why += ")";
  return false;
}

bool IsShot(const std::string& name, std::string& why) {
  // The same list fills the help for --shot, so what is accepted and what is described agree.
  const auto& names = sim::ShotNames();
  if (std::find(names.begin(), names.end(), name) != names.end()) return true;
  why = "expects a screen (one of:";
  const char* sep = " ";
  for (const std::string& n : names) {
    why += sep + n;
    sep = ", ";
  }
  why += ")";
  return false;
}

bool IsWritable(const std::string& path, std::string& why) {
  std::string problem;
  if (cli::CheckWritableFile(path, problem)) return true;
  why = "expects a file that can be written (" + problem + ")";
  return false;
}

// Window sizes a desktop can show and a GL driver can allocate.
constexpr long long kMinWidth = 160, kMinHeight = 120, kMaxSide = 16384;

bool TakeSize(const std::string& v, desktop::DesktopOptions& o, std::string& why) {
  const std::size_t x = v.find('x');
  long long w = 0, h = 0;
  // The npos test must come first, because x + 1 would wrap to 0 without an 'x'. For 1280x720 the
  // halves are 1280 and 720; 100x720 is refused because its width is below 160.
  if (x == std::string::npos || !cli::ParseInteger(std::string_view(v).substr(0, x), kMinWidth, kMaxSide, w) ||
      !cli::ParseInteger(std::string_view(v).substr(x + 1), kMinHeight, kMaxSide, h)) {
    // With the present limits the message is 46 characters long, and snprintf would cut a longer
    // one rather than overrun the buffer.
    char text[160];
    std::snprintf(text, sizeof text, "expects WxH with W %lld..%lld and H %lld..%lld", kMinWidth, kMaxSide, kMinHeight,
                  kMaxSide);
    why = text;
    return false;
  }
  // Both fields are written only after both halves passed, so a refused size leaves the options as
  // they were. The casts lose nothing, as kMaxSide fits an int.
  o.width = static_cast<int>(w);
  o.height = static_cast<int>(h);
  return true;
}

// `windowOnly` marks the options that need a display; the rest also apply to
// the simulated match played when there is none.
struct GameParser {
  cli::OptionParser parser;
  std::vector<std::string> windowOnly;
  // Only a place for the flag to land. A window is the default, so the value is not passed on;
  // ParseGameCommand asks whether the option was given instead.
  bool windowed = false;

  // The parser is told here where to store values and does so later, in Parse, so the command must
  // outlive this object. One target, windowed, is a member of this object, so a copy's parser
  // would still point at the original's field.
  explicit GameParser(GameCommand& c) {
    desktop::DesktopOptions& o = c.options;
    auto window = [this](const char* name) { windowOnly.emplace_back(name); };
    parser.Flag("--windowed", windowed, "open in a window (default)");
    window("--windowed");
    parser.Flag("--fullscreen", o.fullscreen, "open full screen (Alt+Enter or F11 toggles)");
    window("--fullscreen");
    // Here o refers to the caller's options, not to a local object, so the lambda stays valid
    // after the constructor returns.
    parser.Custom("--size", "WxH", "window size in points (default 1280x720)",
                  [&o](const std::string& v, std::string& why) { return TakeSize(v, o, why); });
    window("--size");
    parser.Flag("--gles", o.gles, "use an OpenGL ES 3.0 context");
    window("--gles");
    parser.Flag("--demo", o.demo, "the autopilot plays your side");
    window("--demo");
    parser.Flag("--debug-overlay", o.debugOverlay, "show the F3 overlay (frame times, the match's state) from the start");
    window("--debug-overlay");
    parser.Text("--screenshot", "FILE", o.screenshot,
                "run --frames frames with the autopilot and write the last as PNG", IsWritable);
    window("--screenshot");
    parser.Integer("--frames", "N", 1, 10000000, o.frames, "frames for --screenshot (default 120)");
    window("--frames");
    // Joins the screen names with commas; the empty test keeps a comma from leading the list.
    std::string shots;
    for (const std::string& n : sim::ShotNames()) shots += (shots.empty() ? "" : ", ") + n;
    parser.Text("--shot", "NAME", o.shot, "the screenshot shows this screen instead: " + shots, IsShot);
    window("--shot");
    parser.Text("--scene", "NAME", o.scene,
                "first scene (default: the loading splash; Football_Match with --demo/--screenshot)", IsScene);
    window("--scene");
    parser.Text("--frame-log", "FILE", o.frameLog,
                "write when the first frame was shown and every frame's time to FILE (scripts/window-figures)",
                IsWritable);
    window("--frame-log");
    parser.Integer("--quit-after", "S", 0, 86400, o.quitAfter, "close the window S seconds after its first frame");
    window("--quit-after");
    parser.Text("--record", "FILE", o.record,
                "keep the replay of each match or level played to its end in FILE (default: the replays folder)",
                IsWritable);
    window("--record");
    parser.Text("--replay", "FILE", o.replay, "play the replay FILE in the window (Space pause, 2 double speed, Esc menu)");
    window("--replay");
    // From here on no option is marked window-only: the seed and preferences path also serve the
    // simulated match, and the rest only print text.
    parser.Unsigned64("--seed", "S", o.seed, "random seed (default 1)");
    parser.Text("--prefs", "PATH", o.prefsPath,
                "preferences file (default $KICKABOUT_PREFS or ~/.local/share/kickabout/prefs.sqlite3)");
    parser.Flag("--version", c.version, "print the version");
    parser.Flag("--help", c.help, "this text");
    parser.Flag("-h", c.help, "");
  }
};

}  // namespace

bool ParseGameCommand(const std::vector<std::string>& args, GameCommand& command, std::string& error) {
  // The parser writes into the command itself, so after a failure the command may be partly filled
  // and should not be used.
  GameParser p(command);
  if (!p.parser.Parse(args, error)) return false;
  // The checks ask Given rather than look at values, since a value equal to its default would not
  // show that the option was typed.
  if (p.parser.Given("--windowed") && p.parser.Given("--fullscreen")) {
    error = "options --windowed and --fullscreen contradict each other";
    return false;
  }
  if (p.parser.Given("--shot") && !p.parser.Given("--screenshot")) {
    error = "option --shot applies only with --screenshot";
    return false;
  }
  if (p.parser.Given("--shot") && (p.parser.Given("--frames") || p.parser.Given("--scene"))) {
    error = "option --shot sets up its own screen: it takes no --frames or --scene";
    return false;
  }
  if (p.parser.Given("--frames") && !p.parser.Given("--screenshot")) {
    error = "option --frames applies only with --screenshot";
    return false;
  }
  for (const char* name : {"--frame-log", "--quit-after"})
    if (p.parser.Given(name) && p.parser.Given("--screenshot")) {
      error = std::string("option ") + name + " applies to a window, not to --screenshot";
      return false;
    }
  // Refusing --screenshot here also rules out --shot and --frames, because the checks above let
  // those two through only together with it.
  if (p.parser.Given("--replay"))
    for (const char* name : {"--record", "--demo", "--screenshot", "--scene", "--seed"})
      if (p.parser.Given(name)) {
        error = std::string("option ") + name + " does not go with --replay: the replay holds what it plays";
        return false;
      }
  // The outer loop walks the given options, not the table, which keeps the order they were typed
  // in: --seed 3 --gles --demo yields --gles, --demo. Clearing first drops entries left from an
  // earlier call.
  command.windowOnly.clear();
  for (const std::string& name : p.parser.given())
    for (const std::string& w : p.windowOnly)
      if (name == w) command.windowOnly.push_back(name);
  return true;
}

std::string GameOptionsHelp() {
  // Nothing is parsed here; scratch only gives the options fields to bind to, and it outlives the
  // temporary parser.
  GameCommand scratch;
  return GameParser(scratch).parser.Help();
}

}  // namespace kb::apps
