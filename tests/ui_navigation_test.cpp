// Keyboard and gamepad use of the UI: the focus, how keys move and press it,
// panels, text fields, and the game's screens walked without a pointer.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <stdexcept>
#include <tuple>
#include <string>
#include <vector>

#include "content/match_scene.hpp"
#include "content/scenes.hpp"
#include "game_base/pref_keys.hpp"
#include "platform/driver.hpp"
#include "platform/game_object.hpp"
#include "platform/ui.hpp"
#include "platform/ui_navigation.hpp"
#include "presentation/GameManager.hpp"

namespace kb {
namespace {

constexpr float kFrame = 1.0f / 64.0f;
constexpr int kFps = 64;

// Records what the game would read of a key after the navigation had its turn.
class KeyWatcher : public Component {
 public:
  Key key = Key::Space;
  int downs = 0;
  bool heldLastFrame = false;
  void Update() override {
    downs += runtime().input().GetKeyDown(key) ? 1 : 0;
    heldLastFrame = runtime().input().GetKey(key);
  }
};

class Keys {
 public:
  explicit Keys(HeadlessDriver& d) : d_(d) {}
  // A press and release, a frame each.
  void Press(Key k, Key modifier = Key::Count) {
    InputState& in = d_.runtime().input();
    if (modifier != Key::Count) in.SetKey(modifier, true);
    in.SetKey(k, true);
    d_.Step();
    in.SetKey(k, false);
    if (modifier != Key::Count) in.SetKey(modifier, false);
    d_.Step();
  }
  std::string Focused() const {
    const Component* c = d_.runtime().navigation().focused(d_.runtime());
    return c ? c->gameObject().name : "";
  }

 private:
  HeadlessDriver& d_;
};

// Buttons at reference-pixel centres on a 1280x720 screen, each counting its clicks:
//   A(200,100)             B(600,100)
//              C(360,300)
//   D(200,500)   E(400,500)   F(600,500)
class Navigation : public ::testing::Test {
 protected:
  Navigation() : keys(d), rt(d.runtime()), scene(rt.CreateScene("Fixture")) {
    for (const auto& [name, x, y] : std::vector<std::tuple<const char*, float, float>>{
             {"A", 200, 100}, {"B", 600, 100}, {"C", 360, 300}, {"D", 200, 500}, {"E", 400, 500}, {"F", 600, 500}})
      AddButton(name, x, y);
  }
  Button& AddButton(const std::string& name, float x, float y, Transform* parent = nullptr) {
    GameObject& o = scene.CreateObject(name, "Untagged", parent);
    o.AddComponent<UiRect>().Set({0, 0}, {0, 0}, {x - 60, y - 30}, {x + 60, y + 30});
    auto& b = o.AddComponent<Button>();
    b.onClick = [this, name] { ++clicks[name]; };
    return b;
  }
  Button& ButtonOf(const std::string& name) {
    for (const auto& o : scene.objects())
      if (o->name == name) return *o->GetComponent<Button>();
    throw std::runtime_error("no button " + name);
  }
  void Hold(Key k, double seconds) {
    rt.input().SetKey(k, true);
    d.Step(static_cast<int>(seconds * kFps));
  }
  void Release(Key k) {
    rt.input().SetKey(k, false);
    d.Step();
  }

