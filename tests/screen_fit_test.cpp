// Layout on any screen: the UI's scale from the shorter side, the safe area,
// cameras that keep their width of view, and every screen of the game laid out
// inside windows from 800x600 to 1920x1080 and a phone held upright.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/match_scene.hpp"
#include "content/scenes.hpp"
#include "frontend/pref_keys.hpp"
#include "platform/driver.hpp"
#include "platform/find_by_name.hpp"
#include "platform/game_object.hpp"
#include "platform/render.hpp"
#include "platform/ui.hpp"

namespace kb {
namespace {

TEST(ScreenFit, TheShorterSideIsSevenHundredTwentyReferencePixels) {
  const struct {
    Vec2 screen;
    float scale;
  } rows[] = {{{1280, 720}, 1.0f}, {{1920, 1080}, 1.5f}, {{800, 600}, 600.0f / 720.0f}, {{1080, 1920}, 1.5f},
              {{720, 1280}, 1.0f}};
  for (const auto& row : rows) EXPECT_FLOAT_EQ(UiScale(row.screen), row.scale) << row.screen.x << "x" << row.screen.y;
}

TEST(ScreenFit, RootsLieInTheSafeAreaAndBackgroundsFillTheScreen) {
  HeadlessDriver d;
  Runtime& rt = d.runtime();
  rt.SetScreenSize({1080, 1920});
  rt.SetSafeAreaInsets({0, 90, 0, 60});  // a notch at the top, a gesture bar at the bottom
  Scene& s = rt.CreateScene("S");
  auto& top = s.CreateObject("top").AddComponent<UiRect>().Set({0, 0}, {1, 0}, {0, 0}, {0, 40});
  auto& bottom = s.CreateObject("bottom").AddComponent<UiRect>().Set({0, 1}, {1, 1}, {0, -40}, {0, 0});
  auto& back = s.CreateObject("back").AddComponent<UiRect>().Set({0, 0}, {1, 1}, {0, 0}, {0, 0});
  back.fillsScreen = true;
  const Vec2 screen = rt.screenSize();
  EXPECT_FLOAT_EQ(top.ScreenRect(screen).y, 90.0f);
  EXPECT_FLOAT_EQ(top.ScreenRect(screen).height, 60.0f) << "40 reference pixels at 1.5";
  EXPECT_FLOAT_EQ(bottom.ScreenRect(screen).y + bottom.ScreenRect(screen).height, 1920.0f - 60.0f);
  const Rect full = back.ScreenRect(screen);
  EXPECT_FLOAT_EQ(full.y, 0.0f);
  EXPECT_FLOAT_EQ(full.height, 1920.0f);
  rt.SetSafeAreaInsets({2000, 0, 0, 0});  // nonsense from a backend: clamped, never negative
  EXPECT_GE(top.ScreenRect(screen).width, 0.0f);
}

TEST(ScreenFit, ANarrowerScreenWidensTheViewUpAndDownNotToTheSides) {
  Camera cam;
  cam.fieldOfView = 30.0f;
  cam.referenceAspect = 16.0f / 9.0f;
  const auto halfTan = [](float degrees) { return std::tan(degrees * 3.14159265f / 360.0f); };
  const float wideHalfWidth = halfTan(30.0f) * 16.0f / 9.0f;  // the horizontal half-tangent at 16:9
  for (float aspect : {16.0f / 9.0f, 21.0f / 9.0f, 2.0f}) EXPECT_FLOAT_EQ(cam.VerticalFieldOfView(aspect), 30.0f);
  for (float aspect : {4.0f / 3.0f, 1.0f, 9.0f / 16.0f}) {
    SCOPED_TRACE(aspect);
    const float v = cam.VerticalFieldOfView(aspect);
    EXPECT_GT(v, 30.0f);
    EXPECT_NEAR(halfTan(v) * aspect, wideHalfWidth, 1e-4f) << "the same width of view";
  }
  cam.referenceAspect = 0.0f;
  EXPECT_FLOAT_EQ(cam.VerticalFieldOfView(9.0f / 16.0f), 30.0f) << "a camera that asks for a fixed view keeps it";
}

// ---------------------------------------------------------------- every screen

// A rough width for a line of text: DejaVu's capitals and bold run wider than
// its lower case. Generous, so it only fails for text that plainly overflows.
float TextWidth(const Text& t, const std::string& line, float pixelsPerReference) {
  float em = 0.0f;
  for (char c : line) em += c == ' ' ? 0.32f : (c >= 'A' && c <= 'Z') ? 0.72f : 0.56f;
  return em * (t.bold ? 1.05f : 1.0f) * t.fontSize * pixelsPerReference;
}

struct Layout {
  std::vector<std::string> problems;
  void Check(bool ok, const std::string& what) {
    if (!ok) problems.push_back(what);
  }
};

Layout CheckScreen(Runtime& rt, Vec2 screen) {
  Layout out;
  const float scale = UiScale(screen);
  const auto inside = [&](float x0, float x1, float y0, float y1) {
    constexpr float kSlack = 1.0f;
    return x0 >= -kSlack && y0 >= -kSlack && x1 <= screen.x + kSlack && y1 <= screen.y + kSlack;
  };
  std::vector<std::pair<std::string, Rect>> buttons;
  rt.ForEachComponent([&](Component& c) {
    GameObject& o = c.gameObject();
    if (!o.activeInHierarchy() || !dynamic_cast<UiRect*>(&c)) return;
    const Rect r = static_cast<UiRect&>(c).ScreenRect(screen);
    if (o.GetComponent<Button>() || o.GetComponent<Toggle>() || o.GetComponent<InputField>()) {
      out.Check(inside(r.x, r.x + r.width, r.y, r.y + r.height), o.name + " is off the screen");
      buttons.emplace_back(o.name, r);
    }
    if (const Text* t = o.GetComponent<Text>(); t && t->enabled() && !t->text.empty()) {
      // Readable on a phone as on a window: a line at least a fiftieth of the shorter side.
      out.Check(t->fontSize * scale >= std::min(screen.x, screen.y) / 50.0f, o.name + " is too small to read");
      float y = r.y + r.height / 2;
      std::size_t start = 0;
      while (start <= t->text.size()) {
        const std::size_t nl = t->text.find('\n', start);
        const std::string line = t->text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        const float w = TextWidth(*t, line, scale);
        float x0 = r.x;
        if (t->align == TextAlign::Center) x0 = r.x + (r.width - w) / 2;
        if (t->align == TextAlign::Right) x0 = r.x + r.width - w;
        out.Check(inside(x0, x0 + w, y, y), o.name + " \"" + line + "\" runs off the screen");
        if (nl == std::string::npos) break;
        start = nl + 1;
      }
    }
  });
  for (std::size_t i = 0; i < buttons.size(); ++i)
    for (std::size_t j = i + 1; j < buttons.size(); ++j) {
      const Rect& a = buttons[i].second;
      const Rect& b = buttons[j].second;
      const bool overlap =
          a.x < b.x + b.width - 1 && b.x < a.x + a.width - 1 && a.y < b.y + b.height - 1 && b.y < a.y + a.height - 1;
      out.Check(!overlap, buttons[i].first + " overlaps " + buttons[j].first);
    }
  return out;
}

TEST(ScreenFit, EveryScreenFitsFromSmallWindowsToAPhoneHeldUpright) {
  const Vec2 sizes[] = {{800, 600}, {1280, 720}, {1920, 1080}, {1080, 1920}};
  const struct {
    const char* scene;
    bool nameStored;
    bool landscapeOnly;  // the match is played with the phone on its side
  } screens[] = {
      {"Loading", true, false},    {"Menu", true, false},        {"MainMenu", false, false},
      {"MainMenu", true, false},   {"Help", true, false},        {"Quit", true, false},
      {"Quickplay", true, false},  {"tounament_1", true, false}, {"tounament_2", true, false},
      {"setting", true, false},    {"Football_Match", true, true},
  };
  for (const Vec2 size : sizes) {
    for (const auto& screen : screens) {
      if (screen.landscapeOnly && size.y > size.x) continue;
      SCOPED_TRACE(std::string(screen.scene) + (screen.nameStored ? "" : " (name panel)") + " at " +
                   std::to_string(static_cast<int>(size.x)) + "x" + std::to_string(static_cast<int>(size.y)));
      HeadlessDriver d;
      Runtime& rt = d.runtime();
      rt.SetScreenSize(size);
      if (screen.nameStored) rt.prefs().SetString(prefkeys::kName, "Ann");
      content::InstallGame(rt);
      ASSERT_TRUE(rt.LoadSceneNow(screen.scene));
      d.Step(2);
      const Layout layout = CheckScreen(rt, size);
      for (const std::string& p : layout.problems) ADD_FAILURE() << p;
      if (!screen.landscapeOnly) continue;
      // The match's panels, each shown over the frozen match in turn.
      for (const char* panel : {content::kPausePanelName, content::kHalfTimePanelName, content::kFullTimePanelName}) {
        SCOPED_TRACE(panel);
        GameObject* shown = nullptr;
        for (const auto& o : rt.activeScene()->objects())
          if (o->name == panel) shown = o.get();
        ASSERT_NE(shown, nullptr);
        shown->SetActive(true);
        d.Step();
        for (const std::string& p : CheckScreen(rt, size).problems) ADD_FAILURE() << p;
        shown->SetActive(false);
      }
    }
  }
}


// The challenges' screens, one panel at a time: the shell menu and its splash
// on every screen, the level panels on landscape ones (levels are played with
// the phone on its side, as the match is).
TEST(ScreenFit, EveryChallengePanelFits) {
  const Vec2 sizes[] = {{800, 600}, {1280, 720}, {1920, 1080}, {1080, 1920}};
  const struct {
    const char* scene;
    std::vector<const char*> panels;
    bool landscapeOnly;
  } screens[] = {
      {"Splash", {}, false},
      {"MenuManger",
       {"PrivacyPanel", "MainMenuPanel", "CharacterPanel", "ModePanel", "LevelSelectPanel", "ShopPanel",
        "ShellSettingsPanel", "ExitPanel", "NoMoneyPanel"},
       false},
      {"11",
       {"PrePlayPanel", "Hud", "PausePanel", "SettingsPanel", "CompletePanel", "GiftBoxPanel", "GiftOpenedPanel",
        "KeyRewardPanel", "FailPanel", "RateUsPanel", "ContinuePanel"},
       true},
  };
  for (const Vec2 size : sizes) {
    for (const auto& screen : screens) {
      if (screen.landscapeOnly && size.y > size.x) continue;
      HeadlessDriver d;
      Runtime& rt = d.runtime();
      rt.SetScreenSize(size);
      rt.prefs().SetString(prefkeys::kName, "Ann");
      content::InstallGame(rt);
      ASSERT_TRUE(rt.LoadSceneNow(screen.scene));
      d.Step(2);
      std::vector<GameObject*> panels;
      for (const char* name : screen.panels) {
        GameObject* panel = FindObjectByName(rt, name, HiddenObjects::Include);
        ASSERT_NE(panel, nullptr) << name;
        panels.push_back(panel);
      }
      for (std::size_t shown = 0; shown < std::max<std::size_t>(panels.size(), 1); ++shown) {
        for (std::size_t i = 0; i < panels.size(); ++i) panels[i]->SetActive(i == shown);
        SCOPED_TRACE(std::string(screen.scene) + (panels.empty() ? "" : std::string(" ") + screen.panels[shown]) +
                     " at " + std::to_string(static_cast<int>(size.x)) + "x" +
                     std::to_string(static_cast<int>(size.y)));
        const Layout layout = CheckScreen(rt, size);
        for (const std::string& p : layout.problems) ADD_FAILURE() << p;
      }
    }
  }
}

}  // namespace
}  // namespace kb
