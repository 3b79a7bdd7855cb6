// Layout on any screen: the UI's scale from the shorter side, the safe area,
// cameras that keep their width of view, and every screen of the game laid out
// inside windows from 800x600 to 1920x1080 and a phone held upright.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/levels.hpp"
#include "content/match_scene.hpp"
#include "content/scenes.hpp"
#include "game_base/pref_keys.hpp"
#include "platform/driver.hpp"
#include "platform/find_by_name.hpp"
#include "platform/game_object.hpp"
#include "platform/render.hpp"
#include "platform/text_metrics.hpp"
#include "platform/ui.hpp"
#include "shell/Splash_Tarvo.hpp"
#include "sim/screen_shots.hpp"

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

// What a player sees of one screen, measured as the window draws it: the
// elements that are drawn (covered panels left out), each text's ink box from
// the UI's font metrics, and the buttons.
struct Seen {
  std::string name;
  Rect box;
  const GameObject* object = nullptr;
};

bool Overlap(const Rect& a, const Rect& b) {
  constexpr float kTouch = 1.0f;  // boxes that only touch do not overlap
  return a.x < b.x + b.width - kTouch && b.x < a.x + a.width - kTouch && a.y < b.y + b.height - kTouch &&
         b.y < a.y + a.height - kTouch;
}

bool Within(const GameObject& o, const GameObject& ancestor) {
  for (const Transform* t = &o.transform(); t; t = t->parent())
    if (&t->gameObject() == &ancestor) return true;
  return false;
}

// The nearest button an element lies in (its own label's button).
const GameObject* ButtonOf(const GameObject& o) {
  for (const Transform* t = &o.transform(); t; t = t->parent())
    if (t->gameObject().GetComponent<Button>() || t->gameObject().GetComponent<Toggle>()) return &t->gameObject();
  return nullptr;
}

bool HasLabel(const GameObject& button) {
  if (const Text* t = button.GetComponent<Text>(); t && t->enabled() && !t->text.empty()) return true;
  if (const Image* img = button.GetComponent<Image>(); img && img->sprite) return true;  // drawn art (a star)
  for (const Transform* c : button.transform().children())
    if (c->gameObject().activeSelf() && HasLabel(c->gameObject())) return true;
  return false;
}

struct Layout {
  std::vector<std::string> problems;
  void Check(bool ok, const std::string& what) {
    if (!ok) problems.push_back(what);
  }
};

// Reference pixels a panel keeps between its rows and its sides, and the most
// it leaves under its last row (PanelRows keeps 28).
constexpr float kPanelMargin = 16.0f;
constexpr float kPanelBand = 64.0f;