  HeadlessDriver d{1, kFrame};
  Keys keys;
  Runtime& rt;
  Scene& scene;
  std::map<std::string, int> clicks;
};

TEST_F(Navigation, StartsOnTheFirstElementAndArrowsGoToTheNearestThatWay) {
  d.Step();
  EXPECT_EQ(keys.Focused(), "A");
  EXPECT_TRUE(rt.navigation().focusVisible());
  const struct {
    const char* from;
    Key key;
    const char* to;
  } rows[] = {
      {"A", Key::Right, "B"}, {"B", Key::Down, "F"},  // straight down beats the nearer C off to the side
      {"F", Key::Left, "E"},  {"E", Key::Up, "C"},    {"C", Key::Up, "A"},   {"A", Key::Down, "D"},
      {"D", Key::Right, "E"}, {"E", Key::Right, "F"}, {"F", Key::Right, "F"},  // the edge: no wrap
      {"F", Key::Up, "B"},    {"B", Key::Up, "B"},    {"B", Key::Left, "A"},  {"A", Key::Left, "A"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.from) + " -> " + row.to);
    ASSERT_EQ(keys.Focused(), row.from);
    keys.Press(row.key);
    EXPECT_EQ(keys.Focused(), row.to);
  }
  EXPECT_TRUE(clicks.empty()) << "moving presses nothing";
}

// From a column of buttons, Left and Right stay put: the nearest button that
// way may sit in another row (the main menu's Exit, low on the right).
TEST_F(Navigation, LeftAndRightKeepToTheRow) {
  d.Step();
  keys.Press(Key::Tab);
  keys.Press(Key::Tab);
  ASSERT_EQ(keys.Focused(), "C");
  keys.Press(Key::Right);
  EXPECT_EQ(keys.Focused(), "C") << "E lies lower and to the right: not this row";
  keys.Press(Key::Left);
  EXPECT_EQ(keys.Focused(), "C");
  keys.Press(Key::Down);
  EXPECT_EQ(keys.Focused(), "E") << "Up and Down still reach the next row";
}

// A button that stops taking presses while it stays shown (a key box once
// opened) hands the focus to the next one in reading order, wrapping.
TEST_F(Navigation, AButtonThatStopsTakingPressesPassesTheFocusOn) {
  d.Step();
  keys.Press(Key::Tab);
  ASSERT_EQ(keys.Focused(), "B");
  ButtonOf("B").interactable = false;
  d.Step();
  EXPECT_EQ(keys.Focused(), "C");
  keys.Press(Key::Tab);
  keys.Press(Key::Tab);
  keys.Press(Key::Tab);
  ASSERT_EQ(keys.Focused(), "F");
  ButtonOf("F").interactable = false;
  d.Step();
  EXPECT_EQ(keys.Focused(), "A") << "past the last one: the first";
  ButtonOf("A").gameObject().SetActive(false);
  d.Step();
  EXPECT_EQ(keys.Focused(), "C") << "one that went away: the layer starts afresh";
}

// A HUD over play: its buttons are Tab stops. The arrows and Space (the pass)
// stay the game's, Enter presses.
TEST_F(Navigation, TabStopsOverPlayAreReachedByTabAndPressedByEnterOnly) {
  for (const char* name : {"A", "B", "C", "D", "E", "F"}) ButtonOf(name).gameObject().SetActive(false);
  AddButton("Retry", 900, 80).tabOnly = true;
  AddButton("Pause", 1100, 80).tabOnly = true;
  auto& watcher = scene.CreateObject("watcher").AddComponent<KeyWatcher>();
  d.Step();
  EXPECT_EQ(keys.Focused(), "") << "play starts with no focus";
  keys.Press(Key::Right);
  EXPECT_EQ(keys.Focused(), "");
  keys.Press(Key::Tab);
  EXPECT_EQ(keys.Focused(), "Retry");
  keys.Press(Key::Right);
  EXPECT_EQ(keys.Focused(), "Retry") << "the arrows steer the player";
  // Space as the keyboard sends it: the pass and the menu press together.
  rt.input().SetKey(Key::Space, true);
  rt.input().SetKey(Key::Submit, true);
  d.Step();
  rt.input().SetKey(Key::Space, false);
  rt.input().SetKey(Key::Submit, false);
  d.Step();
  EXPECT_EQ(clicks["Retry"], 0);
  EXPECT_EQ(watcher.downs, 1) << "the pass reached the game";
  keys.Press(Key::Tab);
  EXPECT_EQ(keys.Focused(), "Pause");
  rt.input().SetKey(Key::Return, true);
  keys.Press(Key::Submit);
  rt.input().SetKey(Key::Return, false);
  EXPECT_EQ(clicks["Pause"], 1);
}

// A screen's main action can take the first focus ahead of the reading
// order; a text field still comes first.
TEST_F(Navigation, TheLayersFocusStartsOnItsMarkedButtonUnlessAFieldIsShown) {
  ButtonOf("E").startsFocused = true;
  d.Step();
  EXPECT_EQ(keys.Focused(), "E");
  keys.Press(Key::Submit);
  EXPECT_EQ(clicks["E"], 1);

  // A panel over the screen starts on its own marked button; closing it
  // brings the focus back to the screen's.
  GameObject& panel = scene.CreateObject("panel");
  panel.AddComponent<UiRect>().sortOrder = 5;
  AddButton("P1", 300, 300, &panel.transform());
  AddButton("P2", 500, 300, &panel.transform()).startsFocused = true;
  d.Step();
  EXPECT_EQ(keys.Focused(), "P2");
  panel.SetActive(false);
  d.Step();
  EXPECT_EQ(keys.Focused(), "E");
}

TEST_F(Navigation, TabWalksTheReadingOrderAndWrapsShiftTabWalksBack) {
  d.Step();
  std::string forward;
  for (int i = 0; i < 7; ++i) {
    forward += keys.Focused();
    keys.Press(Key::Tab);
  }
  EXPECT_EQ(forward, "ABCDEFA");
  std::string back;
  for (int i = 0; i < 3; ++i) {
    keys.Press(Key::Tab, Key::LeftShift);
    back += keys.Focused();
  }
  EXPECT_EQ(back, "AFE");
}

TEST_F(Navigation, AHeldDirectionStepsOnceThenRepeatsAfterADelay) {
  for (int i = 0; i < 6; ++i) AddButton("Col" + std::to_string(i), 1000, 60 + 110 * i);
  d.Step();
  rt.navigation().PointerPressed(rt, ButtonOf("Col0"));
  Hold(Key::Down, 0.25);
  EXPECT_EQ(keys.Focused(), "Col1") << "one step per press";
  Hold(Key::Down, UiNavigation::kRepeatDelay - 0.25 + 0.02);
  EXPECT_EQ(keys.Focused(), "Col2") << "then the first repeat";
  Hold(Key::Down, 2 * UiNavigation::kRepeatInterval);
  EXPECT_EQ(keys.Focused(), "Col4");
  Release(Key::Down);
  Hold(Key::Down, 0.05);
  EXPECT_EQ(keys.Focused(), "Col5");
}

TEST_F(Navigation, SubmitPressesTheFocusedElementAndIsUsedUp) {
  auto& watcher = scene.CreateObject("watcher").AddComponent<KeyWatcher>();
  GameObject& t = scene.CreateObject("Toggle");
  t.AddComponent<UiRect>().Set({0, 0}, {0, 0}, {900, 600}, {1000, 660});
  auto& toggle = t.AddComponent<Toggle>();
  d.Step();
  keys.Press(Key::Right);
  // Space as the keyboard sends it: the game key and the menu press together.
  rt.input().SetKey(Key::Space, true);
  rt.input().SetKey(Key::Submit, true);
  d.Step();
  EXPECT_EQ(clicks["B"], 1);
  EXPECT_FALSE(watcher.heldLastFrame) << "the press is not also a pass";
  d.Step();
  EXPECT_FALSE(watcher.heldLastFrame) << "not while it stays held either";
  EXPECT_EQ(watcher.downs, 0);
  rt.input().SetKey(Key::Space, false);
  rt.input().SetKey(Key::Submit, false);
  d.Step();
  EXPECT_EQ(clicks["B"], 1) << "one press, one click";

  for (int i = 0; i < 5; ++i) keys.Press(Key::Tab);  // B, then C D E F and the toggle last
  ASSERT_EQ(keys.Focused(), "Toggle");
  keys.Press(Key::Submit);
  EXPECT_TRUE(toggle.isOn);
}

TEST_F(Navigation, AScriptedSpaceWithoutSubmitPressesNothing) {
  d.Step();
  keys.Press(Key::Space);  // the autopilot's pass
  EXPECT_TRUE(clicks.empty());
}

TEST_F(Navigation, APanelKeepsTheFocusAndEscapePressesItsBackButton) {
  auto& watcher = scene.CreateObject("watcher").AddComponent<KeyWatcher>();
  watcher.key = Key::Escape;
  d.Step();
  keys.Press(Key::Tab);  // on B
  GameObject& panel = scene.CreateObject("Panel");
  panel.AddComponent<UiRect>().Set({0.5f, 0.5f}, {0.5f, 0.5f}, {-300, -200}, {300, 200}).sortOrder = 10;
  Button& quit = AddButton("Quit", 400, 400, &panel.transform());
  Button& resume = AddButton("Resume", 400, 250, &panel.transform());
  d.Step();
  EXPECT_EQ(keys.Focused(), "Resume") << "the panel's first element";
  std::string seen;
  for (int i = 0; i < 3; ++i) {
    keys.Press(Key::Tab);
    seen += keys.Focused() + " ";
  }
  EXPECT_EQ(seen, "Quit Resume Quit ") << "nothing under the panel is reached";

  keys.Press(Key::Escape);
  EXPECT_EQ(watcher.downs, 1) << "no back button: Escape is the screen's";
  resume.cancel = true;
  keys.Press(Key::Escape);
  EXPECT_EQ(clicks["Resume"], 1);
  EXPECT_EQ(watcher.downs, 1) << "used by the back button";
  EXPECT_EQ(clicks["Quit"], 0);

  panel.SetActive(false);
  d.Step();
  EXPECT_EQ(keys.Focused(), "A") << "the panel gone, the screen's first element";
  (void)quit;
}

// The shown elements are listed again only when the UI changes, and always
// for a key, so a plain field changed since (interactable) is still obeyed.
TEST_F(Navigation, KeepsItsListUntilTheUiChangesAndListsAfreshForAKey) {
  // A plain object carrying a panel of two buttons, and a 3D thing apart.
  GameObject& carrier = scene.CreateObject("Carrier");
  GameObject& panel = scene.CreateObject("Panel", "Untagged", &carrier.transform());
  panel.AddComponent<UiRect>().Set({0, 0}, {1, 1}, {0, 0}, {0, 0});
  AddButton("P1", 300, 700, &panel.transform());
  AddButton("P2", 500, 700, &panel.transform());
  GameObject& elsewhere = scene.CreateObject("Elsewhere");
  GameObject& newCarrier = scene.CreateObject("NewCarrier");
  d.Step();
  ASSERT_EQ(keys.Focused(), "A");
  const UiNavigation& nav = rt.navigation();
  auto builds = [&] { return nav.candidateBuilds(); };
  std::uint64_t before = builds();
  d.Step(30);
  EXPECT_EQ(builds(), before) << "nothing changed: the list is kept";
  for (int i = 0; i < 5; ++i) {
    elsewhere.transform().SetPosition({static_cast<float>(i), 1.0f, 2.0f});
    newCarrier.transform().SetPosition({static_cast<float>(i), 0.0f, 0.0f});
    d.Step();
  }
  EXPECT_EQ(builds(), before) << "objects that carry no UI moved: the list is kept";

  const struct {
    const char* change;
    std::function<void()> apply;
  } changes[] = {
      {"a button hidden", [&] { ButtonOf("F").gameObject().SetActive(false); }},
      {"a button shown again", [&] { ButtonOf("F").gameObject().SetActive(true); }},
      {"a button moved", [&] { ButtonOf("E").transform().SetLocalPosition({5.0f, 0.0f, 0.0f}); }},
      {"a panel moved", [&] { panel.transform().SetLocalPosition({0.0f, 40.0f, 0.0f}); }},
      {"what carries a panel moved", [&] { carrier.transform().SetLocalPosition({30.0f, 0.0f, 0.0f}); }},
      {"a panel put on another object", [&] { panel.transform().SetParent(&newCarrier.transform()); }},
      {"that object moved", [&] { newCarrier.transform().SetLocalPosition({0.0f, -20.0f, 0.0f}); }},
      {"a button added", [&] { AddButton("G", 900, 600); }},
      {"a button disabled", [&] { ButtonOf("G").SetEnabled(false); }},
      {"the screen resized", [&] { rt.SetScreenSize({1920.0f, 1080.0f}); }},
  };
  for (const auto& c : changes) {
    SCOPED_TRACE(c.change);
    before = builds();
    c.apply();
    d.Step();
    EXPECT_EQ(builds(), before + 1);
    d.Step(5);
    EXPECT_EQ(builds(), before + 1) << "and then kept again";
  }

  // The focused element hidden: the focus starts again on the first.
  keys.Press(Key::Right);
  ASSERT_EQ(keys.Focused(), "B");
  ButtonOf("B").gameObject().SetActive(false);
  d.Step();
  EXPECT_EQ(keys.Focused(), "A");
  ButtonOf("B").gameObject().SetActive(true);
  d.Step();

  // No stamp follows a button's interactable flag; the key's own list does.
  ButtonOf("B").interactable = false;
  d.Step();
  keys.Press(Key::Tab);
  EXPECT_EQ(keys.Focused(), "C") << "B is no longer reachable";
}

TEST_F(Navigation, ThePointerHidesTheFocusAndTheNextSubmitOnlyShowsIt) {
  d.Step();
  rt.input().SetPointer(true, {600, 100});
  d.Step();
  rt.input().SetPointer(false, {600, 100});
  rt.navigation().PointerPressed(rt, ButtonOf("B"));
  d.Step();
  EXPECT_FALSE(rt.navigation().focusVisible());
  keys.Press(Key::Submit);
  EXPECT_TRUE(rt.navigation().focusVisible());
  EXPECT_EQ(clicks["B"], 0) << "a key press the player cannot see the target of does nothing";
  keys.Press(Key::Submit);
  EXPECT_EQ(clicks["B"], 1);
}

TEST_F(Navigation, ATextFieldTakesTheKeyboardUntilLeftAndEndsItsEditEachWay) {
  GameObject& panel = scene.CreateObject("NamePanel");
  panel.AddComponent<UiRect>().Set({0, 0}, {1, 1}, {0, 0}, {0, 0}).sortOrder = 10;
  GameObject& f = scene.CreateObject("Field", "Untagged", &panel.transform());
  f.AddComponent<UiRect>().Set({0, 0}, {0, 0}, {300, 100}, {700, 160});
  auto& field = f.AddComponent<InputField>();
  std::vector<std::string> ended;
  field.onEndEdit = [&ended](const std::string& text) { ended.push_back(text); };
  AddButton("OK", 500, 300, &panel.transform());
  d.Step();
  ASSERT_EQ(rt.navigation().editing(rt), &field) << "the field takes the keyboard when its panel shows";

  rt.navigation().Type(rt, "Ann");
  keys.Press(Key::Left);
  keys.Press(Key::Right);
  EXPECT_EQ(keys.Focused(), "Field") << "Left and Right stay in the text";
  rt.navigation().Backspace(rt);
  EXPECT_EQ(field.text, "An");

  struct Way {
    const char* what;
    std::function<void()> leave;
    const char* focusAfter;
  };
  const std::vector<Way> ways = {
      {"Enter moves on to the next element", [&] { keys.Press(Key::Submit); }, "OK"},
      {"Down", [&] { keys.Press(Key::Down); }, "OK"},
      {"Tab", [&] { keys.Press(Key::Tab); }, "OK"},
      {"Escape stays put", [&] { keys.Press(Key::Escape); }, "Field"},
      {"a click elsewhere", [&] { rt.navigation().PointerPressed(rt, ButtonOf("OK")); },
       "OK"},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.what);
    ended.clear();
    if (keys.Focused() != "Field") keys.Press(Key::Up);
    if (!rt.navigation().editing(rt)) keys.Press(Key::Submit);  // Submit on a field edits it
    ASSERT_EQ(rt.navigation().editing(rt), &field);
    way.leave();
    EXPECT_EQ(rt.navigation().editing(rt), nullptr);
    EXPECT_EQ(ended, std::vector<std::string>{"An"});
    EXPECT_EQ(keys.Focused(), way.focusAfter);
  }
  EXPECT_EQ(clicks["OK"], 0);
  rt.navigation().Type(rt, "x");
  EXPECT_EQ(field.text, "An") << "typing reaches no field that is not being edited";
}

