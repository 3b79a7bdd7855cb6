// The shell and the challenge levels by keys alone: menus that forgive (a
// purchase asks first, a random buy names who came, settings show what is in
// effect) and a walk over every panel, each reached the game's own way.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "content/levels.hpp"
#include "content/scenes.hpp"
#include "content/shell_scenes.hpp"
#include "content/shell_ui.hpp"
#include "game_base/pref_keys.hpp"
#include "platform/audio.hpp"
#include "platform/driver.hpp"
#include "platform/find_by_name.hpp"
#include "platform/game_object.hpp"
#include "platform/services.hpp"
#include "platform/ui.hpp"
#include "platform/ui_navigation.hpp"
#include "shell/Game_Manager_Tarvo.hpp"
#include "shell/Splash_Tarvo.hpp"

namespace kb {
namespace {

namespace pk = prefkeys;
namespace smu = content::shellmenuui;
namespace lui = content::levelui;

constexpr int kFps = 60;

class ByKeys : public ::testing::Test {
 public:
  ByKeys() : rt(d.runtime()) {
    content::InstallGame(rt);
    Splash_Tarvo::isSplashLoaded(rt) = true;
    rt.prefs().SetInt(pk::kPrivacyPolicy, 10);
  }
  void Press(std::initializer_list<Key> held) {
    for (Key k : held) rt.input().SetKey(k, true);
    d.Step();
    for (Key k : held) rt.input().SetKey(k, false);
    d.Step();
  }
  void Enter() { Press({Key::Return, Key::Submit}); }
  std::string Focused() const {
    const Component* c = rt.navigation().focused(rt);
    return c ? c->gameObject().name : "";
  }
  // Tabs until `name` has the focus; false if it never does.
  bool TabTo(const std::string& name) {
    for (int i = 0; i < 40 && Focused() != name; ++i) Press({Key::Tab});
    return Focused() == name;
  }
  bool Shown(const std::string& name) const { return FindObjectByName(rt, name) != nullptr; }
  bool Until(const std::function<bool()>& done, double seconds) {
    return d.StepUntil(done, static_cast<int>(seconds * kFps));
  }
  // The shell menu's main panel, up and focused.
  void OpenShellMenu() {
    ASSERT_TRUE(rt.LoadSceneNow(content::kShellMenuScene));
    ASSERT_TRUE(Until([&] { return Shown(smu::kPlay); }, 5.0));
    d.Step();
  }