// Faults a player would point at: text over text or over another button,
// buttons over buttons, text wider or taller than its box, anything off the
// screen, a button with no label, text too small to read.
Layout CheckScreen(Runtime& rt, Vec2 screen) {
  Layout out;
  const float scale = UiScale(screen);
  const Rect whole{0, 0, screen.x, screen.y};
  const auto inside = [&](const Rect& r) {
    constexpr float kSlack = 1.0f;
    return r.x >= whole.x - kSlack && r.y >= whole.y - kSlack && r.x + r.width <= whole.width + kSlack &&
           r.y + r.height <= whole.height + kSlack;
  };
  std::vector<Seen> texts, buttons;
  const GameObject* top = nullptr;
  std::vector<GameObject*> drawn;
  ForEachUiInDrawOrder(rt, [&](GameObject& o, bool isTopPanel) {
    if (isTopPanel) top = &o;
    drawn.push_back(&o);
  });
  bool afterTop = false;
  for (GameObject* o : drawn) {
    if (o == top) afterTop = true;
    // Under the top panel the screen is dimmed: only the panel and what is
    // drawn over it count.
    if (top && !afterTop) continue;
    const Rect r = o->GetComponent<UiRect>()->ScreenRect(screen);
    if (o->GetComponent<Button>() || o->GetComponent<Toggle>() || o->GetComponent<InputField>()) {
      out.Check(inside(r), o->name + " is off the screen");
      if (o->GetComponent<Button>()) out.Check(HasLabel(*o), o->name + " is a button without a label");
      buttons.push_back({o->name, r, o});
    }
    const Text* t = o->GetComponent<Text>();
    if (!t || !t->enabled() || t->text.empty() || t->color.a <= 0.0f) continue;
    const float size = t->fontSize * scale;
    // Readable on a phone as on a window: a line at least a fiftieth of the shorter side.
    out.Check(size >= std::min(screen.x, screen.y) / 50.0f, o->name + " is too small to read");
    const TextSize ink = MeasureText(t->text, size, t->bold);
    const std::string quoted = o->name + " \"" + t->text + "\"";
    out.Check(ink.width <= r.width + 1.0f && ink.height <= r.height + 1.0f,
              quoted + " is clipped by its box (" + std::to_string(static_cast<int>(ink.width)) + "x" +
                  std::to_string(static_cast<int>(ink.height)) + " in " + std::to_string(static_cast<int>(r.width)) +
                  "x" + std::to_string(static_cast<int>(r.height)) + ")");
    float x0 = r.x;
    if (t->align == TextAlign::Center) x0 = r.x + (r.width - ink.width) / 2;
    if (t->align == TextAlign::Right) x0 = r.x + r.width - ink.width;
    const Rect box{x0, r.y + (r.height - ink.height) / 2, ink.width, ink.height};
    out.Check(inside(box), quoted + " runs off the screen");
    texts.push_back({quoted, box, o});
  }
  // A small view on the screen (the match's mini-map) is covered by nothing
  // while no panel is up.
  if (!top)
    rt.ForEachComponent([&](Component& c) {
      auto* cam = dynamic_cast<Camera*>(&c);
      if (!cam || !cam->isActiveAndEnabled() || (cam->viewport.z >= 1.0f && cam->viewport.w >= 1.0f)) return;
      const Vec4 v = cam->viewport;  // y up
      const Rect view{v.x * screen.x, (1.0f - v.y - v.w) * screen.y, v.z * screen.x, v.w * screen.y};
      for (const auto* list : {&texts, &buttons})
        for (const Seen& e : *list)
          out.Check(!Overlap(e.box, view), e.name + " covers the view of " + c.gameObject().name);
    });
  // The top panel holds its rows with a margin at its sides, and ends under
  // its last row instead of leaving an empty band there.
  if (top) {
    const Rect p = top->GetComponent<UiRect>()->ScreenRect(screen);
    const float margin = kPanelMargin * scale, band = kPanelBand * scale;
    float lowest = p.y;
    for (const auto* list : {&texts, &buttons})
      for (const Seen& e : *list) {
        if (!Within(*e.object, *top)) continue;
        lowest = std::max(lowest, e.box.y + e.box.height);
        out.Check(e.box.x >= p.x + margin - 1.0f && e.box.x + e.box.width <= p.x + p.width - margin + 1.0f,
                  e.name + " touches the side of " + top->name);
      }
    out.Check(p.y + p.height - lowest <= band, top->name + " has an empty band of " +
                                                    std::to_string(static_cast<int>((p.y + p.height - lowest) / scale)) +
                                                    " under its last row");
  }
  for (std::size_t i = 0; i < texts.size(); ++i)
    for (std::size_t j = i + 1; j < texts.size(); ++j)
      out.Check(!Overlap(texts[i].box, texts[j].box), texts[i].name + " overlaps " + texts[j].name);
  for (const Seen& t : texts)
    for (const Seen& b : buttons)
      if (ButtonOf(*t.object) != b.object && !Within(*b.object, *t.object))
        out.Check(!Overlap(t.box, b.box), t.name + " overlaps the button " + b.name);
  for (std::size_t i = 0; i < buttons.size(); ++i)
    for (std::size_t j = i + 1; j < buttons.size(); ++j)
      if (!Within(*buttons[j].object, *buttons[i].object) && !Within(*buttons[i].object, *buttons[j].object))
        out.Check(!Overlap(buttons[i].box, buttons[j].box), buttons[i].name + " overlaps " + buttons[j].name);
  return out;
}