// Back on the field by a key, typing goes on at once (it used to wait for an
// Enter), and the text tells whoever listens as it changes.
TEST_F(Navigation, ATextFieldReachedByAKeyTakesTheKeyboardAgain) {
  GameObject& f = scene.CreateObject("Field");
  f.AddComponent<UiRect>().Set({0, 0}, {0, 0}, {500, 170}, {700, 230});  // right above F
  auto& field = f.AddComponent<InputField>();
  std::vector<std::string> changes;
  field.onValueChanged = [&changes](const std::string& text) { changes.push_back(text); };
  d.Step();
  rt.navigation().Type(rt, "Jo");
  keys.Press(Key::Tab);
  EXPECT_EQ(rt.navigation().editing(rt), nullptr);
  keys.Press(Key::Tab, Key::LeftShift);
  ASSERT_EQ(keys.Focused(), "Field");
  EXPECT_EQ(rt.navigation().editing(rt), &field);
  rt.navigation().Type(rt, "e");
  keys.Press(Key::Down);
  keys.Press(Key::Up);
  ASSERT_EQ(keys.Focused(), "Field");
  rt.navigation().Backspace(rt);
  rt.navigation().Type(rt, "y");
  EXPECT_EQ(field.text, "Joy");
  EXPECT_EQ(changes, (std::vector<std::string>{"Jo", "Joe", "Jo", "Joy"}));
}

