// Menu screens: main menu (both variants), start screen, quit, help, the name
// panel, the typing loading screens and the loader with a loading screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/scenes.hpp"
#include "content/screens_menu.hpp"
#include "content/sounds.hpp"
#include "frontend/HelpScript.hpp"
#include "frontend/LoadingScreenLoader.hpp"
#include "frontend/LoadingScript.hpp"
#include "frontend/LoadingSplash.hpp"
#include "frontend/MainMenuManager.hpp"
#include "frontend/MainMenuNewManager.hpp"
#include "frontend/Menu.hpp"
#include "frontend/Quit.hpp"
#include "frontend/SceneManagment.hpp"
#include "frontend/TypingLoadingText.hpp"
#include "frontend/links.hpp"
#include "game_base/pref_keys.hpp"
#include "platform/audio.hpp"
#include "platform/driver.hpp"
#include "platform/ui.hpp"
#include "presentation/GameSoundManager.hpp"
#include "presentation/LinkMessage.hpp"

namespace kb {
namespace {

// A binary frame time keeps every wait of these screens a whole number of frames.
constexpr float kFrame = 1.0f / 64.0f;
// Must stay the inverse of kFrame, since the helpers below turn seconds into frames with it: a
// wait of 1.5 s is 96 frames.
constexpr int kFps = 64;

using Calls = std::vector<std::string>;

// Gives each test a runtime of its own with the menu scenes registered and advertising, browser
// and application replaced by objects the test can read and set. Tests that compare several
// starting states build another HeadlessDriver per row instead, because the stored preferences and
// the clock of this one carry over from one step to the next.
class MenuScreens : public ::testing::Test {
 protected:
  MenuScreens() : driver_(1, kFrame), rt(driver_.runtime()) {
    rt.SetAdvertising(&ads);
    rt.SetBrowser(&browser);
    app.linkSettings.privacyPolicyPage = kPrivacyPage;
    rt.SetApplication(&app);
    content::RegisterMenuScenes(rt.registry());
    // Screens owned elsewhere: empty stand-ins so a load can be seen to land.
    for (const char* name : {"Quickplay", "tounament_1", "tounament_2", "setting", "Setting"})
      if (!rt.registry().Find(name)) rt.registry().Add(name, -1, [](Scene&) {});
  }

  // An empty name stands for no active scene, so a comparison simply fails instead of following a
  // null pointer.
  std::string Active() const {
    const Scene* s = rt.activeScene();
    return s ? s->name() : "";
  }
  void Step(int frames = 1) { driver_.Step(frames); }
  // Rounds to the nearest frame rather than cutting off, so a product just under a whole number
  // does not lose one. StepSeconds(0.5 - kFrame) runs 31 frames, which leaves a test one frame
  // short of the half second.
  void StepSeconds(double s) { Step(static_cast<int>(std::lround(s * kFps))); }
  // Seconds until `scene` becomes the active scene (or -1 within `limit`).
  double SecondsUntil(const std::string& scene, double limit = 20.0) {
    // Steps first and looks afterwards, so the shortest answer is one frame, 1/64 s, even if the
    // scene was already active. The default limit of 20 s allows 1280 frames.
    for (int f = 1; f <= limit * kFps; ++f) {
      Step();
      if (Active() == scene) return f / static_cast<double>(kFps);
    }
    return -1.0;
  }
  // Loads a registered scene and runs its first frame (Start).
  void Open(const std::string& scene) {
    // A failed ASSERT leaves only this helper, not the test that called it, so the test runs on
    // with whatever scene was active before.
    ASSERT_TRUE(rt.LoadSceneNow(scene));
    Step();
  }
  // Returns the first button on an object of that name, or null. Buttons on hidden objects are
  // found too, which the name panel test relies on: finding one does not mean it can be pressed,
  // only Click() tells that.
  Button* ButtonNamed(const std::string& name) {
    Button* found = nullptr;
    rt.ForEachComponent([&](Component& c) {
      if (!found && c.gameObject().name == name)
        if (auto* b = dynamic_cast<Button*>(&c)) found = b;
    });
    return found;
  }
  // Takes the sound as a pointer to member, so one helper serves any source of the manager. It
  // gives 0 when the manager or the source is absent, so a count of 0 does not show that a manager
  // exists.
  static int Plays(Runtime& on, AudioSource* GameSoundManager::*source) {
    auto* m = GameSoundManager::instance(on);
    return m && m->*source ? (m->*source)->playCount() : 0;
  }
  static int Clicks(Runtime& on) { return Plays(on, &GameSoundManager::btnSound); }

  // Must be declared before rt: members are initialised in the order of their declaration, and rt
  // is bound to this driver's runtime.
  HeadlessDriver driver_;
  Runtime& rt;
  static constexpr const char* kPrivacyPage = "file:///opt/kickabout/share/kickabout/privacy.html";
  const LinkSettings& links() const { return app.links(); }
  // The box telling the player a link did not open, or null.
  LinkMessage* Message() const { return rt.FindObjectOfType<LinkMessage>(); }

