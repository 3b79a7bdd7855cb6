// Panels that hold: a click lands on the top-most element under the pointer,
// the match's panels keep the bars and the Pause button out, and the
// half-time panel closes only once play is frozen behind it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/match_scene.hpp"
#include "content/scenes.hpp"
#include "match/InGameState_Script.hpp"
#include "match/Player_Script.hpp"
#include "match/Sphere.hpp"
#include "platform/driver.hpp"
#include "platform/ui.hpp"
#include "presentation/GameUIManager.hpp"

namespace kb {
namespace {

Vec2 CentreOf(Runtime& rt, GameObject& o) {
  const Rect r = o.GetComponent<UiRect>()->ScreenRect(rt.screenSize());
  return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
}

GameObject& MakeElement(Scene& s, const std::string& name, Transform* parent, Vec2 oMin, Vec2 oMax) {
  GameObject& o = s.CreateObject(name, "Untagged", parent);
  o.AddComponent<UiRect>().Set({0.0f, 0.0f}, {0.0f, 0.0f}, oMin, oMax);
  return o;
}

TEST(UiHitTest, TheTopMostCatcherTakesTheClick) {
  enum Cover { NoCover, PanelOver, SeeThroughPanelOver, HiddenPanelOver, EarlierPanelSortedOver,
               LaterPanelSortedUnder, ButtonOnPanel, TextOver };
  struct Case {
    Cover cover;
    const char* expect;  // object whose component takes the click, "" for none
  };
  const Case cases[] = {
      {NoCover, "button"},
      // A panel's background swallows the click meant for what it covers.
      {PanelOver, ""},
      {SeeThroughPanelOver, "button"},  // an image that is no raycast target
      {HiddenPanelOver, "button"},
      // Draw order decides, not creation order: a panel made first but
      // sorted above covers a later button, and one sorted below does not.
      {EarlierPanelSortedOver, ""},
      {LaterPanelSortedUnder, "button"},
      {ButtonOnPanel, "panel button"},
      {TextOver, "button"},  // a label never catches the pointer
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.cover));
    HeadlessDriver d;
    Runtime& rt = d.runtime();
    Scene& s = rt.CreateScene("S");
    GameObject& canvas = MakeElement(s, "canvas", nullptr, {0.0f, 0.0f}, {1280.0f, 720.0f});
    canvas.AddComponent<Image>();  // a full-screen backdrop under everything
    Transform* root = &canvas.transform();
    auto makePanel = [&](int sortOrder) -> GameObject& {
      GameObject& p = MakeElement(s, "panel", root, {300.0f, 200.0f}, {900.0f, 600.0f});
      p.GetComponent<UiRect>()->sortOrder = sortOrder;
      p.AddComponent<Image>();
      return p;
    };
    if (c.cover == EarlierPanelSortedOver) makePanel(10);
    GameObject& button = MakeElement(s, "button", root, {500.0f, 300.0f}, {700.0f, 400.0f});
    button.AddComponent<Image>();
    button.AddComponent<Button>();
    switch (c.cover) {
      case PanelOver: makePanel(0); break;
      case SeeThroughPanelOver: makePanel(0).GetComponent<Image>()->raycastTarget = false; break;
      case HiddenPanelOver: makePanel(0).SetActive(false); break;
      case LaterPanelSortedUnder: makePanel(-1); break;
      case ButtonOnPanel: {
        GameObject& onPanel = MakeElement(s, "panel button", &makePanel(0).transform(), {250.0f, 150.0f},
                                          {350.0f, 250.0f});
        onPanel.AddComponent<Button>();
        break;
      }
      case TextOver: MakeElement(s, "label", root, {0.0f, 0.0f}, {1280.0f, 720.0f}).AddComponent<Text>(); break;
      default: break;
    }
    Component* hit = UiHitTest(rt, CentreOf(rt, button));
    EXPECT_EQ(hit ? hit->gameObject().name : std::string(), c.expect);
    EXPECT_EQ(UiHitTest(rt, {20.0f, 20.0f}), nullptr) << "the backdrop alone takes no click";
  }
}