TEST(ButtonLook, ShowsPressedBrieflyOrForGoodWhenItLeadsOffTheScreen) {
  HeadlessDriver d(1, kFrame);
  Scene& s = d.runtime().CreateScene("S");
  auto& quick = s.CreateObject("Quick").AddComponent<Button>();
  auto& leaving = s.CreateObject("Leaving").AddComponent<Button>();
  leaving.staysPressed = true;
  d.Step();
  EXPECT_FALSE(quick.ShowsPressed());
  quick.Click();
  leaving.Click();
  EXPECT_TRUE(quick.ShowsPressed());
  EXPECT_TRUE(leaving.ShowsPressed());
  d.runtime().SetTimeScale(0.0f);  // real time: a frozen match does not hold the look
  d.Step(static_cast<int>(Button::kPressedLookSeconds * kFps) + 1);
  EXPECT_FALSE(quick.ShowsPressed());
  EXPECT_TRUE(leaving.ShowsPressed());
}

// ---------------------------------------------------------------- the game's screens

class ScreensByKeyboard : public ::testing::Test {
 protected:
  ScreensByKeyboard() : keys(d), rt(d.runtime()) { content::InstallGame(rt); }
  std::string Active() const { return rt.activeScene() ? rt.activeScene()->name() : ""; }
  void Open(const std::string& scene) {
    ASSERT_TRUE(rt.LoadSceneNow(scene));
    d.Step();
  }
  // Tabs until `name` has the focus; false if it never does.
  bool TabTo(const std::string& name) {
    for (int i = 0; i < 40 && keys.Focused() != name; ++i) keys.Press(Key::Tab);
    return keys.Focused() == name;
  }
  GameObject* Shown(const std::string& name) const {
    for (Scene* s : rt.loadedScenes())
      for (const auto& o : s->objects())
        if (o->name == name && o->activeInHierarchy()) return o.get();
    return nullptr;
  }
  bool Reaches(const std::string& scene, double seconds) {
    return d.StepUntil([&] { return Active() == scene; }, static_cast<int>(seconds * kFps));
  }