  HeadlessDriver d{1};
  Runtime& rt;
};

// 1500 coins used to go on one Enter: now Buy asks, No keeps the coins, Yes
// buys; a random buy names the footballer it brought.
TEST_F(ByKeys, APurchaseAsksOnceAndARandomBuyNamesWhoCame) {
  rt.prefs().SetInt(pk::kTotalCash, 3000);
  OpenShellMenu();
  Enter();  // PLAY
  ASSERT_TRUE(Until([&] { return Shown(smu::kBuyRandom); }, 5.0));
  d.Step();
  ASSERT_TRUE(TabTo(std::string(smu::kBuyPrefix) + "1"));
  Enter();
  ASSERT_TRUE(Shown("BuyPanel"));
  EXPECT_EQ(Focused(), "BuyNo") << "the question starts on No";
  EXPECT_EQ(rt.prefs().GetInt(pk::kTotalCash), 3000);
  Enter();
  EXPECT_FALSE(Shown("BuyPanel"));
  EXPECT_EQ(rt.prefs().GetInt(pk::kTotalCash), 3000) << "No spends nothing";
  ASSERT_TRUE(TabTo(std::string(smu::kBuyPrefix) + "1"));
  Enter();
  Press({Key::Left});
  ASSERT_EQ(Focused(), smu::kBuyYes);
  Enter();
  EXPECT_EQ(rt.prefs().GetInt(pk::kTotalCash), 1500);
  EXPECT_EQ(rt.prefs().GetInt(pk::DisableCharacterKey(1)), 1);

  ASSERT_TRUE(TabTo(smu::kBuyRandom));
  Enter();
  ASSERT_TRUE(TabTo(smu::kBuyYes));
  Enter();
  EXPECT_EQ(rt.prefs().GetInt(pk::kTotalCash), 0);
  ASSERT_TRUE(Shown("RevealPanel"));
  const Text* said = FindObjectByName(rt, "RevealText")->GetComponent<Text>();
  int bought = -1;
  for (int i = 2; i < 6; ++i)
    if (rt.prefs().GetInt(pk::DisableCharacterKey(i)) == 1) bought = i;
  ASSERT_GE(bought, 2);
  EXPECT_EQ(said->text.rfind("You got ", 0), 0u) << said->text;
  Press({Key::Escape});
  EXPECT_FALSE(Shown("RevealPanel"));

  // Too few coins: no question, the shop says why.
  ASSERT_TRUE(TabTo(smu::kBuyRandom));
  Enter();
  EXPECT_FALSE(Shown("BuyPanel"));
  EXPECT_TRUE(Shown("NoMoneyPanel"));
}

// The settings light the half of each pair that is in effect, and the coin
// shop, whose one offer is a video, is not offered where videos are not.
TEST_F(ByKeys, ShellSettingsShowWhatIsInEffectAndTheCoinShopNeedsVideos) {
  OpenShellMenu();
  EXPECT_FALSE(Shown("MenuShop"));
  ASSERT_TRUE(TabTo("MenuSettings"));
  Enter();
  ASSERT_TRUE(Shown("ShellSettingsPanel"));
  const auto lit = [&](const char* name) {
    return FindObjectByName(rt, name)->GetComponent<Image>()->color == content::shellui::kChosen;
  };
  EXPECT_TRUE(lit("ShellSoundOn"));
  EXPECT_FALSE(lit("ShellSoundOff"));
  ASSERT_TRUE(TabTo("ShellSoundOff"));
  Enter();
  EXPECT_FALSE(lit("ShellSoundOn"));
  EXPECT_TRUE(lit("ShellSoundOff"));
  ASSERT_TRUE(TabTo("ShellMusicOff"));
  Enter();
  EXPECT_TRUE(lit("ShellMusicOff"));
  EXPECT_FALSE(lit("ShellMusicOn"));
}


// ---------------------------------------------------------------- the walk
//
// Every panel of the challenges menu and of a level, each reached the way a
// player gets there. On each, Tab walks the panel's buttons in reading order
// (rows from the top, each left to right), the arrows reach every one of them
// from where the focus starts, and Enter on each one presses it.

class PanelWalkTest;
struct PanelWalk {
  const char* panel;
  std::function<void(PanelWalkTest&)> open;  // from a fresh run to the panel, focused
  std::vector<std::string> order;     // its buttons in reading order
  bool arrows = true;                 // false: Tab stops over play (the HUD)
};

class PanelWalkTest : public ByKeys {
 public:
  void OpenLevel(int keys = 0, int gift = 0, int rateUs = 0) {
    rt.prefs().SetInt(pk::kTotalKeys, keys);
    rt.prefs().SetInt(pk::kGiftFill, gift);
    rt.prefs().SetInt(pk::kRateUs, rateUs);
    rt.prefs().SetInt(pk::kLevelNumber, 0);
    ASSERT_TRUE(rt.LoadSceneNow(content::LevelSceneName(0)));
    d.Step(2);
  }
  void Play() {
    Enter();  // Tap to play
    d.Step();
  }
  void Won() {
    Play();
    rt.FindObjectOfType<Game_Manager_Tarvo>()->Level_Complete();
  }
  void Wait(const std::string& name, double seconds = 10.0) {
    ASSERT_TRUE(Until([&] { return Shown(name); }, seconds)) << name;
    d.Step(2);
  }
  // Every focus the arrows reach from the panel's first focus.
  std::vector<std::string> ReachedByArrows() {
    std::vector<std::string> seen{Focused()};
    for (std::size_t i = 0; i < seen.size(); ++i)
      for (Key k : {Key::Up, Key::Down, Key::Left, Key::Right}) {
        auto* b = FindObjectByName(rt, seen[i])->GetComponent<Button>();
        rt.navigation().PointerPressed(rt, *b);  // stand on it (the next key shows the focus)
        Press({k});
        if (std::find(seen.begin(), seen.end(), Focused()) == seen.end()) seen.push_back(Focused());
      }
    return seen;
  }
};

std::vector<PanelWalk> Walks() {
  using W = PanelWalkTest;
  const std::string b = smu::kBuyPrefix;
  auto characters = [](W& w) {
    w.OpenShellMenu();
    w.Enter();
    w.Wait(smu::kBuyRandom);
  };
  auto mode = [characters](W& w) {
    characters(w);
    ASSERT_TRUE(w.TabTo(smu::kCharactersPlay));
    w.Enter();
    w.Wait(smu::kLadder);
  };
  return {
      {"privacy", [](W& w) {
         w.rt.prefs().SetInt(pk::kPrivacyPolicy, 0);
         ASSERT_TRUE(w.rt.LoadSceneNow(content::kShellMenuScene));
         w.Wait(smu::kAcceptPrivacy);
       }, {"ReadPrivacy", smu::kAcceptPrivacy}},
      {"menu", [](W& w) { w.OpenShellMenu(); },
       {smu::kPlay, "MenuSettings", "MenuRate", "MenuMore", "MenuPrivacy", "MenuShare", smu::kExit}},
      {"characters", characters,
       {std::string(smu::kSelectPrefix) + "0", b + "1", b + "2", b + "3", b + "4", b + "5", smu::kBuyRandom,
        "CharactersBack", smu::kCharactersPlay}},
      {"not enough coins", [characters](W& w) {
         characters(w);
         ASSERT_TRUE(w.TabTo(smu::kBuyRandom));
         w.Enter();
         w.Wait("NoMoneyClose");
       }, {"NoMoneyClose"}},
      {"purchase question", [characters](W& w) {
         w.rt.prefs().SetInt(pk::kTotalCash, 1500);
         characters(w);
         ASSERT_TRUE(w.TabTo(smu::kBuyRandom));
         w.Enter();
         w.Wait("BuyNo");
       }, {smu::kBuyYes, "BuyNo"}},
      {"random footballer", [characters](W& w) {
         w.rt.prefs().SetInt(pk::kTotalCash, 1500);
         characters(w);
         ASSERT_TRUE(w.TabTo(smu::kBuyRandom));
         w.Enter();
         ASSERT_TRUE(w.TabTo(smu::kBuyYes));
         w.Enter();
         w.Wait("RevealClose");
       }, {"RevealClose"}},
      {"mode", mode, {smu::kLadder, "ModeQuick", "ModeBack"}},
      {"levels", [mode](W& w) {
         mode(w);
         w.Enter();
         w.Wait(std::string(smu::kLevelPrefix) + "0");
       }, {std::string(smu::kLevelPrefix) + "0", "LevelsBack"}},
      {"settings", [](W& w) {
         w.OpenShellMenu();
         ASSERT_TRUE(w.TabTo("MenuSettings"));
         w.Enter();
         w.Wait("ShellSettingsClose");
       }, {"ShellSoundOn", "ShellSoundOff", "ShellMusicOn", "ShellMusicOff", "ShellSettingsClose"}},
      {"exit", [](W& w) {
         w.OpenShellMenu();
         ASSERT_TRUE(w.TabTo(smu::kExit));
         w.Enter();
         w.Wait(smu::kExitYes);
       }, {smu::kExitYes, "ExitNo"}},
      {"pre-play", [](W& w) { w.OpenLevel(); }, {lui::kTapToPlay}},
      {"HUD", [](W& w) {
         w.OpenLevel();
         w.Play();
         w.Press({Key::Tab});
       }, {"HudRetry", "HudSettings", "HudPause"}, false},
      {"pause", [](W& w) {
         w.OpenLevel();
         w.Play();
         w.Press({Key::Escape});
       }, {"PauseResume", "PauseSettings", "PauseRetry", "PauseMenu"}},
      {"level settings", [](W& w) {
         w.OpenLevel();
         w.Play();
         w.Press({Key::Escape});
         ASSERT_TRUE(w.TabTo("PauseSettings"));
         w.Enter();
       }, {"SoundOn", "SoundOff", "MusicOn", "MusicOff", "SettingsPrivacy", "SettingsRate", "SettingsMore",
           "SettingsShare", "SettingsClose"}},
      {"rate us", [](W& w) { w.OpenLevel(0, 0, 2); },
       {lui::kRateClose, std::string(lui::kStarPrefix) + "1", std::string(lui::kStarPrefix) + "2", std::string(lui::kStarPrefix) + "3",
        std::string(lui::kStarPrefix) + "4", std::string(lui::kStarPrefix) + "5"}},
      {"key boxes", [](W& w) {
         w.OpenLevel(3);
         w.Won();
         w.Wait(std::string(lui::kKeyBoxPrefix) + "0");
       }, {std::string(lui::kKeyBoxPrefix) + "0", std::string(lui::kKeyBoxPrefix) + "1",
           std::string(lui::kKeyBoxPrefix) + "2"}},
      {"complete", [](W& w) {
         w.OpenLevel();
         w.Won();
         w.Wait(lui::kCollect);
       }, {lui::kCollect}},
      {"gift box", [](W& w) {
         w.OpenLevel();
         w.Won();
         w.Wait(lui::kCollect);
         w.Enter();
         w.Wait(lui::kGiftNext);
       }, {lui::kGiftNext}},
      {"gift opened", [](W& w) {
         w.OpenLevel(0, 4);
         w.Won();
         w.Wait(lui::kClaim, 15.0);
       }, {lui::kClaim}},
      {"failed", [](W& w) {
         w.OpenLevel();
         w.Play();
         w.rt.FindObjectOfType<Game_Manager_Tarvo>()->Level_Faile();
         w.Wait(lui::kRetry);
       }, {lui::kRetry, lui::kMenu}},
  };
}

TEST_F(PanelWalkTest, EveryPanelIsWalkedAndPressedByKeysAlone) {
  for (const PanelWalk& walk : Walks()) {
    SCOPED_TRACE(walk.panel);
    // A fresh run for every visit: what one press did stays out of the next.
    const auto fresh = [&] {
      rt.prefs().SetInt(pk::kTotalCash, 0);
      rt.prefs().SetInt(pk::kPrivacyPolicy, 10);
      walk.open(*this);
    };
    fresh();
    if (HasFatalFailure()) return;
    ASSERT_NE(Focused(), "") << "the panel starts focused";
    // Tab: the reading order, from the first focus round to it again.
    std::vector<std::string> tabbed{Focused()};
    for (std::size_t i = 0; i < walk.order.size(); ++i) {
      Press({Key::Tab});
      tabbed.push_back(Focused());
    }
    EXPECT_EQ(tabbed.front(), tabbed.back()) << "Tab comes round";
    tabbed.pop_back();
    const auto first = std::find(walk.order.begin(), walk.order.end(), tabbed.front());
    ASSERT_NE(first, walk.order.end()) << tabbed.front();
    std::vector<std::string> expected(first, walk.order.end());
    expected.insert(expected.end(), walk.order.begin(), first);
    EXPECT_EQ(tabbed, expected);

    if (walk.arrows) {
      std::vector<std::string> reached = ReachedByArrows();
      std::sort(reached.begin(), reached.end());
      std::vector<std::string> all = walk.order;
      std::sort(all.begin(), all.end());
      EXPECT_EQ(reached, all) << "the arrows reach every button";
    }

    for (const std::string& name : walk.order) {
      SCOPED_TRACE(name);
      fresh();
      if (HasFatalFailure()) return;
      ASSERT_TRUE(TabTo(name));
      Button* button = FindObjectByName(rt, name)->GetComponent<Button>();
      int presses = 0;
      button->onClick = [&presses, then = button->onClick] {
        ++presses;
        if (then) then();
      };
      Enter();
      EXPECT_EQ(presses, 1);
    }
  }
}

}  // namespace
}  // namespace kb