  // The recorders keep each request in order in a list. Tests clear the list after opening a scene
  // when they want to see only what a press causes and not what the screen asked for at its start.
  RecordingAdvertising ads;
  RecordingBrowser browser;
  DefaultApplication app;
};

// ---------------------------------------------------------------- main menu

// The menu with the older variant's out animations on its buttons.
void BuildAnimatedMainMenu(Scene& scene) {
  CreateGameSoundManager(scene);
  // Starts hidden so that a test can see the moment the menu shows it.
  GameObject& loading = scene.CreateObject("loading");
  loading.SetActive(false);
  auto& m = scene.CreateObject("MainMenuManager").AddComponent<MainMenuManager>();
  m.loading = &loading;
  // Every button gets all the lower-case clips, so which one plays is the manager's choice and not
  // a matter of what is there. QuickPlay holds both "out_QuickPlay" and "out_quickplay", and the
  // route test expects the second; Setting and Exit hold clips as well and must still stay at
  // rest.
  for (const char* name : {"QuickPlay", "Tournament", "Help", "Privacy", "Rate", "Setting", "Exit"}) {
    auto& a = scene.CreateObject(name).AddComponent<Animation>();
    a.AddClip(std::string("out_") + name, 1.0f);
    a.AddClip("out_quickplay", 1.0f).AddClip("out_tournament", 1.0f).AddClip("out_help", 1.0f);
    a.AddClip("out_privacy", 1.0f).AddClip("out_rate", 1.0f);
  }
}

// First-run defaults are written only while the store has no first-run mark, so each row starts a
// driver of its own instead of sharing the fixture's store.
TEST_F(MenuScreens, MainMenuStartWritesTheVariantsFirstRunDefaultsAndSetsTheSound) {
  rt.registry().Add("AnimatedMainMenu", -1, BuildAnimatedMainMenu);
  struct Row {
    const char* scene;
    // The stored value runs against the usual flag: 0 is sound on and 1 is sound off. The newer
    // menu therefore starts with its music and the animated one starts silent.
    int soundWritten;
    bool musicPlays;   // "sound" 0 plays the menu music, anything else stops it
    bool crowdStops;   // the crowd stops only while sound is on
    // The whole list is compared in order, so the empty one of the animated menu means its start
    // may ask for no advertising at all.
    Calls startAds;
  };
  const Row rows[] = {
      {"MainMenu", 0, true, true, {"ShowBannerTopSmart"}},
      {"AnimatedMainMenu", 1, false, false, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.scene);
    HeadlessDriver d(1, kFrame);
    Runtime& r = d.runtime();
    RecordingAdvertising rec;
    r.SetAdvertising(&rec);
    content::RegisterMenuScenes(r.registry());
    r.registry().Add("AnimatedMainMenu", -1, BuildAnimatedMainMenu);
    // With a name stored the name panel stays closed and the menu itself is what starts.
    r.prefs().SetString(prefkeys::kName, "Ann");
    // Frozen before the load so that the check for 1.0 can only pass if the menu's start sets the
    // scale back.
    r.SetTimeScale(0.0f);
    ASSERT_TRUE(r.LoadSceneNow(row.scene));
    ASSERT_NE(GameSoundManager::instance(r), nullptr);
    // Started by hand between the load and the first frame. If it were not playing, the row that
    // expects the crowd to stop would pass without anything stopping it.
    GameSoundManager::instance(r)->gameBackgroundMusic->Play();
    d.Step();
    EXPECT_EQ(r.timeScale(), 1.0f);
    EXPECT_EQ(r.prefs().GetInt(prefkeys::kFirstTime), 1);
    EXPECT_EQ(r.prefs().GetInt(prefkeys::kFlagPlayerNo), 0);
    EXPECT_EQ(r.prefs().GetInt(prefkeys::kFlagOplayerNo), 2);
    EXPECT_EQ(r.prefs().GetInt(prefkeys::kSound), row.soundWritten);
    EXPECT_EQ(GameSoundManager::instance(r)->menuBackgroundMusic->isPlaying(), row.musicPlays);
    EXPECT_EQ(GameSoundManager::instance(r)->gameBackgroundMusic->isPlaying(), !row.crowdStops);
    EXPECT_EQ(rec.calls, row.startAds);
  }
}

TEST_F(MenuScreens, MainMenuKeepsStoredSettingsAfterTheFirstRun) {
  // Marks the first run as done. The sound 1 and the player number 5 stored next both differ from
  // this menu's defaults, 0 and 0, so a start that wrote them again would be caught.
  rt.prefs().SetInt(prefkeys::kFirstTime, 1);
  rt.prefs().SetInt(prefkeys::kSound, 1);
  rt.prefs().SetInt(prefkeys::kFlagPlayerNo, 5);
  rt.prefs().SetString(prefkeys::kName, "Ann");
  Open("MainMenu");
  EXPECT_EQ(rt.prefs().GetInt(prefkeys::kSound), 1);
  EXPECT_EQ(rt.prefs().GetInt(prefkeys::kFlagPlayerNo), 5);
  EXPECT_FALSE(GameSoundManager::instance(rt)->menuBackgroundMusic->isPlaying());
}

// One press and what has to follow from it. Both menus share the route and its times; they differ
// in the advertising they ask for, hence the two lists at the end.
struct RouteRow {
  const char* button;
  int teamSet;            // "is_tounament_team_set" before the press
  int quickmatchWritten;  // -1: "is_Quickmatch" untouched
  const char* scene;
  // Counted from the press and not from the moment `loading` shows, so it includes loadingAfter.
  // For QuickPlay `loading` shows at frame 128 and the scene lands at frame 192.
  double total;           // seconds from the press to the new scene
  double loadingAfter;    // seconds until `loading` shows
  Calls adsNew;           // MainMenuNewManager
  Calls adsAnimated;      // MainMenuManager
};

// Tournament stands here twice because the stored team decides its target: with 0 it opens
// tounament_1 after 3.0 s, with 4 it opens tounament_2 after 2.5 s.
const RouteRow kRoutes[] = {
    {"QuickPlay", 0, 1, "Quickplay", 3.0, 2.0, {"ShowBannerTopSmart"}, {"ShowInterstitial"}},
    {"Tournament", 0, 0, "tounament_1", 3.0, 1.5, {"ShowBannerTopSmart", "ShowInterstitial"}, {"ShowInterstitial"}},
    {"Tournament", 4, 0, "tounament_2", 2.5, 1.5, {"ShowBannerTopSmart", "ShowInterstitial"}, {"ShowInterstitial"}},
    {"Setting", 0, -1, "setting", 4.5, 1.5, {"ShowBannerTopSmart", "ShowInterstitial"}, {"ShowInterstitial"}},
    {"Help", 0, -1, "Help", 1.5, 1.0, {"ShowBannerTopSmart"}, {"ShowInterstitial"}},
};

// Runs each route against both menus on a fresh driver, then walks the wait frame by frame at its
// two turning points, so that being one frame early or late fails.
TEST_F(MenuScreens, MainMenuButtonsWriteTheMatchKindAndLoadTheirSceneOnTime) {
  for (bool animated : {false, true}) {
    for (const RouteRow& row : kRoutes) {
      SCOPED_TRACE(std::string(animated ? "MainMenuManager " : "MainMenuNewManager ") + row.button + " team set " +
                   std::to_string(row.teamSet));
      HeadlessDriver d(1, kFrame);
      Runtime& r = d.runtime();
      RecordingAdvertising rec;
      r.SetAdvertising(&rec);
      content::RegisterMenuScenes(r.registry());
      for (const char* name : {"Quickplay", "tounament_1", "tounament_2", "setting"})
        r.registry().Add(name, -1, [](Scene&) {});
      r.registry().Add("AnimatedMainMenu", -1, BuildAnimatedMainMenu);
      r.prefs().SetString(prefkeys::kName, "Ann");
      // No route writes a 7, so finding it afterwards proves that Setting and Help left the match
      // kind alone.
      r.prefs().SetInt(prefkeys::kIsQuickmatch, 7);
      r.prefs().SetInt(prefkeys::kIsTournamentTeamSet, row.teamSet);
      r.prefs().SetInt(prefkeys::kFirstTime, 1);  // sound on for both variants, so clicks are heard
      const std::string menuScene = animated ? "AnimatedMainMenu" : "MainMenu";
      ASSERT_TRUE(r.LoadSceneNow(menuScene));
      d.Step();
      // Drops what the menu asked for at its start; the lists in the rows hold only what follows
      // the press.
      rec.calls.clear();
      const int clicksBefore = Clicks(r);

      // The animated fixture scene has no Button components, so its controller is called directly.
      // The real menu is pressed through its button, which also covers the link from the button to
      // the controller.
      if (animated) {
        r.FindObjectOfType<MainMenuManager>()->MenuBtnController(row.button);
      } else {
        Button* b = nullptr;
        r.ForEachComponent([&](Component& c) {
          if (!b && c.gameObject().name == row.button) b = dynamic_cast<Button*>(&c);
        });
        ASSERT_NE(b, nullptr);
        ASSERT_TRUE(b->Click());
      }
      EXPECT_EQ(Clicks(r), clicksBefore + 1);
      EXPECT_EQ(r.prefs().GetInt(prefkeys::kIsQuickmatch), row.quickmatchWritten < 0 ? 7 : row.quickmatchWritten);

      // The clips belong to the whole menu and not to the pressed button: whichever route is
      // taken, the five objects named here play their own clip at once, while Setting and Exit do
      // not move.
      if (animated) {
        const std::pair<const char*, const char*> outs[] = {{"QuickPlay", "out_quickplay"},
                                                            {"Tournament", "out_tournament"},
                                                            {"Help", "out_help"},
                                                            {"Privacy", "out_privacy"},
                                                            {"Rate", "out_rate"}};
        r.ForEachComponent([&](Component& c) {
          auto* a = dynamic_cast<Animation*>(&c);
          if (!a) return;
          const std::string& name = c.gameObject().name;
          bool expected = false;
          for (const auto& [object, clip] : outs)
            if (name == object) {
              expected = true;
              EXPECT_TRUE(a->IsPlaying(clip)) << name;
            }
          if (!expected) {
            EXPECT_FALSE(a->isPlaying()) << name << " has no out clip";
          }
        });
      }

      // `loading` shows after the first wait, the scene lands after the total.
      GameObject* loading = nullptr;
      // The search goes through MainMenuCommon, the type both managers have in common, so one
      // lookup serves both menus. It keeps going until it finds a `loading` that is set.
      r.ForEachComponent([&](Component& c) {
        if (!loading) loading = dynamic_cast<MainMenuCommon*>(&c) ? static_cast<MainMenuCommon&>(c).loading : nullptr;
      });
      ASSERT_NE(loading, nullptr);
      // Each turning point is checked on both sides. For a wait of 1.5 s, 95 frames must leave
      // `loading` hidden and the 96th must show it.
      const int loadingFrames = static_cast<int>(std::lround(row.loadingAfter * kFps));
      d.Step(loadingFrames - 1);
      EXPECT_FALSE(loading->activeSelf());
      d.Step();
      EXPECT_TRUE(loading->activeSelf());
      const int totalFrames = static_cast<int>(std::lround(row.total * kFps));
      // Takes off the frames already run and one more, to stop just before the change: for 3.0 s
      // in total with `loading` at 2.0 s, 192 - 128 - 1 = 63 frames.
      d.Step(totalFrames - loadingFrames - 1);
      ASSERT_EQ(r.activeScene()->name(), menuScene) << "left too early";
      d.Step();
      EXPECT_EQ(r.activeScene()->name(), row.scene);
      // Compared on the very frame the scene lands. Help asks for a banner of its own on its first
      // frame, and one more step would add that to the list.
      EXPECT_EQ(rec.calls, animated ? row.adsAnimated : row.adsNew);
    }
  }
}

TEST_F(MenuScreens, MainMenuLinksExitAndUnknownButtons) {
  rt.prefs().SetString(prefkeys::kName, "Ann");
  Open("MainMenu");
  auto& menu = *rt.FindObjectOfType<MainMenuNewManager>();
  ads.calls.clear();
  // The baseline for the unknown names: a press that started a wait would raise the number of
  // routines even before its effect could be seen.
  const std::size_t routines = rt.routineCount();

  // The match has to be exact: another case, a trailing space or a name no button has must all do
  // nothing.
  for (const char* unknown : {"quickplay", "", "Shop", "Exit "}) {
    menu.MenuBtnController(unknown);
  }
  EXPECT_EQ(Clicks(rt), 0) << "an unknown button does not even click";
  EXPECT_EQ(rt.routineCount(), routines);
  EXPECT_TRUE(browser.urls.empty());
  // Longer than the slowest route, the 4.5 s of Setting, so a scene change still on its way would
  // have landed by now.
  StepSeconds(6.0);
  EXPECT_EQ(Active(), "MainMenu");
  EXPECT_TRUE(ads.calls.empty());

  menu.MenuBtnController("Rate");
  menu.MenuBtnController("Privacy");
  EXPECT_EQ(Clicks(rt), 2);
  EXPECT_EQ(browser.urls, (Calls{links().storePagePrefix + "org.kickabout.game", kPrivacyPage}));
  EXPECT_EQ(Message(), nullptr) << "the browser took both: no message";

  ButtonNamed("Exit")->Click();
  EXPECT_EQ(Clicks(rt), 3);
  Step(2);  // the load lands at the end of the frame, the quit screen starts on the next
  EXPECT_EQ(Active(), "Quit");
  EXPECT_EQ(ads.calls, Calls{"ShowBannerTopSmart"}) << "only the quit screen's banner, no interstitial";
}

TEST_F(MenuScreens, MainMenuBackKeyShowsAnInterstitialThenTheQuitScreen) {
  rt.prefs().SetString(prefkeys::kName, "Ann");
  Open("MainMenu");
  ads.calls.clear();
  rt.input().SetKey(Key::Escape, true);
  Step();
  EXPECT_EQ(Active(), "Quit");
  // Guards front(), which must not be called on an empty list. Only the first entry is compared,
  // so the test does not depend on whether the quit screen has already asked for its own banner.
  ASSERT_FALSE(ads.calls.empty());
  EXPECT_EQ(ads.calls.front(), "ShowInterstitial");
}

// In a browser the game cannot close its tab: neither menu offers Exit, the
// row it stood in closes up round the middle, and the back key stays in the
// main menu.
TEST_F(MenuScreens, WhereTheGameCannotQuitNoMenuOffersExit) {
  app.quitAllowed = false;
  rt.prefs().SetString(prefkeys::kName, "Ann");
  const Vec2 screen{1280.0f, 720.0f};
  rt.SetScreenSize(screen);
  struct Row {
    const char* scene;
    const char* left;
    const char* right;
  };
  for (const Row& row : {Row{"Menu", "Rate", "More"}, Row{"MainMenu", "Rate", "Privacy"}}) {
    SCOPED_TRACE(row.scene);
    Open(row.scene);
    // ButtonNamed also finds hidden buttons, so null here means that Exit is not in the scene at
    // all, not merely that it is switched off.
    EXPECT_EQ(ButtonNamed("Exit"), nullptr);
    Button* left = ButtonNamed(row.left);
    Button* right = ButtonNamed(row.right);
    ASSERT_TRUE(left && right);
    const Rect a = left->GetComponent<UiRect>()->ScreenRect(screen);
    const Rect b = right->GetComponent<UiRect>()->ScreenRect(screen);
    // The middle between the left edge of one button and the right edge of the other must lie at
    // 640 on the 1280 wide screen, give or take one unit. A gap left where Exit stood would shift
    // it.
    EXPECT_NEAR((a.x + b.x + b.width) / 2.0f, screen.x / 2.0f, 1.0f) << "the row is centred";
    EXPECT_GT(b.x, a.x + a.width) << "the two stay apart";
  }
  // Acts on MainMenu, the last row opened above, so the order of the rows matters. Three frames
  // are enough for a load begun by the key to land, as the quit screen normally comes up after
  // one.
  rt.input().SetKey(Key::Escape, true);
  Step(3);
  rt.input().SetKey(Key::Escape, false);
  EXPECT_EQ(Active(), "MainMenu");
  EXPECT_FALSE(rt.application().quitRequested());
}

// The plain identifier is joined to the prefix as it stands. One that holds a space, an ampersand
// or a line break is not escaped but refused, so no half-valid store address is ever built from
// it.
TEST(StorePageUrl, OnlyAPlainIdentifierIsAppended) {
  const LinkSettings settings;
  EXPECT_EQ(links::StorePageUrl(settings, "org.kickabout.game"), settings.storePagePrefix + "org.kickabout.game");
  for (const char* odd : {"", "a b", "x&y=1", "../evil", "id\n"})
    EXPECT_EQ(links::StorePageUrl(settings, odd), "") << odd;
}

// ---------------------------------------------------------------- start screen

TEST_F(MenuScreens, StartScreenShowsTheStoredMusicToggle) {
  struct Row {
    int stored;
    bool toggleOn;
    bool musicPlays;
  };
  // Only a stored 1 counts as on. The 3 shows that any other number is not taken as true just
  // because it is not zero.
  for (const Row& row : {Row{1, true, true}, Row{0, false, false}, Row{3, false, false}}) {
    SCOPED_TRACE(row.stored);
    HeadlessDriver d(1, kFrame);
    Runtime& r = d.runtime();
    RecordingAdvertising rec;
    r.SetAdvertising(&rec);
    content::RegisterMenuScenes(r.registry());
    r.prefs().SetInt(prefkeys::kMenuSoundToggle, row.stored);
    ASSERT_TRUE(r.LoadSceneNow("Menu"));
    d.Step();
    auto& menu = *r.FindObjectOfType<Menu>();
    EXPECT_EQ(menu.btnSound->isOn, row.toggleOn);
    EXPECT_EQ(r.FindWithTag("BGS")->GetComponent<AudioSource>()->isPlaying(), row.musicPlays);
    // Setting the toggle from the store must not write back to it: a stored 3 stays 3 although the
    // toggle shows off.
    EXPECT_EQ(r.prefs().GetInt(prefkeys::kMenuSoundToggle), row.stored);
    EXPECT_FALSE(menu.loading->activeSelf());
    EXPECT_EQ(rec.calls, Calls{"ShowBannerTopSmart"});
  }
}

TEST_F(MenuScreens, StartScreenToggleSwitchesTheMusicAndLeavesTheGameSound) {
  // The game's sound has its own key, and its values run the other way: 1 is off there, while 1 in
  // the music toggle's key is on. Set beforehand, it shows at the end that the toggle did not
  // touch it.
  rt.prefs().SetInt(prefkeys::kSound, 1);
  Open("Menu");
  auto& menu = *rt.FindObjectOfType<Menu>();
  AudioSource& music = *rt.FindWithTag("BGS")->GetComponent<AudioSource>();
  menu.btnSound->SetIsOn(true);
  EXPECT_EQ(rt.prefs().GetInt(prefkeys::kMenuSoundToggle), 1);
  EXPECT_TRUE(music.isPlaying());
  menu.btnSound->SetIsOn(false);
  EXPECT_EQ(rt.prefs().GetInt(prefkeys::kMenuSoundToggle), 0);
  EXPECT_FALSE(music.isPlaying());
  EXPECT_EQ(rt.prefs().GetInt(prefkeys::kSound), 1);
  EXPECT_EQ(Clicks(rt), 0);
}

TEST_F(MenuScreens, StartScreenPlayOpensTheMainMenuAfterTwoSeconds) {
  Open("Menu");
  auto& menu = *rt.FindObjectOfType<Menu>();
  ads.calls.clear();
  ButtonNamed("PlayGame")->Click();
  EXPECT_TRUE(menu.loading->activeSelf());
  // 31 frames after the press nothing has been asked for; the 32nd, at 0.5 s, brings both
  // requests.
  StepSeconds(0.5 - kFrame);
  EXPECT_TRUE(ads.calls.empty());
  Step();
  EXPECT_EQ(ads.calls, (Calls{"ShowBannerTopSmart", "ShowInterstitial"}));
  // 32 frames have passed, and 95 more make 127, the last one on this screen. The next, the 128th,
  // is the two-second mark.
  StepSeconds(1.5 - kFrame);
  EXPECT_EQ(Active(), "Menu");
  Step();
  EXPECT_EQ(Active(), "MainMenu");
  EXPECT_EQ(Clicks(rt), 0) << "the start screen plays no clicks";
}

TEST_F(MenuScreens, StartScreenLinksAndExit) {
  Open("Menu");
  ButtonNamed("Rate")->Click();
  ButtonNamed("More")->Click();
  EXPECT_EQ(browser.urls, (Calls{links().startScreenRatePage, links().developerPage}));
  // The start screen has a rating address of its own in the settings, not the one the main menu
  // builds from the application's identifier.
  EXPECT_NE(links().startScreenRatePage, links::StorePageUrl(links(), rt.application().identifier()));
  EXPECT_FALSE(rt.application().quitRequested());
  // Unlike Exit in the main menu, this one asks the application to quit at once, with no quit
  // screen in between and no frame to wait for.
  ButtonNamed("Exit")->Click();
  EXPECT_TRUE(rt.application().quitRequested());
  EXPECT_EQ(Clicks(rt), 0);
}

// Every link button, when no browser takes the address, tells the player so:
// a message naming the address that stays for a few seconds of real time
// (also over a frozen time scale) and then goes.
TEST_F(MenuScreens, ALinkThatCannotOpenShowsAMessageWithTheAddress) {
  struct Row {
    const char* scene;
    const char* button;
    std::string url;
  };
  const Row rows[] = {
      {"Menu", "Rate", links().startScreenRatePage},
      {"Menu", "More", links().developerPage},
      {"MainMenu", "Rate", links::StorePageUrl(links(), rt.application().identifier())},
      {"MainMenu", "Privacy", kPrivacyPage},
      {"NamePanel", "PrivacyLink", kPrivacyPage},
  };
  // The browser still records each address but reports that it could not open it, which is the
  // case the message is for.
  browser.opens = false;
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.scene) + " " + row.button);
    // NamePanel is not a scene but a mark for the main menu opened without a name, which brings up
    // the panel holding the PrivacyLink button.
    const bool namePanel = std::string(row.scene) == "NamePanel";
    rt.prefs().SetString(prefkeys::kName, namePanel ? "" : "Ann");
    Open(namePanel ? "MainMenu" : row.scene);
    browser.urls.clear();
    ASSERT_NE(ButtonNamed(row.button), nullptr);
    ASSERT_TRUE(ButtonNamed(row.button)->Click());
    EXPECT_EQ(browser.urls, Calls{row.url}) << "the browser is asked first";
    Step();
    ASSERT_NE(Message(), nullptr);
    ASSERT_NE(Message()->text, nullptr);
    // The address may be broken over lines to fit a narrow screen, never cut.
    const std::string shown = Message()->text->text;
    std::string joined;
    // Counts the characters since the last line break and keeps the highest count, while `joined`
    // collects the text without breaks. "ab\ncde" gives a longest line of 3 and "abcde", so an
    // address broken over two lines is still found whole.
    std::size_t longestLine = 0, line = 0;
    for (char c : shown) {
      line = c == '\n' ? 0 : line + 1;
      longestLine = std::max(longestLine, line);
      if (c != '\n') joined += c;
    }
    EXPECT_NE(joined.find(row.url), std::string::npos) << shown;
    EXPECT_LE(longestLine, 48u) << shown;
    EXPECT_TRUE(Message()->gameObject().activeInHierarchy());
    // Frozen before the wait, so the message can only go if it counts real time. The two steps
    // that follow look half a second before and half a second after its time is up.
    rt.SetTimeScale(0.0f);
    StepSeconds(LinkMessage::kShownSeconds - 0.5);
    EXPECT_NE(Message(), nullptr) << "still readable";
    StepSeconds(1.0);
    EXPECT_EQ(Message(), nullptr) << "gone after its time, frozen clock or not";
    // All rows share the fixture's runtime, so the clock must run again before the next scene
    // opens.
    rt.SetTimeScale(1.0f);
  }
}