// One panel at a time: a panel over another hides it, the screen under the
// top panel takes no click, and what is drawn after the top panel outside any
// panel (a loading cover) is still drawn and clicked.
TEST(UiPanels, TheTopPanelHidesThePanelsUnderItAndTakesTheScreensClicks) {
  HeadlessDriver d;
  Runtime& rt = d.runtime();
  Scene& s = rt.CreateScene("S");
  GameObject& canvas = MakeElement(s, "canvas", nullptr, {0.0f, 0.0f}, {1280.0f, 720.0f});
  Transform* root = &canvas.transform();
  GameObject& screenButton = MakeElement(s, "screen button", root, {20.0f, 20.0f}, {200.0f, 80.0f});
  screenButton.AddComponent<Button>();
  auto makePanel = [&](const std::string& name, int sortOrder) -> GameObject& {
    GameObject& p = MakeElement(s, name, root, {300.0f, 200.0f}, {900.0f, 600.0f});
    p.GetComponent<UiRect>()->sortOrder = sortOrder;
    p.AddComponent<UiPanel>();
    p.AddComponent<Image>();
    MakeElement(s, name + " text", &p.transform(), {10.0f, 10.0f}, {200.0f, 50.0f}).AddComponent<Text>();
    return p;
  };
  GameObject& lower = makePanel("lower", 10);
  GameObject& upper = makePanel("upper", 30);
  GameObject& cover = MakeElement(s, "cover", root, {0.0f, 650.0f}, {400.0f, 720.0f});
  cover.GetComponent<UiRect>()->sortOrder = 100;
  cover.AddComponent<Button>();

  const auto drawn = [&] {
    std::vector<std::string> names;
    ForEachUiInDrawOrder(rt, [&](GameObject& o, bool top) { names.push_back(o.name + (top ? " (top)" : "")); });
    return names;
  };
  using Names = std::vector<std::string>;
  EXPECT_EQ(drawn(), (Names{"canvas", "screen button", "upper (top)", "upper text", "cover"}));
  EXPECT_EQ(UiHitTest(rt, CentreOf(rt, screenButton)), nullptr) << "the dimmed screen takes no click";
  EXPECT_NE(UiHitTest(rt, CentreOf(rt, cover)), nullptr) << "drawn over the top panel";
  upper.SetActive(false);
  EXPECT_EQ(drawn(), (Names{"canvas", "screen button", "lower (top)", "lower text", "cover"}));
  lower.SetActive(false);
  EXPECT_EQ(drawn(), (Names{"canvas", "screen button", "cover"}));
  EXPECT_NE(UiHitTest(rt, CentreOf(rt, screenButton)), nullptr) << "no panel up";
}

class MatchPanels : public ::testing::Test {
 protected:
  void SetUp() override {
    content::InstallGame(rt());
    ASSERT_TRUE(rt().LoadSceneNow(content::kMatchSceneName));
    driver.Step(5);
    inGame = rt().MainCamera()->GetComponent<InGameState_Script>();
    menu = rt().FindObjectOfType<GameUIManager>();
    ASSERT_NE(inGame, nullptr);
    ASSERT_NE(menu, nullptr);
  }
  Runtime& rt() { return driver.runtime(); }
  GameObject* Named(const std::string& name, GameObject* under = nullptr) {
    GameObject* found = nullptr;
    rt().ForEachComponent([&](Component& c) {
      GameObject& o = c.gameObject();
      if (found || o.name != name) return;
      for (Transform* t = &o.transform(); t; t = t->parent())
        if (!under || &t->gameObject() == under) {
          found = &o;
          return;
        }
    });
    return found;
  }
  Button& ButtonNamed(const std::string& name, GameObject* under = nullptr) {
    GameObject* o = Named(name, under);
    EXPECT_NE(o, nullptr) << name;
    return *o->GetComponent<Button>();
  }
  HeadlessDriver driver{3};
  InGameState_Script* inGame = nullptr;
  GameUIManager* menu = nullptr;
};