  HeadlessDriver d{1, kFrame};
  Keys keys;
  Runtime& rt;
};

TEST_F(ScreensByKeyboard, FromTheNamePanelToTheSettingsScreenWithKeysAlone) {
  Open("MainMenu");
  ASSERT_NE(rt.navigation().editing(rt), nullptr) << "the name field takes the keyboard at once";
  rt.navigation().Type(rt, "Ann");
  keys.Press(Key::Submit);
  EXPECT_EQ(rt.prefs().GetInt(prefkeys::kPrivacyPolicy), prefvalues::kPrivacyAccepted) << "the edit ended";
  EXPECT_EQ(keys.Focused(), "PrivacyLink") << "Enter moved on";
  keys.Press(Key::Down);
  ASSERT_EQ(keys.Focused(), "OK");
  keys.Press(Key::Submit);
  EXPECT_EQ(rt.prefs().GetString(prefkeys::kName), "Ann");
  EXPECT_EQ(keys.Focused(), "QuickPlay") << "the menu's first button";
  keys.Press(Key::Down);
  keys.Press(Key::Down);
  ASSERT_EQ(keys.Focused(), "Challenges");
  keys.Press(Key::Down);
  ASSERT_EQ(keys.Focused(), "Setting");
  keys.Press(Key::Submit);
  Button* setting = Shown("Setting")->GetComponent<Button>();
  EXPECT_TRUE(setting->ShowsPressed()) << "pressed until its screen opens";
  d.Step(kFps);
  EXPECT_TRUE(setting->ShowsPressed());
  EXPECT_TRUE(Reaches("setting", 5.0));
}

