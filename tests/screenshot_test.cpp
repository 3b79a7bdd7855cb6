// The desktop build's screenshot: a real rendered frame of the match, checked
// for what a person would see: grass, the HUD, and both teams' kits, those of
// the sides the preferences file given with --prefs chooses, in an opaque PNG.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

#include "content/match_scene.hpp"
#include "content/match_tuning.hpp"
#if KICKABOUT_HAVE_DESKTOP
#include "desktop/png_writer.hpp"
#include "window_match.hpp"
#endif
#include "content/scenes.hpp"
#include "sim/screen_shots.hpp"
#include "game_base/pref_keys.hpp"
#include "platform/driver.hpp"
#include "platform/log.hpp"
#include "platform/preferences.hpp"
#include "platform/render.hpp"

namespace kb {
namespace {

struct RunResult {
  int code = -1;
  std::string output;
};

// Reads a started command's output to its end and takes its exit code.
RunResult FinishCommand(FILE* p) {
  RunResult r;
  if (!p) return r;
  char buf[512];
  while (std::fgets(buf, sizeof buf, p)) r.output += buf;
  const int status = pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

RunResult RunCommand(const std::string& command) { return FinishCommand(popen((command + " 2>&1").c_str(), "r")); }

bool HaveCommand(const char* name) { return RunCommand(std::string("command -v ") + name + " >/dev/null").code == 0; }

// The average shirt colour (the top half of the kit texture, tinted by the
// material) a figure wears.
Vec3 ShirtColour(const FigureDress& fig) {
  const Vec4 tint = fig.kit->color;
  const Texture* t = fig.kit->mainTexture.get();
  if (!t || t->pixels.empty()) return Vec3(tint) * 255.0f;
  Vec3 sum(0.0f);
  int n = 0;
  for (int y = t->height / 8; y < t->height / 2; ++y)
    for (int x = 0; x < t->width; ++x) {
      const std::uint32_t p = t->pixels[static_cast<std::size_t>(y * t->width + x)];
      sum += Vec3(static_cast<float>(p & 0xFF), static_cast<float>((p >> 8) & 0xFF), static_cast<float>((p >> 16) & 0xFF));
      ++n;
    }
  return sum / static_cast<float>(n) * Vec3(tint);
}

// The shirt colour of the first figure of a side, as the match dresses it on start.
Vec3 ShirtColour(Runtime& rt, const std::string& tag) {
  for (GameObject* o : rt.FindGameObjectsWithTag(tag)) {
    auto* fig = o->GetComponent<FigureRenderer>();
    if (fig && fig->kit) return ShirtColour(*fig);
  }
  return Vec3(-1000.0f);
}

// A pixel shows `kit` under some light: a multiple of it within a small distance.
bool Matches(Vec3 px, Vec3 kit) {
  const float kk = glm::dot(kit, kit);
  if (kk <= 0.0f) return false;
  const float f = std::clamp(glm::dot(px, kit) / kk, 0.4f, 1.25f);
  return glm::length(px - kit * f) < 14.0f;
}

TEST(Screenshot, RenderedMatchShowsPitchHudAndBothKits) {
#if !KICKABOUT_HAVE_DESKTOP
  GTEST_SKIP() << "a headless-only build (configured with KICKABOUT_DESKTOP=OFF) draws nothing";
#endif
  // The test target depends on the program, so a missing one is a broken build.
  const std::string binary = KICKABOUT_BINARY;
  ASSERT_TRUE(std::filesystem::exists(binary)) << "no kickabout binary at " << binary;
  const RunResult help = RunCommand("'" + binary + "' --help");
  ASSERT_NE(help.output.find("--screenshot"), std::string::npos)
      << "the desktop build's kickabout offers no --screenshot:\n" << help.output;
  std::string prefix;
  if (HaveCommand("xvfb-run")) prefix = "xvfb-run -a -s '-screen 0 1280x720x24' ";
  else
    ASSERT_TRUE(std::getenv("DISPLAY") && *std::getenv("DISPLAY"))
        << "no display and no xvfb-run (scripts/install-deps installs it): cannot open a window for the screenshot";

  const auto png = std::filesystem::temp_directory_path() / ("kickabout_shot_" + std::to_string(::getpid()) + ".png");
  const auto prefsFile =
      std::filesystem::temp_directory_path() / ("kickabout_shot_" + std::to_string(::getpid()) + ".sqlite3");
  std::filesystem::remove(png);
  std::filesystem::remove(prefsFile);
  // Sides other than the first-run pair: the picture shows them only if the
  // screenshot run reads this file.
  constexpr int kHome = 4, kAway = 10;
  {
    auto prefs = OpenPreferencesFile(prefsFile, std::make_shared<CapturingLog>());
    prefs->SetInt(prefkeys::kFirstTime, 1);
    prefs->SetInt(prefkeys::kFlagPlayerNo, kHome);
    prefs->SetInt(prefkeys::kFlagOplayerNo, kAway);
  }
  // The GL driver and D-Bus keep a few allocations until the process exits;
  // a sanitizer build would report them as leaks, so leak checking is off for
  // this child (every other test still checks our own code for leaks).
  const RunResult shot = RunCommand("SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 " + prefix + "'" + binary +
                                    "' --screenshot '" + png.string() + "' --prefs '" + prefsFile.string() +
                                    "' --frames 120 --seed 1");
  std::filesystem::remove(prefsFile);
  ASSERT_EQ(shot.code, 0) << shot.output;
  ASSERT_TRUE(std::filesystem::exists(png)) << shot.output;

  int w = 0, h = 0, n = 0;
  std::unique_ptr<unsigned char, void (*)(void*)> img(stbi_load(png.string().c_str(), &w, &h, &n, 4), stbi_image_free);
  std::filesystem::remove(png);
  ASSERT_TRUE(img) << "the PNG does not decode";
  ASSERT_EQ(w, 1280);
  ASSERT_EQ(h, 720);

  // The kits the match puts on each side, from the same content headless.
  HeadlessDriver driver(1);
  Runtime& rt = driver.runtime();
  rt.prefs().SetInt(prefkeys::kFirstTime, 1);
  rt.prefs().SetInt(prefkeys::kFlagPlayerNo, kHome);
  rt.prefs().SetInt(prefkeys::kFlagOplayerNo, kAway);
  content::InstallGame(rt);
  ASSERT_TRUE(rt.LoadSceneNow(content::kMatchSceneName));
  driver.Step(2);
  const Vec3 home = ShirtColour(rt, "PlayerTeam1");
  const Vec3 away = ShirtColour(rt, "OponentTeam");
  ASSERT_GT(glm::length(home - away), 40.0f) << "the two sides wear look-alike shirts";

  long green = 0, hudBright = 0, homePx = 0, awayPx = 0, seeThrough = 0;
  const int hudRows = h / 7;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const unsigned char* p = img.get() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4;
      const Vec3 c(p[0], p[1], p[2]);
      if (p[3] != 255) ++seeThrough;
      if (c.g > 60 && c.g > c.r * 1.2f && c.g > c.b * 1.2f) ++green;
      if (y < hudRows && c.r > 225 && c.g > 225 && c.b > 225) ++hudBright;
      if (Matches(c, home)) ++homePx;
      if (Matches(c, away)) ++awayPx;
    }
  const double total = static_cast<double>(w) * h;
  EXPECT_EQ(seeThrough, 0) << "the PNG is not opaque";
  EXPECT_GT(green / total, 0.5) << "the pitch should fill most of the picture";
  EXPECT_GT(hudBright, 150) << "no bright HUD text in the top band";
  EXPECT_GT(homePx, 80) << "few pixels of the home shirt colour " << home.r << "," << home.g << "," << home.b;
  EXPECT_GT(awayPx, 80) << "few pixels of the away shirt colour " << away.r << "," << away.g << "," << away.b;
}

}  // namespace
}  // namespace kb

