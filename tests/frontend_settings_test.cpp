// The settings screen: the four carousels and their preferences, the sound
// switch and the menu music, the goal-replay switch, the play and back buttons
// with their adverts.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "content/scenes.hpp"
#include "content/screens_settings.hpp"
#include "frontend/SettingManager.hpp"
#include "game_base/pref_keys.hpp"
#include "platform/audio.hpp"
#include "platform/driver.hpp"
#include "platform/find_by_name.hpp"
#include "platform/ui.hpp"
#include "presentation/GameManager.hpp"
#include "presentation/GameSoundManager.hpp"

namespace kb {
namespace {

// The settings screen's log line for the sound choice: " " and the value
// (built in two steps: g++ 12 misreports the one-line form under -Wrestrict).
std::string SpeakerLine(int value) {
  std::string line = " ";
  line += std::to_string(value);
  return line;
}

// Keeps the requested names in order and loads nothing, so the settings scene stays active after a
// play press and a test can count how often a scene was asked for.
class RecordingSceneLoader final : public SceneLoader {
 public:
  void LoadScene(const std::string& name) override { requests.push_back(name); }
  std::vector<std::string> requests;
};

// Holds the key as a bare pointer, so it has to point at text that outlives the preset, such as
// the prefkeys constants used here.
struct Preset {
  const char* key;
  int value;
};

// A settings scene of its own on `d` with `presets` stored first, started; its
// manager (null when the scene has none).
SettingManager* StartSettingsOn(HeadlessDriver& d, const std::vector<Preset>& presets) {
  // The presets go in before the load because the screen reads its choices as it starts; a value
  // stored later would not show. The single step is what lets the manager start. Adverts and
  // loader are left to the caller, who has to set them beforehand.
  Runtime& rt = d.runtime();
  content::RegisterSettingsScenes(rt.registry());
  for (const Preset& p : presets) rt.prefs().SetInt(p.key, p.value);
  if (!rt.LoadSceneNow(content::kSettingsSceneName)) return nullptr;
  d.Step(1);
  return rt.FindObjectOfType<SettingManager>();
}

// The settings scene loaded and started, with recording adverts and loader.
class SettingsScreen : public ::testing::Test {
 protected:
  // Adverts and loader are set before the scene loads, since the screen asks for its banner while
  // starting and that call has to be recorded. The ASSERT macros return from the function they
  // stand in, so this helper has to stay void.
  void Open(const std::vector<Preset>& presets = {}, const std::string& sceneName = content::kSettingsSceneName) {
    Runtime& rt = d.runtime();
    rt.SetAdvertising(&ads);
    rt.SetSceneLoader(&loader);
    content::RegisterSettingsScenes(rt.registry());
    // Gives the back button a real scene to land in, without building the actual menu.
    rt.registry().Add("MainMenu", 32, [](Scene& s) { s.CreateObject("MainMenuStub"); });
    for (const Preset& p : presets) rt.prefs().SetInt(p.key, p.value);
    ASSERT_TRUE(rt.LoadSceneNow(sceneName));
    d.Step(1);
    manager = rt.FindObjectOfType<SettingManager>();
    ASSERT_NE(manager, nullptr);
    ASSERT_NE(GameSoundManager::instance(rt), nullptr);
  }

  // Clicks the button on the object named `name`, as the pointer would.
  void Press(const std::string& name) {
    // Hidden objects are included in the search, so a button that is missing and one that is
    // merely inactive give different failures: the first stops at the null check, the second can
    // only fail at the click.
    GameObject* object = FindObjectByName(d.runtime(), name, HiddenObjects::Include);
    Button* found = object ? object->GetComponent<Button>() : nullptr;
    ASSERT_NE(found, nullptr) << name;
    EXPECT_TRUE(found->Click()) << name;
  }