// The settings screen's goal-replay switch by keys alone (a gamepad's d-pad and
// A press the same keys): arrows reach its two buttons, Submit sets the key.
TEST_F(ScreensByKeyboard, TheGoalReplaySwitchOnTheSettingsScreenIsSetByKeys) {
  Open("Setting");
  ASSERT_TRUE(TabTo("ReplaysNext"));
  keys.Press(Key::Submit);
  EXPECT_EQ(rt.prefs().GetInt(prefkeys::kGoalReplays), 1);
  keys.Press(Key::Left);
  ASSERT_EQ(keys.Focused(), "ReplaysPrev");
  keys.Press(Key::Submit);
  EXPECT_EQ(rt.prefs().GetInt(prefkeys::kGoalReplays), 0);
  keys.Press(Key::Up);
  EXPECT_EQ(keys.Focused(), "SoundPrev") << "the row above is the sound's";
  EXPECT_EQ(rt.prefs().GetInt(prefkeys::kSound), 0) << "moving on sets nothing";
}

// The pointer's way through the name panel: typing, then a click on OK. The
// click ends the edit before OK runs, so the policy is accepted as with Enter.
TEST_F(ScreensByKeyboard, AClickOnOkAfterTypingAcceptsThePolicyAndStoresTheName) {
  Open("MainMenu");
  rt.navigation().Type(rt, "Bo");
  Button* ok = Shown("OK")->GetComponent<Button>();
  rt.navigation().PointerPressed(rt, *ok);  // what the desktop input does on a click, before the click
  ok->Click();
  EXPECT_EQ(rt.prefs().GetInt(prefkeys::kPrivacyPolicy), prefvalues::kPrivacyAccepted);
  EXPECT_EQ(rt.prefs().GetString(prefkeys::kName), "Bo");
  EXPECT_FALSE(rt.navigation().focusVisible()) << "a pointer player sees no focus frame";
}

