// The shell and the challenge levels by keys alone: menus that forgive (a
// purchase asks first, a random buy names who came, settings show what is in
// effect) and a walk over every panel, each reached the game's own way.
#include <gtest/gtest.h>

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
 protected:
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

}  // namespace
}  // namespace kb