  // The index of the one picture shown, or -1 unless exactly one is shown.
  static int Shown(const std::vector<Image*>& pictures) {
    // The count is what catches a carousel showing two pictures at once: with pictures 1 and 3
    // active, shown ends at 3 but count is 2, so the result is -1. An empty list gives -1 as well.
    // A picture under an inactive parent counts as not shown.
    int shown = -1, count = 0;
    for (std::size_t i = 0; i < pictures.size(); ++i)
      if (pictures[i]->gameObject().activeInHierarchy()) shown = static_cast<int>(i), ++count;
    return count == 1 ? shown : -1;
  }

  int Pref(const char* key) { return d.runtime().prefs().GetInt(key); }
  // Returns a reference, so the empty log needs a static string to refer to. Otherwise the
  // reference is to the last stored line; compare it before anything more is logged.
  const std::string& LastLog() {
    static const std::string none;
    return d.log().lines.empty() ? none : d.log().lines.back();
  }

  // The runtime in d is handed pointers to ads and loader. Members are destroyed in reverse order,
  // so declaring these two first keeps them alive until d is gone.
  RecordingAdvertising ads;
  RecordingSceneLoader loader;
  HeadlessDriver d;
  // Points into the loaded scene and is not owned here. After another scene load it has to be
  // looked up again.
  SettingManager* manager = nullptr;
};

TEST_F(SettingsScreen, FreshInstallShowsTheFirstPicturesAndTheBanner) {
  Open();
  EXPECT_EQ(Shown(manager->spriteTime), 0);
  EXPECT_EQ(Shown(manager->spriteMode), 0);
  EXPECT_EQ(Shown(manager->spriteSound), 0);
  EXPECT_EQ(Shown(manager->spriteReplays), 0);
  EXPECT_EQ(SettingManager::no_speaker(d.runtime()), 0);
  EXPECT_TRUE(d.log().Contains(" 0"));
  // Comparing the whole list also proves that nothing but one banner was asked for during the
  // start.
  EXPECT_EQ(ads.calls, std::vector<std::string>{"ShowBannerTopSmart"});
  EXPECT_FALSE(manager->loading->activeSelf());
}

TEST_F(SettingsScreen, StartShowsTheStoredChoicesKeptInsideThePictureLists) {
  // The first three fields are what is stored, the last three what the screen must make of it.
  // Time and mode go to the nearest end, so 9 becomes 5 and -2 becomes 0. Sound does not: -1
  // becomes 1, where clamping would give 0.
  struct Row {
    int time, mode, sound;
    int shownTime, shownMode, shownSound;
  };
  const Row rows[] = {
      {3, 2, 1, 3, 2, 1},   {5, 1, 0, 5, 1, 0},  {1, 0, 1, 1, 0, 1},
      // Damaged stores: the nearest end, and every non-zero sound shows "off"
      // as the sound layer plays nothing for it.
      {9, 7, 5, 5, 2, 1},   {-2, -1, -1, 0, 0, 1},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::to_string(r.time) + "/" + std::to_string(r.mode) + "/" + std::to_string(r.sound));
    // Each row gets its own driver, so no stored value or log line carries over from the row
    // before. As in the fixture, the two recorders are declared ahead of the driver that points at
    // them.
    RecordingAdvertising rowAds;
    RecordingSceneLoader rowLoader;
    HeadlessDriver rd;
    Runtime& rt = rd.runtime();
    rt.SetAdvertising(&rowAds);
    rt.SetSceneLoader(&rowLoader);
    auto* m = StartSettingsOn(rd, {{prefkeys::kTime, r.time}, {prefkeys::kMode, r.mode}, {prefkeys::kSound, r.sound}});
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(Shown(m->spriteTime), r.shownTime);
    EXPECT_EQ(Shown(m->spriteMode), r.shownMode);
    EXPECT_EQ(Shown(m->spriteSound), r.shownSound);
    EXPECT_EQ(SettingManager::no_times(rt), r.shownTime);
    EXPECT_EQ(SettingManager::no_mode(rt), r.shownMode);
    EXPECT_EQ(SettingManager::no_speaker(rt), r.shownSound);
    EXPECT_TRUE(rd.log().Contains(SpeakerLine(r.shownSound)));
    // Reading never repairs the store.
    EXPECT_EQ(rt.prefs().GetInt(prefkeys::kTime), r.time);
    EXPECT_EQ(rt.prefs().GetInt(prefkeys::kSound), r.sound);
    // Only the rows with 9 and -2 get here: a time that had to be changed must be logged with its
    // stored value, not the corrected one.
    if (r.time != r.shownTime) {
      EXPECT_TRUE(rd.log().Contains("Preference time = " + std::to_string(r.time)));
    }
    if (r.sound != 0 && r.sound != 1) {
      EXPECT_TRUE(rd.log().Contains("Preference sound = " + std::to_string(r.sound)));
    }
  }
}

TEST_F(SettingsScreen, TimeAndModeArrowsClampAtBothEndsAndWriteEveryStep) {
  Open();
  // Lets one loop drive both carousels. The member pointer picks the picture list, and index is
  // the address of the value the manager keeps for this runtime, so it follows each step without
  // being fetched again.
  struct Carousel {
    const char* prefix;
    const char* key;
    std::vector<Image*> SettingManager::*pictures;
    int* index;
    bool logs;
  };
  const Carousel carousels[] = {
      {"Time", prefkeys::kTime, &SettingManager::spriteTime, &SettingManager::no_times(d.runtime()), true},
      {"Mode", prefkeys::kMode, &SettingManager::spriteMode, &SettingManager::no_mode(d.runtime()), false},
  };
  for (const Carousel& c : carousels) {
    SCOPED_TRACE(c.prefix);
    // The walk touches both ends. With six pictures, last is 5 and the expected values run 0, 1,
    // 2, 3, 4, 5, 5, 4, 3; with three they run 0, 1, 2, 2, 1, 0. The final values are what the
    // checks after the loop rely on.
    const int last = static_cast<int>((manager->*c.pictures).size()) - 1;
    std::vector<std::pair<std::string, int>> steps = {{"Prev", 0}};
    for (int i = 1; i <= last; ++i) steps.push_back({"Next", i});
    steps.push_back({"Next", last});  // at the end: stays, still written
    steps.push_back({"Prev", last - 1});
    steps.push_back({"Prev", last - 2});
    for (const auto& [arrow, expected] : steps) {
      SCOPED_TRACE(arrow + " -> " + std::to_string(expected));
      // It also shows that a step counts from the index the manager holds, not from the store:
      // counting from -100 could not give the expected values further along.
      d.runtime().prefs().SetInt(c.key, -100);  // proves the step writes
      const std::size_t logLines = d.log().lines.size();
      const int clicks = GameSoundManager::instance(d.runtime())->btnSelectSound->playCount();
      Press(std::string(c.prefix) + arrow);
      EXPECT_EQ(*c.index, expected);
      EXPECT_EQ(Pref(c.key), expected);
      EXPECT_EQ(Shown(manager->*c.pictures), expected);
      // The click is due on every press, including those at an end where the picture does not
      // change.
      EXPECT_EQ(GameSoundManager::instance(d.runtime())->btnSelectSound->playCount(), clicks + 1);
      if (c.logs) {
        EXPECT_EQ(LastLog(), "Time: " + std::to_string(expected));
      } else {
        // A mode step is expected to add no log line at all, unlike a time step.
        EXPECT_EQ(d.log().lines.size(), logLines);
      }
    }
  }
  // The two carousels are independent.
  EXPECT_EQ(Pref(prefkeys::kTime), 3);
  EXPECT_EQ(Pref(prefkeys::kMode), 0);
}

TEST_F(SettingsScreen, AnyOtherDirectionStepsNothingButRewritesTheChoice) {
  Open({{prefkeys::kTime, 2}, {prefkeys::kMode, 1}});
  // The store is changed behind the manager's back, to 4 and 0 while it holds 2 and 1. Getting 2
  // and 1 back proves that an unknown direction writes the held choice and does not read the store
  // again.
  d.runtime().prefs().SetInt(prefkeys::kTime, 4);
  d.runtime().prefs().SetInt(prefkeys::kMode, 0);
  manager->setTime("up");
  manager->setMode("");
  EXPECT_EQ(Pref(prefkeys::kTime), 2);
  EXPECT_EQ(Pref(prefkeys::kMode), 1);
  // The mode call came last, so finding the time line here also shows that setMode logged nothing.
  EXPECT_EQ(LastLog(), "Time: 2");
  EXPECT_EQ(Shown(manager->spriteTime), 2);
}

TEST_F(SettingsScreen, SoundArrowsSwitchTheMenuMusicEvenAtTheEnds) {
  Open();
  AudioSource* music = GameSoundManager::instance(d.runtime())->menuBackgroundMusic;
  AudioSource* select = GameSoundManager::instance(d.runtime())->btnSelectSound;
  music->Play();
  // The click is judged by the setting before the press. Turning the sound off still clicks,
  // because it was on until then; turning it on is silent, because it was off. Only the fourth
  // step, on before and after, has both a click and a music start.
  struct Step {
    const char* arrow;
    int sound;
    bool musicPlaying;
    int musicStarts;  // Play() calls by this step
    int selectClicks;  // the click follows the setting before the step
  };
  const Step steps[] = {
      {"SoundNext", 1, false, 0, 1},  // on -> off: music stops
      {"SoundNext", 1, false, 0, 0},  // already off: written again, stopped again
      {"SoundPrev", 0, true, 1, 0},   // off -> on: music starts
      {"SoundPrev", 0, true, 1, 1},   // already on: restarts
      {"SoundNext", 1, false, 0, 1},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.arrow);
    if (s.sound == 1) music->Play();  // so that a stop shows
    // Counted after the extra Play() above, so that call is not mistaken for one made by the step.
    const int starts = music->playCount();
    const int clicks = select->playCount();
    Press(s.arrow);
    EXPECT_EQ(Pref(prefkeys::kSound), s.sound);
    EXPECT_EQ(SettingManager::no_speaker(d.runtime()), s.sound);
    EXPECT_EQ(Shown(manager->spriteSound), s.sound);
    EXPECT_EQ(music->isPlaying(), s.musicPlaying);
    EXPECT_EQ(music->playCount(), starts + s.musicStarts);
    EXPECT_EQ(select->playCount(), clicks + s.selectClicks);
    EXPECT_EQ(LastLog(), SpeakerLine(s.sound));
  }
}