TEST_F(MenuScreens, APrivacyPageMissingFromTheInstallSaysSoInsteadOfOpeningNothing) {
  app.linkSettings.privacyPolicyPage.clear();
  rt.prefs().SetString(prefkeys::kName, "Ann");
  Open("MainMenu");
  ButtonNamed("Privacy")->Click();
  EXPECT_TRUE(browser.urls.empty()) << "no address to hand over";
  Step();
  ASSERT_NE(Message(), nullptr);
  EXPECT_EQ(Message()->text->text, LinkFailureMessage(""));
  // A second failure reuses the one box.
  ButtonNamed("Privacy")->Click();
  Step();
  EXPECT_EQ(rt.FindObjectsOfType<LinkMessage>().size(), 1u);
}

// ---------------------------------------------------------------- quit and help

TEST_F(MenuScreens, QuitYesQuitsAndNoReturnsToTheMainMenu) {
  Open("Quit");
  EXPECT_EQ(ads.calls, Calls{"ShowBannerTopSmart"});
  ButtonNamed("Yes")->Click();
  // The quit is only a request noted by the application; the runtime goes on, which lets the same
  // test press No next.
  EXPECT_TRUE(rt.application().quitRequested());
  EXPECT_EQ(Clicks(rt), 1);

  auto& quit = *rt.FindObjectOfType<Quit>();
  ButtonNamed("No")->Click();
  EXPECT_EQ(Clicks(rt), 2);
  EXPECT_TRUE(quit.loading->activeSelf());
  // From the press to the main menu is 160 frames, and 160/64 has an exact binary value, so the
  // times can be compared without a tolerance.
  EXPECT_DOUBLE_EQ(SecondsUntil("MainMenu"), 2.5);
}