// Texts the screens fill in as play goes on (a reward, a balance, a task)
// are empty when a scene opens; a figure of a few digits stands in, so a
// box too small for its figure fails here rather than on a player's screen.
void FillEmptyTexts(Runtime& rt) {
  rt.ForEachComponent([](Component& c) {
    if (auto* t = dynamic_cast<Text*>(&c); t && t->text.empty()) t->text = "8888";
  });
}

std::string SizeName(Vec2 size) {
  return std::to_string(static_cast<int>(size.x)) + "x" + std::to_string(static_cast<int>(size.y));
}

// Every panel of the open scene, shown alone in turn, and the screen with no
// panel up; `base` names full-screen groups shown under them (a level's HUD).
void CheckEveryPanel(HeadlessDriver& d, Vec2 size, const std::string& what, const std::vector<std::string>& base = {}) {
  Runtime& rt = d.runtime();
  std::vector<GameObject*> panels;
  for (const auto& o : rt.activeScene()->objects())
    if (o->GetComponent<UiPanel>()) panels.push_back(o.get());
  for (const std::string& name : base)
    if (GameObject* o = FindObjectByName(rt, name, HiddenObjects::Include)) o->SetActive(true);
  FillEmptyTexts(rt);
  for (std::size_t shown = 0; shown <= panels.size(); ++shown) {
    for (std::size_t i = 0; i < panels.size(); ++i) panels[i]->SetActive(i == shown);
    if (shown < panels.size())
      for (Transform* t = panels[shown]->transform().parent(); t; t = t->parent()) t->gameObject().SetActive(true);
    // Rows a panel shows a moment after it opens (level complete's Collect,
    // rate-us's answers once a star is tapped, in place of its hint) are
    // checked as they will be seen.
    for (const char* later : {content::levelui::kCollect, content::levelui::kRate, content::levelui::kLater})
      if (GameObject* o = FindObjectByName(rt, later, HiddenObjects::Include)) o->SetActive(true);
    if (GameObject* hint = FindObjectByName(rt, content::levelui::kRateHint, HiddenObjects::Include))
      hint->SetActive(false);
    SCOPED_TRACE(what + (shown < panels.size() ? " " + panels[shown]->name : " (no panel)") + " at " + SizeName(size));
    for (const std::string& p : CheckScreen(rt, size).problems) ADD_FAILURE() << p;
  }
}

const Vec2 kSizes[] = {{800, 600}, {1280, 720}, {1920, 1080}, {1080, 1920}};

TEST(ScreenFit, EveryFootballPanelFitsFromSmallWindowsToAPhoneHeldUpright) {
  const struct {
    const char* scene;
    bool nameStored;
  } screens[] = {
      {"Loading", true},     {"Menu", true},        {"MainMenu", false},   {"MainMenu", true},
      {"Help", true},        {"Quit", true},        {"Quickplay", true},   {"tounament_1", true},
      {"tounament_2", true}, {"setting", true},     {"Football_Match", true},
  };
  for (const Vec2 size : kSizes)
    for (const auto& screen : screens) {
      HeadlessDriver d;
      Runtime& rt = d.runtime();
      rt.SetScreenSize(size);
      if (screen.nameStored) rt.prefs().SetString(prefkeys::kName, "Ann");
      content::InstallGame(rt);
      ASSERT_TRUE(rt.LoadSceneNow(screen.scene));
      d.Step(2);
      CheckEveryPanel(d, size, std::string(screen.scene) + (screen.nameStored ? "" : " (name panel)"));
    }
}