// "GoalReplays" (0 = on, 1 = off): the stored value's picture on start (any
// value but 0 turns them off, so it shows "off", and is logged), then each
// arrow writes the shown choice, at the ends too.
TEST_F(SettingsScreen, GoalReplayArrowsWriteTheShownChoice) {
  // As with the sound, a stored value is not clamped: -1 shows picture 1, not 0. Only values other
  // than 0 and 1 are logged.
  const struct {
    int stored, shown;
    bool logged;
  } starts[] = {{0, 0, false}, {1, 1, false}, {5, 1, true}, {-1, 1, true}};
  for (const auto& s : starts) {
    SCOPED_TRACE(s.stored);
    HeadlessDriver rd;
    Runtime& rt = rd.runtime();
    auto* m = StartSettingsOn(rd, {{prefkeys::kGoalReplays, s.stored}});
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(Shown(m->spriteReplays), s.shown);
    EXPECT_EQ(SettingManager::no_replays(rt), s.shown);
    EXPECT_EQ(rd.log().Contains("Preference GoalReplays = " + std::to_string(s.stored)), s.logged);
    EXPECT_EQ(rt.prefs().GetInt(prefkeys::kGoalReplays), s.stored) << "reading never repairs the store";
  }
  // The fixture's own driver was not touched by the loop above, so this opens with nothing stored
  // and the arrows start from 0.
  Open();
  const struct {
    const char* arrow;
    int replays;
  } steps[] = {{"ReplaysNext", 1}, {"ReplaysNext", 1}, {"ReplaysPrev", 0}, {"ReplaysPrev", 0}, {"ReplaysNext", 1}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.arrow);
    d.runtime().prefs().SetInt(prefkeys::kGoalReplays, -100);  // proves the step writes
    const int clicks = GameSoundManager::instance(d.runtime())->btnSelectSound->playCount();
    Press(step.arrow);
    EXPECT_EQ(Pref(prefkeys::kGoalReplays), step.replays);
    EXPECT_EQ(Shown(manager->spriteReplays), step.replays);
    // The sound stays on throughout, so every press clicks, also the repeated ones at the ends.
    EXPECT_EQ(GameSoundManager::instance(d.runtime())->btnSelectSound->playCount(), clicks + 1);
  }
  EXPECT_EQ(Pref(prefkeys::kSound), 0) << "the sound is a switch of its own";
}