TEST_F(MenuScreens, HelpBackClicksAndOpensTheMainMenu) {
  Open("Help");
  EXPECT_EQ(ads.calls, Calls{"ShowBannerTopSmart"});
  ButtonNamed("Back")->Click();
  EXPECT_EQ(Clicks(rt), 1);
  // Back has no wait of its own: the main menu is there at the end of the next frame.
  Step();
  EXPECT_EQ(Active(), "MainMenu");
}

// ---------------------------------------------------------------- name panel

TEST_F(MenuScreens, NamePanelRejectsAnEmptyNameAndStoresOnlyOnConfirm) {
  Open("MainMenu");
  // FindObjectOfType passes over hidden objects, so this reference may be taken only while the
  // panel is open, that is with no name stored. The stored-name test below gets null from the same
  // call.
  auto& names = *rt.FindObjectOfType<SceneManagment>();
  ASSERT_TRUE(names.User_Name->activeSelf()) << "no name stored yet: the panel opens";
  EXPECT_FALSE(names.MainMenu->activeSelf());
  EXPECT_FALSE(ButtonNamed("QuickPlay")->Click()) << "menu buttons are hidden behind the panel";
  const int clicks = Clicks(rt);

  ButtonNamed("OK")->Click();
  EXPECT_TRUE(names.WarningText->activeSelf());
  EXPECT_EQ(rt.prefs().GetString(prefkeys::kName), "");
  EXPECT_TRUE(names.User_Name->activeSelf());

  names.InputText->Type("Ann");
  // Ending the edit is what carries the typed text from the field to NameText. The name is still
  // not stored until OK is pressed, so leaving the panel here would lose it.
  names.InputText->EndEdit();  // NameInfo: takes the text, accepts the privacy policy
  EXPECT_EQ(names.NameText, "Ann");
  EXPECT_EQ(rt.prefs().GetInt(prefkeys::kPrivacyPolicy), prefvalues::kPrivacyAccepted);
  EXPECT_EQ(rt.prefs().GetString(prefkeys::kName), "") << "only mainmenu stores the name";

  ButtonNamed("OK")->Click();
  EXPECT_EQ(rt.prefs().GetString(prefkeys::kName), "Ann");
  EXPECT_TRUE(driver_.log().Contains("Ann"));
  EXPECT_FALSE(names.WarningText->activeSelf());
  EXPECT_FALSE(names.User_Name->activeSelf());
  EXPECT_TRUE(names.MainMenu->activeSelf());
  EXPECT_TRUE(ButtonNamed("Help")->Click());
  // The count was taken before the first OK. Two presses of OK and one of Help raise it by one, so
  // only Help made a sound.
  EXPECT_EQ(Clicks(rt), clicks + 1) << "the panel itself makes no click";
}