namespace kb {
namespace {

// Runs the binary's screenshot of a scene under xvfb (or the display there is)
// at a window size, with a preferences file; the decoded RGBA picture.
struct Picture {
  int w = 0, h = 0;
  std::vector<unsigned char> rgba;
  const unsigned char* At(int x, int y) const {
    return rgba.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4;
  }
};

Picture Screenshot(const std::string& scene, const std::string& size, int home, int away,
                   const std::string& extra = "") {
  Picture pic;
  const std::string binary = KICKABOUT_BINARY;
  EXPECT_TRUE(std::filesystem::exists(binary)) << "no kickabout binary at " << binary;
  std::string prefix;
  if (HaveCommand("xvfb-run")) prefix = "xvfb-run -a -s '-screen 0 1280x720x24' ";
  else EXPECT_TRUE(std::getenv("DISPLAY") && *std::getenv("DISPLAY")) << "no display and no xvfb-run";
  const std::string stem = "kickabout_" + scene + "_" + std::to_string(::getpid());
  const auto png = std::filesystem::temp_directory_path() / (stem + ".png");
  const auto prefsFile = std::filesystem::temp_directory_path() / (stem + ".sqlite3");
  std::filesystem::remove(png);
  std::filesystem::remove(prefsFile);
  {
    auto prefs = OpenPreferencesFile(prefsFile, std::make_shared<CapturingLog>());
    prefs->SetInt(prefkeys::kFirstTime, 1);
    prefs->SetInt(prefkeys::kFlagPlayerNo, home);
    prefs->SetInt(prefkeys::kFlagOplayerNo, away);
  }
  const RunResult shot = RunCommand("SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 " + prefix + "'" + binary +
                                    "' --screenshot '" + png.string() + "' --prefs '" + prefsFile.string() +
                                    "' --scene " + scene + " --size " + size + " --frames 30 --seed 1" + extra);
  std::filesystem::remove(prefsFile);
  EXPECT_EQ(shot.code, 0) << shot.output;
  int n = 0;
  unsigned char* data = stbi_load(png.string().c_str(), &pic.w, &pic.h, &n, 4);
  std::filesystem::remove(png);
  EXPECT_NE(data, nullptr) << "no picture: " << shot.output;
  if (data) {
    pic.rgba.assign(data, data + static_cast<std::size_t>(pic.w) * static_cast<std::size_t>(pic.h) * 4);
    stbi_image_free(data);
  }
  return pic;
}

// With no font on the system the game says which package gives one and
// draws nothing, rather than a match with every label missing.
TEST(Screenshot, WithoutAFontTheGameSaysSoAndStops) {
#if !KICKABOUT_HAVE_DESKTOP
  GTEST_SKIP() << "a headless-only build (configured with KICKABOUT_DESKTOP=OFF) draws nothing";
#endif
  const std::string binary = KICKABOUT_BINARY;
  ASSERT_TRUE(std::filesystem::exists(binary)) << "no kickabout binary at " << binary;
  std::string prefix;
  if (HaveCommand("xvfb-run")) prefix = "xvfb-run -a -s '-screen 0 1280x720x24' ";
  else ASSERT_TRUE(std::getenv("DISPLAY") && *std::getenv("DISPLAY")) << "no display and no xvfb-run";
  const auto dir = std::filesystem::temp_directory_path() / ("kickabout_nofont_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const auto config = dir / "fonts.conf";
  const auto png = dir / "shot.png";
  {
    // A fontconfig set-up that knows no font folder.
    FILE* f = std::fopen(config.string().c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fprintf(f, "<?xml version=\"1.0\"?>\n<fontconfig><cachedir>%s</cachedir></fontconfig>\n",
                 (dir / "cache").string().c_str());
    std::fclose(f);
  }
  const RunResult shot = RunCommand("FONTCONFIG_FILE='" + config.string() +
                                    "' SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 " + prefix + "'" + binary +
                                    "' --screenshot '" + png.string() + "' --frames 2");
  const bool wrote = std::filesystem::exists(png);
  std::filesystem::remove_all(dir);
  EXPECT_NE(shot.code, 0) << shot.output;
  EXPECT_NE(shot.output.find("no font found"), std::string::npos) << shot.output;
  EXPECT_NE(shot.output.find("fonts-dejavu-core"), std::string::npos) << shot.output;
  EXPECT_FALSE(wrote) << "a picture was written without any text";
}

// On a phone held upright the team choice still shows both footballers: each
// side's shirt, in its half of the picture, below the flags.
TEST(Screenshot, PortraitTeamChoiceKeepsBothModelsInTheFrame) {
#if !KICKABOUT_HAVE_DESKTOP
  GTEST_SKIP() << "a headless-only build (configured with KICKABOUT_DESKTOP=OFF) draws nothing";
#endif
  constexpr int kHome = 4, kAway = 10;
  HeadlessDriver driver(1);
  Runtime& rt = driver.runtime();
  rt.prefs().SetInt(prefkeys::kFirstTime, 1);
  rt.prefs().SetInt(prefkeys::kFlagPlayerNo, kHome);
  rt.prefs().SetInt(prefkeys::kFlagOplayerNo, kAway);
  content::InstallGame(rt);
  ASSERT_TRUE(rt.LoadSceneNow("Quickplay"));
  driver.Step(2);
  Vec3 shirts[2] = {Vec3(-1000.0f), Vec3(-1000.0f)};
  for (FigureRenderer* fig : rt.FindObjectsOfType<FigureRenderer>()) {
    if (!fig->kit) continue;
    if (fig->gameObject().name == "ch_player") shirts[0] = ShirtColour(*fig);
    if (fig->gameObject().name == "ch_oplayer") shirts[1] = ShirtColour(*fig);
  }
  ASSERT_GT(glm::length(shirts[0] - shirts[1]), 40.0f) << "pick two sides whose shirts differ";

  const Picture pic = Screenshot("Quickplay", "1080x1920", kHome, kAway);
  ASSERT_EQ(pic.w, 1080);
  ASSERT_EQ(pic.h, 1920);
  long found[2][2] = {};  // [side][half of the picture]
  for (int y = pic.h * 3 / 10; y < pic.h * 9 / 10; ++y)
    for (int x = 0; x < pic.w; ++x) {
      const unsigned char* p = pic.At(x, y);
      const Vec3 c(p[0], p[1], p[2]);
      for (int side = 0; side < 2; ++side)
        if (Matches(c, shirts[side])) ++found[side][x < pic.w / 2 ? 0 : 1];
    }
  EXPECT_GT(found[0][0], 150) << "the player's model is not in the left half";
  EXPECT_GT(found[1][1], 150) << "the opponent's model is not in the right half";
  EXPECT_LT(found[0][1], found[0][0] / 4) << "the player's shirt shows up on the wrong side";
  EXPECT_LT(found[1][0], found[1][1] / 4) << "the opponent's shirt shows up on the wrong side";
}

#if KICKABOUT_HAVE_DESKTOP
// The footballer shop as drawn: each footballer a player can pick stands on
// his card, and the chosen one in the preview, in his own skin and his kit's
// shirt or boots (the renderer's 3D figure, not a blank box).
TEST(Screenshot, TheShopsFootballersStandInTheirCardsInTheirOwnColours) {
  HeadlessDriver driver(1);
  Runtime& rt = driver.runtime();
  const Vec2 size{1280.0f, 720.0f};
  rt.SetScreenSize(size);
  content::InstallGame(rt);
  ASSERT_TRUE(sim::SetUpShot(rt, "shop", 1));
  struct Shown {
    std::string where;
    Rect rect;
    Vec3 skin, shirt, boots;
  };
  std::vector<Shown> shown;
  for (UiFigure* f : rt.FindObjectsOfType<UiFigure>()) {
    GameObject& box = f->transform().parent()->gameObject();
    bool locked = false;  // a bought card's lock is hidden
    for (Transform* child : box.transform().children())
      locked = locked || (child->gameObject().name.rfind("Lock", 0) == 0 && child->gameObject().activeSelf());
    if (!locked)
      shown.push_back({box.name, f->GetComponent<UiRect>()->ScreenRect(size), Vec3(f->skin) * 255.0f, ShirtColour(*f),
                       Vec3(f->boots) * 255.0f});
  }
  ASSERT_EQ(shown.size(), 3u) << "the free footballer's card, the bought one's and his preview";

  const std::string binary = KICKABOUT_BINARY;
  std::string prefix;
  if (HaveCommand("xvfb-run")) prefix = "xvfb-run -a -s '-screen 0 1280x720x24' ";
  else ASSERT_TRUE(std::getenv("DISPLAY") && *std::getenv("DISPLAY")) << "no display and no xvfb-run";
  const auto png = std::filesystem::temp_directory_path() / ("kickabout_shop_" + std::to_string(::getpid()) + ".png");
  const RunResult run = RunCommand("SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 " + prefix + "'" + binary +
                                   "' --screenshot '" + png.string() + "' --shot shop --size 1280x720");
  ASSERT_EQ(run.code, 0) << run.output;
  int w = 0, h = 0, n = 0;
  unsigned char* data = stbi_load(png.string().c_str(), &w, &h, &n, 4);
  std::filesystem::remove(png);
  ASSERT_NE(data, nullptr) << run.output;
  std::unique_ptr<unsigned char, void (*)(void*)> img(data, stbi_image_free);
  ASSERT_EQ(w, 1280);
  for (const Shown& s : shown) {
    SCOPED_TRACE(s.where);
    long skin = 0, shirt = 0, boots = 0;
    for (int y = static_cast<int>(s.rect.y); y < static_cast<int>(s.rect.y + s.rect.height); ++y)
      for (int x = static_cast<int>(s.rect.x); x < static_cast<int>(s.rect.x + s.rect.width); ++x) {
        const unsigned char* p = img.get() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4;
        const Vec3 c(p[0], p[1], p[2]);
        skin += Matches(c, s.skin);
        shirt += Matches(c, s.shirt);
        boots += Matches(c, s.boots);
      }
    EXPECT_GT(skin, 15) << "no face or arms in the footballer's skin";
    EXPECT_GT(std::max(shirt, boots), 10) << "neither his shirt nor his boots (shirt " << shirt << ", boots " << boots
                                          << ")";
  }
}

// The picture writer on a disk that fills up (a child that cannot grow files):
// it reports the failure and why, leaves no partial file, and the previous
// picture at the path stays whole. With room, the file decodes to the pixels.
TEST(PngWriter, AFullDiskIsReportedAndLeavesThePreviousPictureWhole) {
  const auto dir = std::filesystem::temp_directory_path() / ("kb_png_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "shot.png").string();
  const int w = 64, h = 48;
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * h * 4);
  for (std::size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<std::uint8_t>((i * 2654435761u) >> 13);
  ASSERT_TRUE(desktop::WritePng(path, w, h, rgba));
  const auto before = std::filesystem::file_size(path);

  std::vector<std::uint8_t> other(rgba.size(), 200);
  EXPECT_EXIT(
      {
        ::signal(SIGXFSZ, SIG_IGN);
        rlimit tiny{};
        ::getrlimit(RLIMIT_FSIZE, &tiny);
        tiny.rlim_cur = 100;
        ::setrlimit(RLIMIT_FSIZE, &tiny);
        std::string why;
        const bool ok = desktop::WritePng(path, w, h, other, &why);
        std::fprintf(stderr, "why: %s\n", why.c_str());
        std::_Exit(ok ? 1 : 0);
      },
      testing::ExitedWithCode(0), "why: File too large");
  EXPECT_EQ(std::filesystem::file_size(path), before);
  int n = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir)) ++n;
  EXPECT_EQ(n, 1) << "a partial file was left behind";

  int rw = 0, rh = 0, channels = 0;
  stbi_uc* pixels = stbi_load(path.c_str(), &rw, &rh, &channels, 3);
  ASSERT_NE(pixels, nullptr);
  EXPECT_EQ(rw, w);
  EXPECT_EQ(rh, h);
  EXPECT_EQ(pixels[3 * 5 + 1], rgba[4 * 5 + 1]);
  stbi_image_free(pixels);
  std::filesystem::remove_all(dir);
}
#endif

// The F3 overlay in a picture of the match: its card top left holds the
// frame's times and a line each for the phase, the ball and every pair of
// players, in the overlay's pale yellow; without it the same corner has none
// of that colour.
TEST(Screenshot, DebugOverlayShowsTheMatchStateTopLeft) {
#if !KICKABOUT_HAVE_DESKTOP
  GTEST_SKIP() << "a headless-only build (configured with KICKABOUT_DESKTOP=OFF) draws nothing";
#endif
  // The overlay's text colour (1, 1, 0.6): neither the HUD's white nor a
  // yellow shirt or the selection ring, whose blue is far lower.
  auto overlayText = [](const unsigned char* p) {
    return p[0] > 200 && p[1] > 200 && p[2] > 100 && p[2] < 200 && p[0] - p[2] > 50;
  };
  // Text rows of that colour in the top-left corner, and their pixels.
  auto measure = [&](const Picture& pic, long& pixels) {
    int rows = 0;
    bool inRow = false;
    pixels = 0;
    for (int y = 0; y < pic.h / 2; ++y) {
      long here = 0;
      for (int x = 0; x < pic.w / 2; ++x) here += overlayText(pic.At(x, y)) ? 1 : 0;
      pixels += here;
      if (here > 0 && !inRow) ++rows;
      inRow = here > 0;
    }
    return rows;
  };
  const Picture plain = Screenshot(content::kMatchSceneName, "1280x720", 0, 2);
  const Picture overlay = Screenshot(content::kMatchSceneName, "1280x720", 0, 2, " --debug-overlay");
  ASSERT_EQ(overlay.w, 1280);
  ASSERT_EQ(plain.w, 1280);
  long plainPixels = 0, overlayPixels = 0;
  measure(plain, plainPixels);
  const int rows = measure(overlay, overlayPixels);
  EXPECT_LT(plainPixels * 10, overlayPixels) << "the corner has much of the overlay's colour without the overlay";
  EXPECT_GT(overlayPixels, 1000) << "no overlay text top left";
  // Two lines of times, the phase and the ball, and eleven pairs of players.
  EXPECT_GE(rows, 15) << "the overlay shows fewer lines than the match has to say";
}

// A picture taken while the match waits after a goal shows the goal again:
// the "REPLAY" banner at the top (amber letters on its dark card; at 640x360
// just right of the middle, clear of the scoreboard) over a view from the
// replay's own camera, not the match camera's, and the mini-map shows the
// replay's players. The same frame with "GoalReplays" 1 in the store is the
// match camera's view, with no banner.
TEST(Screenshot, TheWaitAfterAGoalShowsTheGoalAgainUnderTheReplayBanner) {
#if !KICKABOUT_HAVE_DESKTOP
  GTEST_SKIP() << "a headless-only build (configured with KICKABOUT_DESKTOP=OFF) draws nothing";
#else
  // The frame of an early goal in the match a screenshot run plays; the
  // picture is taken two and a half seconds later, a second and a quarter
  // into the replay's half-speed seconds.
  const testing_support::QuickGoal goal = testing_support::FindQuickGoal(42, 60 * 25);
  ASSERT_NE(goal.seed, 0u) << "no window match from seed 42 scores within 25 seconds of play";
  const long long frames = goal.frame + 150;
  const std::string binary = KICKABOUT_BINARY;
  ASSERT_TRUE(std::filesystem::exists(binary)) << "no kickabout binary at " << binary;
  std::string prefix;
  if (HaveCommand("xvfb-run")) prefix = "xvfb-run -a -s '-screen 0 1280x720x24' ";
  else ASSERT_TRUE(std::getenv("DISPLAY") && *std::getenv("DISPLAY")) << "no display and no xvfb-run";
  const std::string stem =
      (std::filesystem::temp_directory_path() / ("kickabout_goal_" + std::to_string(::getpid()))).string();
  const std::string offPrefs = stem + "_off.sqlite3";
  std::filesystem::remove(offPrefs);
  OpenPreferencesFile(offPrefs, std::make_shared<CapturingLog>())->SetInt(prefkeys::kGoalReplays, 1);
  // Both runs at once: each draws every frame up to the goal and beyond.
  auto start = [&](const std::string& png, const std::string& extra) {
    std::filesystem::remove(png);
    const std::string command = "SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 " + prefix + "'" + binary +
                                "' --screenshot '" + png + "' --size 640x360 --frames " + std::to_string(frames) +
                                " --seed " + std::to_string(goal.seed) + extra + " 2>&1";
    return popen(command.c_str(), "r");
  };
  FILE* replayRun = start(stem + "_on.png", "");
  FILE* liveRun = start(stem + "_off.png", " --prefs '" + offPrefs + "'");
  const RunResult replayShot = FinishCommand(replayRun), liveShot = FinishCommand(liveRun);
  std::filesystem::remove(offPrefs);
  ASSERT_EQ(replayShot.code, 0) << replayShot.output;
  ASSERT_EQ(liveShot.code, 0) << liveShot.output;
  auto load = [](const std::string& png) {
    Picture pic;
    int n = 0;
    unsigned char* data = stbi_load(png.c_str(), &pic.w, &pic.h, &n, 4);
    std::filesystem::remove(png);
    if (data) {
      pic.rgba.assign(data, data + static_cast<std::size_t>(pic.w) * static_cast<std::size_t>(pic.h) * 4);
      stbi_image_free(data);
    }
    return pic;
  };
  const Picture replay = load(stem + "_on.png"), live = load(stem + "_off.png");
  ASSERT_EQ(replay.w, 640) << replayShot.output;
  ASSERT_EQ(replay.h, 360);
  ASSERT_EQ(live.w, 640) << liveShot.output;
  ASSERT_EQ(live.h, 360);

  // The banner's middle: its letters' amber, and its card, which lets at most
  // 35 % of what is behind it through (a sum of at most 268), around them.
  auto banner = [](const Picture& pic, long& amber) {
    long card = 0, all = 0;
    amber = 0;
    for (int y = 16; y < 42; ++y)
      for (int x = pic.w / 2 - 40; x < pic.w / 2 + 40; ++x, ++all) {
        const unsigned char* p = pic.At(x, y);
        const bool isAmber = p[0] > 200 && p[1] > 160 && p[1] < 240 && p[2] < 120;
        amber += isAmber ? 1 : 0;
        card += isAmber || p[0] + p[1] + p[2] < 280 ? 1 : 0;
      }
    return static_cast<double>(card) / static_cast<double>(all);
  };
  long replayAmber = 0, liveAmber = 0;
  EXPECT_GT(banner(replay, replayAmber), 0.85) << "no dark banner card top centre during the goal's wait";
  EXPECT_GT(replayAmber, 150) << "no REPLAY letters on the banner";
  banner(live, liveAmber);
  EXPECT_LT(liveAmber, 20) << "a banner with goal replays off";
  // Below the banner the two views differ over much of the picture: another
  // camera, the players where they were before the goal.
  long differ = 0, green = 0, all = 0;
  for (int y = replay.h / 6; y < replay.h; ++y)
    for (int x = 0; x < replay.w; ++x, ++all) {
      const unsigned char* a = replay.At(x, y);
      const unsigned char* b = live.At(x, y);
      differ += std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 60 ? 1 : 0;
      green += a[1] > 60 && a[1] > a[0] * 1.2f && a[1] > a[2] * 1.2f ? 1 : 0;
    }
  EXPECT_GT(static_cast<double>(differ) / static_cast<double>(all), 0.3) << "the replay looks like the live view";
  EXPECT_GT(static_cast<double>(green) / static_cast<double>(all), 0.3) << "the replay's view shows little pitch";
  // The mini-map shows the players where the replay has them, not where they
  // walk back to for the kick-off: its dots differ from the live run's.
  const Vec4 map = content::tuning::kMiniMapViewport;  // y up
  // A pixel inside its edges, which the window rounds to whole pixels.
  const int mapX = static_cast<int>(map.x * 640.0f) + 1, mapY = static_cast<int>((1.0f - map.y - map.w) * 360.0f) + 2;
  long mapDiffer = 0;
  for (int y = mapY; y < mapY + static_cast<int>(map.w * 360.0f) - 3; ++y)
    for (int x = mapX; x < mapX + static_cast<int>(map.z * 640.0f) - 2; ++x) {
      const unsigned char* a = replay.At(x, y);
      const unsigned char* b = live.At(x, y);
      mapDiffer += std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 60 ? 1 : 0;
    }
  EXPECT_GT(mapDiffer, 150) << "the mini-map shows the live match during the replay";
#endif
}

}  // namespace
}  // namespace kb