TEST_F(SettingsScreen, PlayShowsLoadingAndBannerThenInterstitialAndMatchAfterHalfASecond) {
  Open();
  // Drops the banner asked for at the start, so the one expected below can only come from the
  // press.
  ads.calls.clear();
  const int clicks = GameSoundManager::instance(d.runtime())->btnSound->playCount();
  const double pressed = d.runtime().time().time;
  Press("Play");
  EXPECT_EQ(GameSoundManager::instance(d.runtime())->btnSound->playCount(), clicks + 1);
  EXPECT_TRUE(manager->loading->activeInHierarchy());
  // Checked before any frame runs: the banner belongs to the press itself, while the interstitial
  // and the match request must still be waiting.
  EXPECT_EQ(ads.calls, std::vector<std::string>{"ShowBannerTopSmart"});
  EXPECT_TRUE(loader.requests.empty());

  ASSERT_TRUE(d.StepUntil([&] { return !loader.requests.empty(); }, 120));
  const double waited = d.runtime().time().time - pressed;
  // The small allowance absorbs rounding in the summed frame times. The upper bound leaves two
  // frames, as the wait can only end on a frame: at 60 frames a second that would be about 0.533
  // seconds.
  EXPECT_GE(waited, 0.5 - 1e-4);
  EXPECT_LE(waited, 0.5 + 2.0 * d.frameTime());
  EXPECT_EQ(loader.requests, std::vector<std::string>{"Football_Match"});
  EXPECT_EQ(ads.calls, (std::vector<std::string>{"ShowBannerTopSmart", "ShowInterstitial"}));
  // The recording loader leaves the settings screen running, so a request that repeated itself
  // would show up within these frames.
  d.Step(60);
  EXPECT_EQ(loader.requests.size(), 1u);
}