// The on-screen keys pass the panel without a keyboard: capitals at the
// start of a word, one space between words, delete, then OK.
TEST_F(MenuScreens, NamePanelTakesANameFromItsOwnKeys) {
  Open("MainMenu");
  auto& names = *rt.FindObjectOfType<SceneManagment>();
  // Step by step: the first space is dropped, A N N gives "Ann", of two spaces one is kept, L E E
  // makes "Ann Lee", four deletes leave "Ann", and B and O follow in small letters because no
  // space comes before them.
  for (const char* key : {"KeySpace", "KeyA", "KeyN", "KeyN", "KeySpace", "KeySpace", "KeyL", "KeyE", "KeyE",
                          "KeyDelete", "KeyDelete", "KeyDelete", "KeyDelete", "KeyB", "KeyO"}) {
    ASSERT_NE(ButtonNamed(key), nullptr) << key;
    ButtonNamed(key)->Click();
  }
  EXPECT_EQ(names.InputText->text, "Annbo") << "no leading or double space; delete took \" Lee\"";
  for (int i = 0; i < 2; ++i) ButtonNamed("KeyDelete")->Click();
  ButtonNamed("KeySpace")->Click();
  ButtonNamed("KeyB")->Click();
  EXPECT_EQ(names.InputText->text, "Ann B");
  // EndEdit is never called on this path, so OK has to find the text the keys put in without the
  // keyboard's closing step.
  ButtonNamed("OK")->Click();
  EXPECT_EQ(rt.prefs().GetString(prefkeys::kName), "Ann B");
  EXPECT_FALSE(names.User_Name->activeSelf());
}