// Where a screen's routine shows its loading overlay first, the press shows it
// in the same frame.
TEST_F(ScreensByKeyboard, EveryPlayButtonShowsItsLoadingOverlayInTheFrameOfThePress) {
  const struct {
    const char* scene;
    const char* button;
    const char* overlay;
  } rows[] = {
      {"Menu", "PlayGame", "loading"},        {"Quickplay", "Play", "loading"},
      {"tounament_1", "Play", "loading"},     {"tounament_2", "Play", "loading"},
      {"tounament_2", "NewTournament", "loading"}, {"Setting", "Play", "Loading"},
      {"Quit", "No", "loading"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.scene) + " " + row.button);
    Open(row.scene);
    ASSERT_TRUE(TabTo(row.button));
    EXPECT_EQ(Shown(row.overlay), nullptr);
    rt.input().SetKey(Key::Submit, true);
    d.Step();
    rt.input().SetKey(Key::Submit, false);
    EXPECT_NE(Shown(row.overlay), nullptr);
  }
}

// The tournament status starts on PLAY: the button above it only leads back
// to the team choice, and Enter on arrival should play the next match.
TEST_F(ScreensByKeyboard, TheTournamentStatusStartsOnPlay) {
  Open("tounament_2");
  EXPECT_EQ(keys.Focused(), "Play");
  keys.Press(Key::Submit);
  EXPECT_TRUE(Reaches("setting", 5.0));
}

TEST_F(ScreensByKeyboard, EscapeGoesBackWhereTheScreenHasAWayBack) {
  rt.prefs().SetString(prefkeys::kName, "Ann");
  const struct {
    const char* scene;
    const char* back;
  } rows[] = {
      {"Help", "MainMenu"}, {"Quickplay", "MainMenu"}, {"tounament_1", "MainMenu"}, {"tounament_2", "MainMenu"},
      {"setting", "MainMenu"}, {"Quit", "MainMenu"}, {"MainMenu", "Quit"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.scene);
    Open(row.scene);
    keys.Press(Key::Escape);
    EXPECT_TRUE(Reaches(row.back, 3.0));
  }
}