TEST_F(SettingsScreen, BackShowsAnInterstitialAndLoadsTheMainMenuAtOnce) {
  Open();
  ads.calls.clear();
  const int clicks = GameSoundManager::instance(d.runtime())->btnSound->playCount();
  Press("Back");
  // Compared before the next step, so the advert has to be asked for during the click, with no
  // half-second wait as on play.
  EXPECT_EQ(ads.calls, std::vector<std::string>{"ShowInterstitial"});
  EXPECT_EQ(GameSoundManager::instance(d.runtime())->btnSound->playCount(), clicks + 1);
  d.Step(1);
  ASSERT_NE(d.runtime().activeScene(), nullptr);
  EXPECT_EQ(d.runtime().activeScene()->name(), "MainMenu");
  // The menu became active although the loader was never asked, so back does not go through it as
  // play does.
  EXPECT_TRUE(loader.requests.empty());
}

TEST_F(SettingsScreen, ChoicesSurviveLeavingAndComingBackUnderEitherName) {
  Open();
  Press("TimeNext");
  Press("TimeNext");
  Press("ModeNext");
  Press("SoundNext");
  Press("Back");
  d.Step(1);
  ASSERT_TRUE(d.runtime().LoadScene("Setting"));
  d.Step(2);
  // The earlier manager went with its scene, so the fixture's pointer is replaced before it is
  // used again.
  manager = d.runtime().FindObjectOfType<SettingManager>();
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(d.runtime().activeScene()->buildIndex(), content::kSettingsBuildIndex);
  EXPECT_EQ(Shown(manager->spriteTime), 2);
  EXPECT_EQ(Shown(manager->spriteMode), 1);
  EXPECT_EQ(Shown(manager->spriteSound), 1);
  // Still one sound manager across the two loads.
  EXPECT_EQ(d.runtime().FindObjectsOfType<GameSoundManager>().size(), 1u);
}