TEST_F(MenuScreens, NamePanelStaysClosedOnceANameIsStored) {
  rt.prefs().SetString(prefkeys::kName, "Bo");
  Open("MainMenu");
  EXPECT_EQ(rt.FindObjectOfType<SceneManagment>(), nullptr) << "the panel object is hidden";
  EXPECT_TRUE(ButtonNamed("QuickPlay")->isActiveAndEnabled());
}

// ---------------------------------------------------------------- typing screens

TEST_F(MenuScreens, LoadingSplashTypesOnTimeThenOpensTheStartScreen) {
  const std::string word = kLoadingTypingWord;
  // The expected times below are worked out for 32 letters; another word would need other numbers.
  ASSERT_EQ(word.size(), 32u);
  // Each delay is a whole number of frames, 16, 8, 4 and 32, so the gaps between letters can be
  // compared exactly.
  for (float d : {0.25f, 0.125f, 0.0625f, 0.5f}) {
    for (int sound : {0, 1}) {
      SCOPED_TRACE("delay " + std::to_string(d) + " sound " + std::to_string(sound));
      HeadlessDriver drv(1, kFrame);
      Runtime& r = drv.runtime();
      RecordingAdvertising rec;
      r.SetAdvertising(&rec);
      content::RegisterMenuScenes(r.registry());
      r.prefs().SetInt(prefkeys::kSound, sound);
      ASSERT_TRUE(r.LoadSceneNow("Loading"));
      auto& splash = *r.FindObjectOfType<LoadingSplash>();
      EXPECT_FLOAT_EQ(splash.typingDelay, 0.2f);
      // Has to be set before the first step, in which Start runs; frame 1 of the loop below is
      // then the first one after Start.
      splash.typingDelay = d;
      drv.Step();  // Start
      EXPECT_EQ(rec.calls, Calls{"Initialize"});
      EXPECT_EQ(splash.typingWord, word);
      Text& text = *splash.typingText;
      std::vector<double> times;
      std::size_t shown = 0;
      double change = -1.0;
      // The longest run, with a delay of 0.5 s, takes a little over 20 s, so 30 s leaves room and
      // still ends the loop if the scene never changes.
      for (int f = 1; f < 30 * kFps && change < 0; ++f) {
        drv.Step();
        // Looked at before the text is read: the text belongs to the Loading scene and must not be
        // touched once Menu has taken its place.
        if (r.activeScene()->name() == "Menu") change = f / static_cast<double>(kFps);
        else if (text.text.size() != shown) {
          shown = text.text.size();
          times.push_back(f / static_cast<double>(kFps));
          EXPECT_EQ(text.text, word.substr(0, shown));
        }
      }
      ASSERT_EQ(times.size(), 32u);
      EXPECT_DOUBLE_EQ(times.front(), 1.0);
      for (std::size_t i = 1; i < times.size(); ++i) EXPECT_DOUBLE_EQ(times[i] - times[i - 1], d) << i;
      // One second before the first letter, 32 delays, one frame and a last pause of three
      // seconds. With 0.25 s that is 1 + 8 + 1/64 + 3 = 12.015625 s; the last letter comes at 8.75
      // s and is followed by a delay of its own.
      EXPECT_DOUBLE_EQ(change, 1.0 + 32 * d + kFrame + 3.0);
      // Read after the change to Menu, so the manager and its count have to outlive the scene that
      // made them. With sound at 0 each letter plays once, with 1 none does.
      const int typed = GameSoundManager::instance(r)->typingSound->playCount();
      EXPECT_EQ(typed, sound == 0 ? 32 : 0);
    }
  }
}

