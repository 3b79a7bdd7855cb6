// The match screens' button dispatch, the pause round trip and the pause key.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio.hpp"
#include "platform/driver.hpp"
#include "platform/ui.hpp"
#include "presentation/GameSoundManager.hpp"
#include "presentation/GameUIManager.hpp"

namespace kb {
namespace {

// Counts scaled time, as the match clock does.
class ScaledClock : public Component {
 public:
  float elapsed = 0.0f;
  void Update() override { elapsed += runtime().deltaTime(); }
};

// A match UI with the three panels, the sound instance (whistle and click)
// and stand-ins for the scenes the buttons lead to.
struct MatchUi {
  HeadlessDriver d;
  RecordingAdvertising ads;
  GameUIManager* ui = nullptr;
  GameObject* pausePanel = nullptr;
  GameObject* halfTime = nullptr;
  GameObject* mapCam = nullptr;
  AudioSource* whistle = nullptr;
  AudioSource* click = nullptr;
  std::map<std::string, int> builds;  // scene name -> times built

  explicit MatchUi(bool withSound = true) {
    Runtime& rt = d.runtime();
    rt.SetAdvertising(&ads);
    for (const char* name : {"MainMenu", "Football_Match", "tounament_1"})
      rt.registry().Add(name, -1, [this, name](Scene&) { ++builds[name]; });
    Scene& s = rt.CreateScene("Fixture");
    if (withSound) {
      auto clip = std::make_shared<AudioClip>();
      clip->samples.assign(4410, 0);
      GameObject& sound = s.CreateObject("sound");
      whistle = &sound.AddComponent<AudioSource>();
      click = &sound.AddComponent<AudioSource>();
      whistle->clip = click->clip = clip;
      auto& gsm = sound.AddComponent<GameSoundManager>();
      gsm.whistleSound = whistle;
      gsm.btnSound = click;
    }
    GameObject& canvas = s.CreateObject("ui");
    ui = &canvas.AddComponent<GameUIManager>();
    pausePanel = &s.CreateObject("pause panel", "Untagged", &canvas.transform());
    halfTime = &s.CreateObject("half-time panel", "Untagged", &canvas.transform());
    mapCam = &s.CreateObject("map camera");
    pausePanel->SetActive(false);
    halfTime->SetActive(false);
    ui->pausePanel = pausePanel;
    ui->halfTime = halfTime;
    ui->mapCam = mapCam;
  }
  std::string scene() { return d.runtime().activeScene() ? d.runtime().activeScene()->name() : ""; }
};

TEST(GameUIManager, ButtonDispatchTable) {
  // HalfTimeShowing: the panel is up but the routine has not frozen play yet.
  enum Start { Playing, Paused, HalfTimePanel, FullTimePanel, HalfTimeShowing };
  struct Case {
    const char* btn;
    Start start;
    int quick;  // "is_Quickmatch"
    float scale;
    bool pausePanel, mapCam, halfTime;
    const char* scene;  // scene open one frame later
    std::vector<std::string> ads;
    int whistles, clicks;
    bool logsClick;
  };
  const std::vector<std::string> none, banner = {"ShowBannerTopSmart", "ShowInterstitial"};
  const std::vector<Case> cases = {
      {"Resume", Paused, 1, 1.0f, false, true, false, "Fixture", none, 1, 0, false},
      {"Pause", Playing, 1, 0.0f, true, false, false, "Fixture", banner, 1, 0, false},
      {"Menu", Paused, 1, 1.0f, true, false, false, "MainMenu", banner, 0, 1, false},
      {"Menu", FullTimePanel, 0, 1.0f, false, false, false, "MainMenu", banner, 0, 1, false},
      // The mini-map stays hidden after the half-time panel: only "Resume" shows it.
      {"Next", HalfTimePanel, 1, 1.0f, false, false, false, "Fixture", none, 0, 1, false},
      {"HalfTime", HalfTimePanel, 1, 1.0f, false, false, false, "Fixture", none, 0, 1, false},
      // Before the freeze the panel stays: closing it then left a frozen match.
      {"Next", HalfTimeShowing, 1, 1.0f, false, false, true, "Fixture", none, 0, 0, false},
      // No pause panel over the half-time panel.
      {"Pause", HalfTimePanel, 1, 0.0f, false, false, true, "Fixture", none, 0, 0, false},
      {"Replay", FullTimePanel, 1, 1.0f, false, false, false, "Football_Match", none, 0, 1, true},
      // After a tournament match "Replay" goes back to the tournament's team choice.
      {"Replay", FullTimePanel, 0, 1.0f, false, false, false, "tounament_1", none, 0, 1, true},
      // Names outside the table change nothing, the frozen time scale included.
      {"pause", Paused, 1, 0.0f, true, false, false, "Fixture", none, 0, 0, false},
      {"Resume ", Paused, 1, 0.0f, true, false, false, "Fixture", none, 0, 0, false},
      {"", HalfTimePanel, 1, 0.0f, false, false, true, "Fixture", none, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("button \"") + c.btn + "\" from state " + std::to_string(c.start));
    MatchUi m;
    Runtime& rt = m.d.runtime();
    rt.prefs().SetInt("is_Quickmatch", c.quick);
    if (c.start != Playing) {
      rt.SetTimeScale(c.start == HalfTimeShowing ? 1.0f : 0.0f);
      m.mapCam->SetActive(false);
    }
    m.pausePanel->SetActive(c.start == Paused);
    m.halfTime->SetActive(c.start == HalfTimePanel || c.start == HalfTimeShowing);

    m.ui->BtnController(c.btn);

    EXPECT_FLOAT_EQ(rt.timeScale(), c.scale);
    EXPECT_EQ(m.pausePanel->activeSelf(), c.pausePanel);
    EXPECT_EQ(m.mapCam->activeSelf(), c.mapCam);
    EXPECT_EQ(m.halfTime->activeSelf(), c.halfTime);
    EXPECT_EQ(m.ads.calls, c.ads);
    EXPECT_EQ(m.whistle->playCount(), c.whistles);
    EXPECT_EQ(m.click->playCount(), c.clicks);
    EXPECT_EQ(m.d.log().Contains("click"), c.logsClick);
    m.d.Step();
    EXPECT_EQ(m.scene(), c.scene);
    EXPECT_FALSE(m.d.log().Contains("Scene not found"));
  }
}

TEST(GameUIManager, ReplayOfTournamentMatchLoadsNoMatchOnTheWay) {
  MatchUi m;
  m.d.runtime().prefs().SetInt("is_Quickmatch", 0);
  m.ui->BtnController("Replay");
  m.d.Step(3);
  EXPECT_EQ(m.scene(), "tounament_1");
  EXPECT_EQ(m.builds["tounament_1"], 1);
  EXPECT_EQ(m.builds["Football_Match"], 0);
}

TEST(GameUIManager, LeavingClearsAHeldAudioPause) {
  for (const char* btn : {"Resume", "Menu", "Replay"}) {
    SCOPED_TRACE(btn);
    MatchUi m;
    m.d.runtime().audio().SetPaused(true);
    m.ui->BtnController(btn);
    EXPECT_FALSE(m.d.runtime().audio().paused());
  }
  MatchUi m;
  m.ui->BtnController("Pause");
  EXPECT_FALSE(m.d.runtime().audio().paused()) << "the pause whistle must be heard";
}

TEST(GameUIManager, PauseFreezesScaledTimeAndResumeContinuesWhereItStopped) {
  MatchUi m;
  Runtime& rt = m.d.runtime();
  auto& clock = rt.activeScene()->CreateObject("clock").AddComponent<ScaledClock>();
  bool fired = false;
  clock.Invoke([&] { fired = true; }, 1.0f);
  m.d.Step(30);  // half a second of play
  const float before = clock.elapsed;
  EXPECT_NEAR(before, 0.5f, 0.02f);

  m.ui->BtnController("Pause");
  m.d.Step(600);  // ten seconds paused
  EXPECT_FLOAT_EQ(clock.elapsed, before);
  EXPECT_FALSE(fired) << "a scaled wait must hold while paused";

  m.ui->BtnController("Resume");
  EXPECT_TRUE(m.mapCam->activeSelf());
  EXPECT_FALSE(m.pausePanel->activeSelf());
  EXPECT_TRUE(m.d.StepUntil([&] { return fired; }, 40));
  EXPECT_NEAR(clock.elapsed, 1.0f, 0.04f) << "play continues from where it stopped";
  EXPECT_EQ(m.whistle->playCount(), 2) << "the whistle sounds on pausing and on resuming";
  EXPECT_EQ(m.ads.calls, (std::vector<std::string>{"ShowBannerTopSmart", "ShowInterstitial"}));
}

TEST(GameUIManager, ButtonsWorkWithoutTheSoundInstance) {
  MatchUi m(/*withSound=*/false);
  ASSERT_EQ(GameSoundManager::instance(m.d.runtime()), nullptr);
  m.ui->BtnController("Pause");
  EXPECT_FLOAT_EQ(m.d.runtime().timeScale(), 0.0f);
  EXPECT_TRUE(m.pausePanel->activeSelf());
  m.ui->BtnController("Resume");
  EXPECT_FLOAT_EQ(m.d.runtime().timeScale(), 1.0f);
}

TEST(GameUIManager, BoundButtonsCallTheDispatchWithTheirName) {
  MatchUi m;
  Scene& s = *m.d.runtime().activeScene();
  Button& pause = s.CreateObject("pause button").AddComponent<Button>();
  Button& resume = s.CreateObject("resume button", "Untagged", &m.pausePanel->transform()).AddComponent<Button>();
  m.ui->Bind(pause, "Pause");
  m.ui->Bind(resume, "Resume");
  EXPECT_FALSE(resume.Click()) << "the pause panel's buttons are hidden with it";
  EXPECT_TRUE(pause.Click());
  EXPECT_TRUE(m.ui->paused());
  EXPECT_TRUE(resume.Click());
  EXPECT_FALSE(m.ui->paused());
  EXPECT_FLOAT_EQ(m.d.runtime().timeScale(), 1.0f);
}

// Stand-in for the state machine's half-time routine.
class HalfTimeRoutine : public Component {
 public:
  GameObject* panel = nullptr;
  Routine Run() {
    panel->SetActive(true);
    co_await WaitForSeconds{1.0f};
    runtime().SetTimeScale(0.0f);
  }
};

// The half-time routine shows its panel a second before it freezes the match.
// "Next" in that second is ignored (it used to hide the panel and leave the
// match frozen with nothing on screen); once frozen it closes the panel.
TEST(GameUIManager, NextWaitsForTheHalfTimeFreeze) {
  MatchUi m;
  Runtime& rt = m.d.runtime();
  auto& routine = rt.activeScene()->CreateObject("state machine").AddComponent<HalfTimeRoutine>();
  routine.panel = m.halfTime;
  routine.StartRoutine(routine.Run());
  m.d.Step(10);

  // The pause key does nothing while the half-time panel is up.
  rt.input().SetKey(Key::P, true);
  m.d.Step();
  rt.input().SetKey(Key::P, false);
  EXPECT_FALSE(m.ui->paused());

  m.ui->BtnController("Next");
  EXPECT_TRUE(m.halfTime->activeSelf());
  m.d.Step(70);
  EXPECT_FLOAT_EQ(rt.timeScale(), 0.0f);
  EXPECT_TRUE(m.halfTime->activeSelf()) << "the frozen match still shows its panel";

  m.ui->BtnController("Next");
  EXPECT_FALSE(m.halfTime->activeSelf());
  EXPECT_FLOAT_EQ(rt.timeScale(), 1.0f);
}

TEST(GameUIManager, FocusLossPausesOnlyARunningMatch) {
  {
    MatchUi m;
    m.ui->PauseIfRunning();
    EXPECT_TRUE(m.ui->paused());
    m.ui->PauseIfRunning();  // already paused: no second whistle or advert
    EXPECT_EQ(m.whistle->playCount(), 1);
    EXPECT_EQ(m.ads.calls.size(), 2u);
  }
  MatchUi h;
  h.halfTime->SetActive(true);
  h.d.runtime().SetTimeScale(0.0f);
  h.ui->PauseIfRunning();
  EXPECT_FALSE(h.ui->paused()) << "no pause panel over the half-time panel";
}

TEST(GameUIManager, TheApplicationLosingFocusPausesAndRegainingItLeavesThePause) {
  MatchUi m;
  m.d.Step();
  m.d.runtime().NotifyFocusChanged(false);
  EXPECT_TRUE(m.ui->paused());
  EXPECT_EQ(m.d.runtime().timeScale(), 0.0f);
  m.d.runtime().NotifyFocusChanged(true);
  EXPECT_TRUE(m.ui->paused()) << "the player resumes, not the window";
}

}  // namespace
}  // namespace kb