TEST_F(SettingsScreen, PicturesMatchTheMatchTables) {
  Open();
  // The sizes are asserted, not just expected, because the code below indexes these lists.
  ASSERT_EQ(manager->spriteTime.size(), static_cast<std::size_t>(prefvalues::kTimeChoiceCount));
  ASSERT_EQ(manager->spriteMode.size(), static_cast<std::size_t>(prefvalues::kModeChoiceCount));
  ASSERT_EQ(manager->spriteSound.size(), 2u);
  // The label of each match-length picture is the whole match at that clock speed.
  Scene& scratch = d.runtime().CreateScene("Scratch");
  // This GameManager exists only to supply its table of clock speeds, so the labels are checked
  // against the values the match itself uses.
  const auto& speeds = scratch.CreateObject("Clock").AddComponent<GameManager>().timeDifficulty;
  for (std::size_t i = 0; i < speeds.size(); ++i) {
    // Ninety match minutes are 5400 seconds; divided by the speed they give real seconds, then
    // minutes. At a speed of 18 that is 300 seconds, so the label must read "5 min".
    const int minutes = static_cast<int>(std::lround(90.0f * 60.0f / speeds[i] / 60.0f));
    // Passing true includes inactive objects; without it only the picture now shown would yield
    // its label.
    const Text* label = manager->spriteTime[i]->gameObject().GetComponentInChildren<Text>(true);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text, std::to_string(minutes) + " min") << i;
    // The children are searched because the picture itself carries an Image, which would otherwise
    // pass for the icon. A child counts only if its sprite has a texture.
    bool hasIcon = false;
    for (Transform* child : manager->spriteTime[i]->transform().children())
      if (auto* icon = child->gameObject().GetComponent<Image>(); icon && icon->sprite && icon->sprite->texture)
        hasIcon = true;
    EXPECT_TRUE(hasIcon) << i;
  }
  const char* modes[] = {"Easy", "Normal", "Hard"};
  for (std::size_t i = 0; i < 3; ++i)
    EXPECT_EQ(manager->spriteMode[i]->gameObject().GetComponentInChildren<Text>(true)->text, modes[i]);
  EXPECT_EQ(manager->spriteSound[0]->gameObject().GetComponentInChildren<Text>(true)->text, "Sound on");
  EXPECT_EQ(manager->spriteSound[1]->gameObject().GetComponentInChildren<Text>(true)->text, "Sound off");
  ASSERT_EQ(manager->spriteReplays.size(), 2u);
  EXPECT_EQ(manager->spriteReplays[0]->gameObject().GetComponentInChildren<Text>(true)->text, "Replays on");
  EXPECT_EQ(manager->spriteReplays[1]->gameObject().GetComponentInChildren<Text>(true)->text, "Replays off");
  // Every picture sits in its frame.
  for (Image* p : manager->spriteTime) EXPECT_EQ(p->transform().parent(), &manager->imageTime->transform());
  for (Image* p : manager->spriteSound) EXPECT_EQ(p->transform().parent(), &manager->imageSound->transform());
  for (Image* p : manager->spriteReplays) EXPECT_EQ(p->transform().parent(), &manager->imageReplays->transform());
}