// A run at `size` with a name stored, `scene` open and two frames played. The
// splash is checked on its own; the menu as it is once the splash of the run
// has gone (it loads over the first menu only).
bool OpenChallengeScene(HeadlessDriver& d, Vec2 size, const std::string& scene) {
  Runtime& rt = d.runtime();
  rt.SetScreenSize(size);
  rt.prefs().SetString(prefkeys::kName, "Ann");
  Splash_Tarvo::isSplashLoaded(rt) = true;
  content::InstallGame(rt);
  if (!rt.LoadSceneNow(scene)) return false;
  d.Step(2);
  return true;
}

// The challenges: the splash, the shell menu's screens and every level's
// panels over its HUD.
TEST(ScreenFit, EveryChallengePanelFits) {
  for (const Vec2 size : kSizes) {
    std::vector<std::pair<std::string, std::vector<std::string>>> screens = {{"Splash", {}},
                                                                             {"MenuManger", {"MainMenuPanel"}}};
    for (int level = 0; level < content::kLevelCount; ++level)
      screens.push_back({content::LevelSceneName(level), {"Hud"}});
    for (const auto& [scene, base] : screens) {
      HeadlessDriver d;
      ASSERT_TRUE(OpenChallengeScene(d, size, scene));
      CheckEveryPanel(d, size, "scene " + scene, base);
    }
  }
}

// The challenges menu keeps its title just over its balance and buttons at
// every size, as at 1280x720: on a phone held upright the title stayed at the
// top of the screen while the buttons stayed in the middle, a third of the
// screen of nothing between them.
TEST(ScreenFit, TheChallengesTitleStaysOverItsButtons) {
  auto gapUnderTitle = [](Vec2 size) {
    HeadlessDriver d;
    Runtime& rt = d.runtime();
    EXPECT_TRUE(OpenChallengeScene(d, size, "MenuManger"));
    GameObject* menu = FindObjectByName(rt, "MainMenuPanel", HiddenObjects::Include);
    GameObject* title = FindObjectByName(rt, "ShellTitle", HiddenObjects::Include);
    if (!menu || !title) {
      ADD_FAILURE() << "no main menu or no title";
      return 0.0f;
    }
    menu->SetActive(true);
    const Rect t = title->GetComponent<UiRect>()->ScreenRect(size);
    const Text& text = *title->GetComponent<Text>();
    const TextSize ink = MeasureText(text.text, text.fontSize * UiScale(size), text.bold);
    const float titleBottom = t.y + (t.height + ink.height) / 2;
    float below = size.y;
    for (const Transform* c : menu->transform().children()) {
      const GameObject& o = c->gameObject();
      if (&o == title || !o.activeSelf()) continue;
      below = std::min(below, o.GetComponent<UiRect>()->ScreenRect(size).y);
    }
    return (below - titleBottom) / UiScale(size);
  };
  const float landscape = gapUnderTitle({1280, 720});
  EXPECT_GT(landscape, 0.0f) << "the title runs into what is under it";
  for (const Vec2 size : kSizes) {
    SCOPED_TRACE(SizeName(size));
    EXPECT_NEAR(gapUnderTitle(size), landscape, 2.0f) << "reference pixels between the title and the balance";
  }
}

// The screens the screenshot tool shows (the README's pictures among them),
// each played headless up to its moment as the tool plays it: every one comes
// up, and what it shows then has none of the faults above.
TEST(ScreenFit, EveryScreenshotComesUpAndFits) {
  for (const std::string& shot : sim::ShotNames())
    for (const Vec2 size : kSizes) {
      HeadlessDriver d;
      Runtime& rt = d.runtime();
      rt.SetScreenSize(size);
      content::InstallGame(rt);
      SCOPED_TRACE(shot + " at " + SizeName(size));
      ASSERT_TRUE(sim::SetUpShot(rt, shot, 1)) << "the screen did not come up";
      for (const std::string& p : CheckScreen(rt, size).problems) ADD_FAILURE() << p;
    }
}

}  // namespace
}  // namespace kb
