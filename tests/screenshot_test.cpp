// The desktop build's screenshot: a real rendered frame of the match, checked
// for what a person would see: grass, the HUD, and both teams' kits, those of
// the sides the preferences file given with --prefs chooses, in an opaque PNG.
#include <gtest/gtest.h>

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

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

#include "content/match_scene.hpp"
#include "content/scenes.hpp"
#include "frontend/pref_keys.hpp"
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

RunResult RunCommand(const std::string& command) {
  RunResult r;
  FILE* p = popen((command + " 2>&1").c_str(), "r");
  if (!p) return r;
  char buf[512];
  while (std::fgets(buf, sizeof buf, p)) r.output += buf;
  const int status = pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

bool HaveCommand(const char* name) { return RunCommand(std::string("command -v ") + name + " >/dev/null").code == 0; }

// The average shirt colour (the top half of the kit texture, tinted by the
// material) of the first figure of a side, as the match dresses it on start.
Vec3 ShirtColour(Runtime& rt, const std::string& tag) {
  for (GameObject* o : rt.FindGameObjectsWithTag(tag)) {
    auto* fig = o->GetComponent<FigureRenderer>();
    if (!fig || !fig->kit) continue;
    const Vec4 tint = fig->kit->color;
    const Texture* t = fig->kit->mainTexture.get();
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