// The quit question starts on No, and from the main menu's column Right
// never reaches Exit: Right, Enter, Enter used to quit.
TEST_F(ScreensByKeyboard, TheMenusForgiveAStrayKey) {
  rt.prefs().SetString(prefkeys::kName, "Ann");
  Open("MainMenu");
  for (const char* name : {"QuickPlay", "Tournament", "Challenges", "Setting", "Help"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(TabTo(name));
    keys.Press(Key::Right);
    EXPECT_EQ(keys.Focused(), name);
  }
  ASSERT_TRUE(TabTo("Rate"));
  keys.Press(Key::Right);
  EXPECT_EQ(keys.Focused(), "Privacy");
  keys.Press(Key::Right);
  EXPECT_EQ(keys.Focused(), "Exit") << "the bottom row walks to it";
  keys.Press(Key::Submit);
  ASSERT_TRUE(Reaches("Quit", 2.0));
  d.Step();
  EXPECT_EQ(keys.Focused(), "No");
  keys.Press(Key::Submit);
  EXPECT_TRUE(Reaches("MainMenu", 4.0));
}

// The name panel: back on the field after Tab, typing goes on, and the
// warning about an empty name goes as soon as something is typed.
TEST_F(ScreensByKeyboard, TheNameFieldKeepsTypingAndItsWarningGoesWithTheFirstLetter) {
  Open("MainMenu");
  ASSERT_TRUE(TabTo("OK"));
  keys.Press(Key::Submit);
  ASSERT_NE(Shown("WarningText"), nullptr) << "an empty name";
  ASSERT_TRUE(TabTo("InputText"));
  ASSERT_NE(rt.navigation().editing(rt), nullptr);
  rt.navigation().Type(rt, "B");
  EXPECT_EQ(Shown("WarningText"), nullptr);
  rt.navigation().Type(rt, "o");
  ASSERT_TRUE(TabTo("OK"));
  keys.Press(Key::Submit);
  EXPECT_EQ(rt.prefs().GetString(prefkeys::kName), "Bo");
}

TEST_F(ScreensByKeyboard, EscapePausesTheMatchAndAgainResumesIt) {
  Open("Football_Match");
  d.Step(kFps);
  keys.Press(Key::Escape);
  ASSERT_EQ(rt.timeScale(), 0.0f);
  EXPECT_EQ(keys.Focused(), "Resume");
  keys.Press(Key::Escape);
  EXPECT_EQ(rt.timeScale(), 1.0f);
}

TEST_F(ScreensByKeyboard, TheMatchPausesResumesAndLeavesByKeys) {
  Open("Football_Match");
  d.Step(kFps);
  keys.Press(Key::P);
  ASSERT_EQ(rt.timeScale(), 0.0f);
  EXPECT_EQ(keys.Focused(), "Resume");
  keys.Press(Key::Down);
  EXPECT_EQ(keys.Focused(), "Menu");
  keys.Press(Key::Up);
  keys.Press(Key::Escape);
  EXPECT_EQ(rt.timeScale(), 1.0f) << "Escape resumes";
  EXPECT_EQ(keys.Focused(), "") << "nothing to focus during play";
  keys.Press(Key::P);
  keys.Press(Key::Down);
  keys.Press(Key::Submit);
  EXPECT_TRUE(Reaches("MainMenu", 3.0));
}

// Half time and full time by keys alone: "Next" plays on, "Replay" plays again.
TEST_F(ScreensByKeyboard, HalfTimeAndFullTimeByKeys) {
  rt.prefs().SetInt(prefkeys::kIsQuickmatch, prefvalues::kQuickMatch);
  Open("Football_Match");
  auto* clock = rt.FindObjectOfType<GameManager>();
  ASSERT_NE(clock, nullptr);
  // Space (the pass) takes the kick-off; the clock runs from then on.
  const auto kickOff = [&] {
    const float before = clock->timeMatch;
    for (int tries = 0; tries < 60 && clock->timeMatch == before; ++tries) {
      keys.Press(Key::Space);
      d.Step(6);
    }
  };
  kickOff();
  ASSERT_GT(clock->timeMatch, 0.0f) << "the kick-off was never taken";
  clock->timeMatch = 45.0f * 60.0f - 2.0f;
  ASSERT_TRUE(d.StepUntil([&] { return Shown(content::kHalfTimePanelName) != nullptr; }, 30 * kFps));
  d.Step(3 * kFps);  // the panel has frozen the match
  ASSERT_EQ(rt.timeScale(), 0.0f);
  EXPECT_EQ(keys.Focused(), "Next");
  keys.Press(Key::Submit);
  EXPECT_EQ(Shown(content::kHalfTimePanelName), nullptr);
  EXPECT_EQ(rt.timeScale(), 1.0f);

  kickOff();
  clock->timeMatch = 90.0f * 60.0f - 2.0f;
  ASSERT_TRUE(d.StepUntil([&] { return Shown(content::kFullTimePanelName) != nullptr; }, 30 * kFps));
  d.Step(3 * kFps);
  ASSERT_TRUE(TabTo("Replay"));
  keys.Press(Key::Submit);
  EXPECT_TRUE(d.StepUntil([&] { return Shown(content::kFullTimePanelName) == nullptr; }, 5 * kFps))
      << "Replay opened the match afresh";
}

// Space passes in play and presses the focused button on a panel. The
// full-time panel comes up a second before play stops behind it: a pass
// pressed at the whistle must not take the player off the result unseen.
TEST_F(ScreensByKeyboard, APassAtTheFinalWhistleDoesNotLeaveTheFullTimePanel) {
  rt.prefs().SetInt(prefkeys::kIsQuickmatch, prefvalues::kQuickMatch);
  Open("Football_Match");
  auto* clock = rt.FindObjectOfType<GameManager>();
  ASSERT_NE(clock, nullptr);
  const auto kickOff = [&] {
    const float before = clock->timeMatch;
    for (int tries = 0; tries < 60 && clock->timeMatch == before; ++tries) {
      keys.Press(Key::Space);
      d.Step(6);
    }
  };
  kickOff();
  clock->timeMatch = 45.0f * 60.0f - 2.0f;
  ASSERT_TRUE(d.StepUntil([&] { return Shown(content::kHalfTimePanelName) != nullptr; }, 30 * kFps));
  d.Step(3 * kFps);
  keys.Press(Key::Submit);
  ASSERT_EQ(Shown(content::kHalfTimePanelName), nullptr);
  kickOff();
  clock->timeMatch = 90.0f * 60.0f - 2.0f;
  ASSERT_TRUE(d.StepUntil([&] { return Shown(content::kFullTimePanelName) != nullptr; }, 30 * kFps));
  ASSERT_GT(rt.timeScale(), 0.0f) << "play still runs behind the new panel";
  for (int i = 0; i < 5; ++i) {
    keys.Press(Key::Space);
    keys.Press(Key::Submit);
  }
  d.Step(2 * kFps);
  EXPECT_EQ(Active(), "Football_Match");
  EXPECT_NE(Shown(content::kFullTimePanelName), nullptr) << "the result stays on screen";
  ASSERT_EQ(rt.timeScale(), 0.0f);

  // Once play has stopped the panel's buttons answer.
  ASSERT_TRUE(TabTo("Menu"));
  keys.Press(Key::Submit);
  EXPECT_TRUE(Reaches("MainMenu", 3.0));
}

}  // namespace
}  // namespace kb