// A screen whose picture lists are short or empty steps within what exists
// and never indexes past the end.
TEST(SettingManagerLists, StepsStayInsideShortOrEmptyLists) {
  RecordingSceneLoader loader;
  HeadlessDriver d;
  Runtime& rt = d.runtime();
  rt.SetSceneLoader(&loader);
  // Both values lie outside the lists built below: 4 with a single time picture, and 1 with no
  // sound pictures at all. The indexes must all come out as 0.
  rt.prefs().SetInt(prefkeys::kTime, 4);
  rt.prefs().SetInt(prefkeys::kSound, 1);
  Scene& scene = rt.CreateScene("Fixture");
  auto& m = scene.CreateObject("Settings").AddComponent<SettingManager>();
  Image& onlyTime = scene.CreateObject("Time0").AddComponent<Image>();
  m.spriteTime = {&onlyTime};
  d.Step(1);
  EXPECT_EQ(SettingManager::no_times(rt), 0);
  EXPECT_EQ(SettingManager::no_mode(rt), 0);
  EXPECT_EQ(SettingManager::no_speaker(rt), 0);
  m.setTime("next");
  m.setMode("prev");
  m.setSound("next");
  // The time step replaces the stored 4 with the only index there is. The stored sound must still
  // be 1 even though the index read 0 above.
  EXPECT_EQ(rt.prefs().GetInt(prefkeys::kTime), 0);
  EXPECT_EQ(rt.prefs().GetInt(prefkeys::kSound), 1);
  EXPECT_TRUE(onlyTime.gameObject().activeSelf());
  // Without a sound manager the buttons still act.
  EXPECT_EQ(GameSoundManager::instance(rt), nullptr);
  // No adverts were set on this runtime either, so play has to get through to its scene request
  // without them.
  m.PlayGame();
  // Enough frames to outlast the half-second wait before the match is requested.
  d.Step(40);
  EXPECT_EQ(loader.requests, std::vector<std::string>{"Football_Match"});
}

// The whole game installed: play on the settings screen reaches the match
// through the game's own loader.
TEST(SettingsInGame, PlayReachesTheMatch) {
  HeadlessDriver d;
  Runtime& rt = d.runtime();
  // No recording loader is set here, so the press really changes the scene. The time is stored
  // after installing the game and before the screen loads, so that its start finds it.
  content::InstallGame(rt);
  rt.prefs().SetInt(prefkeys::kTime, 2);
  ASSERT_TRUE(rt.LoadSceneNow("Setting"));
  d.Step(1);
  Button* play = nullptr;
  for (const auto& o : rt.activeScene()->objects())
    if (o->name == "Play") play = o->GetComponent<Button>();
  ASSERT_NE(play, nullptr);
  ASSERT_TRUE(play->Click());
  // The limit is far above the half-second wait because the game's own loader has to bring the
  // match in as well.
  ASSERT_TRUE(d.StepUntil([&] { return rt.activeScene() && rt.activeScene()->name() == "Football_Match"; }, 600));
  d.Step(2);
  auto* clock = rt.FindObjectOfType<GameManager>();
  ASSERT_NE(clock, nullptr);
  // Follows the choice from the store to the match clock: time choice 2 gives a speed of 18, which
  // is the five-minute match by the label rule tested above.
  EXPECT_EQ(clock->stime, 2);
  EXPECT_FLOAT_EQ(clock->TRANSFORM_TIME, 18.0f);
}

}  // namespace
}  // namespace kb