TEST_F(MenuScreens, DefaultDelayCompletesTheTextAfterSevenPointTwoSeconds) {
  HeadlessDriver drv;  // 60 frames a second
  Runtime& r = drv.runtime();
  content::RegisterMenuScenes(r.registry());
  ASSERT_TRUE(r.LoadSceneNow("Loading"));
  auto& splash = *r.FindObjectOfType<LoadingSplash>();
  // The clock is taken one frame ahead because the first step below only runs Start, and the wait
  // is counted from there.
  const double start = r.time().time + drv.frameTime();
  ASSERT_TRUE(drv.StepUntil([&] { return splash.typingText->text.size() == 32; }, 20 * 60));
  // The first letter comes after 1 s and 31 more follow at 0.2 s each: 1 + 6.2 = 7.2. Neither 0.2
  // s nor a sixtieth of a second is exact in binary, so waits may end a frame off and a tolerance
  // of a few frames is needed.
  EXPECT_NEAR(r.time().time - start, 7.2, 2.5 * drv.frameTime());
  ASSERT_TRUE(drv.StepUntil([&] { return r.activeScene()->name() == "Menu"; }, 20 * 60));
  EXPECT_NEAR(r.time().time - start, 7.2 + 0.2 + 3.0 + drv.frameTime(), 3.5 * drv.frameTime());
}

TEST_F(MenuScreens, TypingWithoutASoundManagerTypesSilentlyAndStops) {
  ASSERT_EQ(GameSoundManager::instance(rt), nullptr);
  Scene& scene = rt.CreateScene("Overlay");
  GameObject& o = scene.CreateObject("typing");
  auto& typing = o.AddComponent<TypingLoadingText>();
  typing.typingText = &o.AddComponent<Text>();
  // Old text shows that the start empties the field before the first letter.
  typing.typingText->text = "old";
  typing.typingDelay = 0.125f;
  Step();
  EXPECT_EQ(typing.typingText->text, "");
  // The first second and 32 delays come to 5 s; the extra second would show a routine that did not
  // end.
  StepSeconds(1.0 + 32 * 0.125 + 1.0);
  EXPECT_EQ(typing.typingText->text, kLoadingTypingWord);
  EXPECT_EQ(rt.routineCount(), 0u) << "the typing-only text ends after its last pause";
  EXPECT_EQ(Active(), "Overlay");
}