// The fault a player met: the half-time panel over a pause panel, and a click
// on the half-time panel's score pressed the hidden Resume underneath.
TEST_F(MatchPanels, AClickOnTheHalfTimePanelNeverReachesThePausePanelUnderIt) {
  GameObject* pause = Named(content::kPausePanelName);
  ASSERT_NE(pause, nullptr);
  pause->SetActive(true);
  inGame->halfTime->SetActive(true);
  driver.Step();
  GameObject* resume = Named("Resume", pause);
  ASSERT_NE(resume, nullptr);
  for (const char* covered : {"HalfTimeScorePlayer", "HalfTimeDash"}) {
    SCOPED_TRACE(covered);
    EXPECT_EQ(UiHitTest(rt(), CentreOf(rt(), *Named(covered, inGame->halfTime))), nullptr);
  }
  EXPECT_EQ(UiHitTest(rt(), CentreOf(rt(), *resume)), nullptr) << "Resume is under the half-time panel";
  EXPECT_EQ(UiHitTest(rt(), CentreOf(rt(), *Named("Next", inGame->halfTime))),
            &ButtonNamed("Next", inGame->halfTime));
}

TEST_F(MatchPanels, ThePauseButtonIsDeadWhileAResultPanelIsUp) {
  Button& pauseButton = ButtonNamed("Pause");
  for (GameObject* panel : {inGame->halfTime, inGame->fullTime}) {
    SCOPED_TRACE(panel->name);
    panel->SetActive(true);
    rt().SetTimeScale(0.0f);
    driver.Step();
    pauseButton.Click();
    EXPECT_FALSE(menu->paused());
    EXPECT_FLOAT_EQ(rt().timeScale(), 0.0f);
    panel->SetActive(false);
  }
  rt().SetTimeScale(1.0f);
  pauseButton.Click();
  EXPECT_TRUE(menu->paused()) << "in open play the button pauses";
}

// The half-time routine shows the panel a second before it freezes play. A
// "Next" in that second used to hide the panel and leave the match frozen
// with nothing on screen.
TEST_F(MatchPanels, NextClosesTheHalfTimePanelOnlyOncePlayIsFrozen) {
  inGame->StartRoutine(inGame->MatchHalfTimeAdShow());
  ASSERT_TRUE(driver.StepUntil([&] { return inGame->halfTime->activeSelf(); }, 120));
  driver.Step(10);
  ASSERT_FLOAT_EQ(rt().timeScale(), 1.0f);
  Button& next = ButtonNamed("Next", inGame->halfTime);
  next.Click();
  EXPECT_TRUE(inGame->halfTime->activeSelf()) << "too early: the panel stays";

  ASSERT_TRUE(driver.StepUntil([&] { return rt().timeScale() == 0.0f; }, 120));
  driver.Step();
  next.Click();
  EXPECT_FALSE(inGame->halfTime->activeSelf());
  EXPECT_FLOAT_EQ(rt().timeScale(), 1.0f);
  EXPECT_EQ(inGame->state, PREPARE_TO_KICK_OFF) << "straight into the second-half kick-off";
  driver.Step(60);
  EXPECT_FLOAT_EQ(rt().timeScale(), 1.0f) << "nothing freezes the match again";
}

TEST_F(MatchPanels, BarsHideUnderEveryPanelAndNothingElseChanges) {
  // The kick-off taker holds the ball, so its stamina bar is drawn.
  Player_Script* taker = inGame->passer;
  ASSERT_TRUE(driver.StepUntil([&] { return inGame->sphere->owner == &taker->gameObject(); }, 60));
  driver.Step();
  ASSERT_FALSE(rt().gui().draws().empty());

  for (const char* name : {content::kPausePanelName, content::kHalfTimePanelName, content::kFullTimePanelName}) {
    SCOPED_TRACE(name);
    // The same match with and without the panel up (play left running): only
    // the drawing differs, the stamina drain in the same pass goes on.
    HeadlessDriver plain{3};
    content::InstallGame(plain.runtime());
    plain.runtime().LoadSceneNow(content::kMatchSceneName);
    plain.Step(5);
    ASSERT_TRUE(plain.StepUntil([&] { return rt().time().frameCount == plain.runtime().time().frameCount; }, 200));

    Named(name)->SetActive(true);
    driver.Step(30);
    plain.Step(30);
    EXPECT_TRUE(rt().gui().draws().empty());
    EXPECT_FALSE(plain.runtime().gui().draws().empty());
    auto* plainMatch = plain.runtime().MainCamera()->GetComponent<InGameState_Script>();
    EXPECT_EQ(taker->stamina, plainMatch->passer->stamina);
    Named(name)->SetActive(false);
    driver.Step();
    EXPECT_FALSE(rt().gui().draws().empty());
  }
}

}  // namespace
}  // namespace kb