TEST_F(MenuScreens, LoadingScriptGoesThroughTheLoaderWithALoadingScreen) {
  LoadingScreenLoader::InstallOn(rt);
  rt.registry().Add("LoadingFixture", -1, [](Scene& scene) {
    CreateGameSoundManager(scene);
    GameObject& o = scene.CreateObject("typing");
    auto& script = o.AddComponent<LoadingScript>();
    script.typingText = &o.AddComponent<Text>();
    // Set while the scene is built, before Start can begin to type with the default delay.
    script.typingDelay = 0.0625f;
  });
  ASSERT_TRUE(rt.LoadSceneNow("LoadingFixture"));
  Step();
  const double typed = 1.0 + 32 * 0.0625 + kFrame + 3.0;
  // The whole wait is 1 + 2 + 1/64 + 3 s, or 385 frames. This runs 384 of them, so the next step
  // is the one that asks for the scene.
  StepSeconds(typed - kFrame);
  EXPECT_EQ(rt.FindObjectOfType<LoadingScreenOverlay>(), nullptr);
  Step();
  ASSERT_NE(rt.FindObjectOfType<LoadingScreenOverlay>(), nullptr) << "the loading screen covers the load";
  EXPECT_EQ(Active(), "LoadingFixture");
  // The overlay must be up while the old scene is still active and go only after the new one has
  // taken over, each within four frames.
  ASSERT_TRUE(driver_.StepUntil([&] { return Active() == "MainMenu"; }, 4));
  ASSERT_TRUE(driver_.StepUntil([&] { return rt.FindObjectOfType<LoadingScreenOverlay>() == nullptr; }, 4));
}

TEST_F(MenuScreens, LoaderLeavesNoOverlayForAnUnknownScene) {
  LoadingScreenLoader::InstallOn(rt);
  Open("Help");
  // Both checks follow without a step, so the loader has to refuse the name inside this call,
  // before it puts up a loading screen that no finished load would take down.
  rt.sceneLoader().LoadScene("Nowhere");
  EXPECT_TRUE(driver_.log().Contains("Scene not found: Nowhere"));
  EXPECT_EQ(rt.FindObjectOfType<LoadingScreenOverlay>(), nullptr);
  Step(3);
  EXPECT_EQ(Active(), "Help");
}

// Every control a person can press lies on the screen and overlaps no other,
// on the reference canvas and on a wider window.
TEST(MenuLayout, ControlsAreOnScreenAndApart) {
  for (const char* scene : {"Loading", "Menu", "MainMenu", "Help", "Quit"}) {
    // In MainMenu this decides which controls are on show: the name panel's when no name is
    // stored, the menu's own when there is one.
    for (bool named : {false, true}) {
      for (Vec2 screen : {Vec2{1280.0f, 720.0f}, Vec2{1920.0f, 800.0f}}) {
        SCOPED_TRACE(std::string(scene) + (named ? " with a name" : "") + " at " + std::to_string(int(screen.x)));
        HeadlessDriver d;
        Runtime& r = d.runtime();
        r.SetScreenSize(screen);
        content::RegisterMenuScenes(r.registry());
        if (named) r.prefs().SetString(prefkeys::kName, "Ann");
        ASSERT_TRUE(r.LoadSceneNow(scene));
        d.Step();
        std::vector<std::pair<std::string, Rect>> controls;
        r.ForEachComponent([&](Component& c) {
          const bool control = dynamic_cast<Button*>(&c) || dynamic_cast<Toggle*>(&c) || dynamic_cast<InputField*>(&c);
          // Hidden controls are left out because they cannot be pressed, and the menu's buttons
          // may lie under the open name panel.
          if (!control || !c.gameObject().activeInHierarchy()) return;
          controls.emplace_back(c.gameObject().name, c.GetComponent<UiRect>()->ScreenRect(screen));
        });
        // Keeps the checks below from passing on nothing: every screen but Loading must offer at
        // least one control, and Loading must offer none.
        EXPECT_EQ(controls.empty(), std::string(scene) == "Loading");
        for (std::size_t i = 0; i < controls.size(); ++i) {
          const Rect& a = controls[i].second;
          EXPECT_TRUE(a.x >= 0 && a.y >= 0 && a.x + a.width <= screen.x && a.y + a.height <= screen.y)
              << controls[i].first;
          for (std::size_t j = i + 1; j < controls.size(); ++j) {
            const Rect& b = controls[j].second;
            // Two rectangles are apart if one ends before the other begins on either axis.
            // Touching edges count as apart: a button from 100 to 200 and one starting at 200 do
            // not overlap.
            const bool apart = a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y ||
                               b.y + b.height <= a.y;
            EXPECT_TRUE(apart) << controls[i].first << " overlaps " << controls[j].first;
          }
        }
      }
    }
  }
}

TEST(MenuInstall, InstallGameRegistersTheMenuScenesAndTheLoader) {
  HeadlessDriver d;
  content::InstallGame(d.runtime());
  const std::pair<const char*, int> scenes[] = {
      {"Loading", 30}, {"Menu", 31}, {"MainMenu", 32}, {"Help", 33}, {"Quit", 34}};
  // Finds each scene by its name and checks its build index too, since a scene registered under
  // another number would still be found by name.
  for (const auto& [name, index] : scenes) {
    const SceneInfo* info = d.runtime().registry().Find(name);
    ASSERT_NE(info, nullptr) << name;
    EXPECT_EQ(info->buildIndex, index) << name;
  }
  EXPECT_NE(dynamic_cast<LoadingScreenLoader*>(&d.runtime().sceneLoader()), nullptr);
  // Every menu scene builds and starts cleanly on a fresh store.
  for (const auto& [name, index] : scenes) {
    ASSERT_TRUE(d.runtime().LoadSceneNow(name)) << name;
    // Two frames run the start and one update. Even Loading, the one screen here that moves on by
    // itself, waits for seconds, so the scene must still be active.
    d.Step(2);
    EXPECT_EQ(d.runtime().activeScene()->name(), name);
  }
}

}  // namespace
}  // namespace kb
