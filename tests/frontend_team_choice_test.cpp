// The team-choice screens: quick match ("Quickplay"), the tournament's team
// choice ("tounament_1") and its status screen ("tounament_2").
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "content/scenes.hpp"
#include "content/screens_team_choice.hpp"
#include "content/teams.hpp"
#include "frontend/NewTournamentManager.hpp"
#include "frontend/QuickPlayManager.hpp"
#include "frontend/TournamentStatus.hpp"
#include "game_base/pref_keys.hpp"
#include "platform/animation.hpp"
#include "platform/audio.hpp"
#include "platform/driver.hpp"
#include "platform/find_by_name.hpp"
#include "platform/render.hpp"
#include "platform/services.hpp"
#include "platform/ui.hpp"
#include "presentation/GameSoundManager.hpp"
#include "presentation/TeamUniform.hpp"

namespace kb {
namespace {

using Calls = std::vector<std::string>;

// Holds one complete headless game for a test: preferences in memory, adverts recorded as call
// names, and the real team-choice scenes. Tests write preferences first and then call Open,
// because the screens read their stored indices in their start.
struct Screen {
  explicit Screen(std::uint64_t seed = 1) : d(seed) {
    Runtime& rt = d.runtime();
    rt.SetPreferences(MakeMemoryPreferences());
    rt.SetAdvertising(&ads);
    content::InstallGame(rt);
    // Has to run before the loop below, which adds an empty scene only for names the registry does
    // not know yet.
    content::RegisterTeamChoiceScenes(rt.registry());
    // Screens owned elsewhere: empty stand-ins where they are not registered.
    for (const char* name : {"Setting", "MainMenu"})
      if (!rt.registry().Find(name)) rt.registry().Add(name, -1, [](Scene&) {});
  }
  Runtime& rt() { return d.runtime(); }
  PreferencesStore& prefs() { return d.runtime().prefs(); }

  // Loads `scene` and runs its first frame (the screen's start).
  void Open(const std::string& scene) {
    // A failed assertion returns from this helper only, so the calling test carries on. That is
    // why tests check the manager they look up, or a click, before relying on the screen.
    ASSERT_TRUE(rt().LoadSceneNow(scene));
    d.Step();
  }
  // Includes inactive objects, since tests look up "loading" while it is hidden and "CharCam"
  // after a press has hidden it.
  GameObject* Find(const std::string& name) { return FindObjectByName(rt(), name, HiddenObjects::Include); }
  // False covers three cases: no such object, no Button on it, or a Button that refuses the click.
  bool Click(const std::string& name) {
    GameObject* o = Find(name);
    if (!o) return false;
    auto* b = o->GetComponent<Button>();
    return b && b->Click();
  }
  // Returns an empty string when no scene is active, so it can be polled while a load is pending.
  std::string ActiveScene() {
    Scene* s = rt().activeScene();
    return s ? s->name() : "";
  }
  // The registered name behind `name` (which may be an alias).
  std::string SceneName(const std::string& name) {
    // An unregistered name is returned unchanged. Resolving aliases matters because the active
    // scene is compared by its registered name.
    const SceneInfo* info = rt().registry().Find(name);
    return info ? info->name : name;
  }
  // Takes a pointer to member so one function serves both sounds. A missing manager or source
  // gives -1 before and after a press, so a check for "count + 1" fails instead of passing
  // silently.
  int Plays(AudioSource* GameSoundManager::*source) {
    GameSoundManager* sm = GameSoundManager::instance(rt());
    return sm && sm->*source ? (sm->*source)->playCount() : -1;
  }
  int Clicks() { return Plays(&GameSoundManager::btnSound); }
  int Selects() { return Plays(&GameSoundManager::btnSelectSound); }

  HeadlessDriver d;
  RecordingAdvertising ads;
};

int TeamCount() { return NationalTeamCount(); }

// Brings the yaw into 0 to 360 and folds the last half degree onto 0, so a model at rest compares
// near 0 from either side. For example -90 gives 270, while -0.2 becomes 359.8 and then 0.
float Yaw(GameObject* o) {
  float y = std::fmod(o->transform().eulerAngles().y, 360.0f);
  if (y < 0.0f) y += 360.0f;
  return y > 359.5f ? 0.0f : y;
}

TEST(TeamChoiceScenes, RegisteredUnderTheirNamesAndIndices) {
  Screen s;
  const SceneRegistry& reg = s.rt().registry();
  // The tournament draws an index below kDrawTeamCount and uses it in the team lists, so there
  // must be at least that many teams.
  ASSERT_GE(TeamCount(), TournamentStatus::kDrawTeamCount);
  for (auto [name, index] : {std::pair{"Quickplay", 35}, {"tounament_1", 36}, {"tounament_2", 37}}) {
    const SceneInfo* info = reg.Find(name);
    ASSERT_NE(info, nullptr) << name;
    EXPECT_EQ(info->buildIndex, index) << name;
    s.Open(name);
    EXPECT_NE(GameSoundManager::instance(s.rt()), nullptr) << name;
    // The object starts hidden; the Play buttons show it while the next scene is waited for.
    GameObject* loading = s.Find("loading");
    ASSERT_NE(loading, nullptr) << name;
    EXPECT_FALSE(loading->activeSelf()) << name;
  }
}

// ---------------------------------------------------------------- quick match

// A step of one side: `own` is the stepping side's index, `other` the other side's.
struct QuickStep {
  bool playerSide;
  int own, other;
  const char* direction;
  // Index the stepping side ends on, equal to `own` when the step is blocked.
  int want;
  // Whether the step starts the run-off. A side whose one free neighbour is taken by the other
  // side still runs and returns as the same team; a side already at the end of the list, or given
  // an unknown direction, does not move.
  bool runsOff;
};

TEST(QuickPlay, StepsSkipTheOtherSideAndStopAtTheEnds) {
  const int last = TeamCount() - 1;
  // The candidate is the neighbouring index, or the one after it if the other side holds the
  // neighbour; if that lies outside the list the side keeps its team. So 4 against 5 goes to 6,
  // and 1 against 0 going back stays at 1. The opponent rows check the same rule with the sides
  // swapped.
  const QuickStep rows[] = {
      {true, 0, 2, "next", 1, true},
      {true, 4, 5, "next", 6, true},                // jumps over the other side
      {true, last - 1, last, "next", last - 1, true},  // nothing beyond: stays, still runs
      {true, last, 0, "next", last, false},         // no wrap-around
      {true, 3, 1, "prev", 2, true},
      {true, 2, 1, "prev", 0, true},
      {true, 1, 0, "prev", 1, true},                // stays, still runs
      {true, 0, 2, "prev", 0, false},               // no wrap-around
      {true, 0, 2, "sideways", 0, false},
      {false, 0, 2, "next", 1, true},
      {false, 5, 6, "next", 7, true},
      {false, last - 1, last, "next", last - 1, true},
      {false, last, 0, "next", last, false},
      {false, 3, 2, "prev", 1, true},
      {false, 1, 0, "prev", 1, true},
      {false, 0, 5, "prev", 0, false},
  };
  for (const QuickStep& r : rows) {
    SCOPED_TRACE(std::string(r.playerSide ? "player " : "opponent ") + r.direction + " from " +
                 std::to_string(r.own) + " against " + std::to_string(r.other));
    // A new game for each row, so indices, sounds and running states do not carry over.
    Screen s;
    const char* key = r.playerSide ? prefkeys::kFlagPlayerNo : prefkeys::kFlagOplayerNo;
    const char* otherKey = r.playerSide ? prefkeys::kFlagOplayerNo : prefkeys::kFlagPlayerNo;
    s.prefs().SetInt(key, r.own);
    s.prefs().SetInt(otherKey, r.other);
    s.Open("Quickplay");
    auto* m = s.rt().FindObjectOfType<QuickPlayManager>();
    ASSERT_NE(m, nullptr);
    // The key is written at every step, blocked or not.
    s.prefs().SetInt(key, -7);
    // Taken after opening, so the difference below counts the step's own sound and nothing from
    // the start.
    const int selects = s.Selects();
    if (r.playerSide) m->setPlayerTeam(r.direction);
    else m->setOpponentTeam(r.direction);

    const int own = r.playerSide ? QuickPlayManager::flag_player_no(s.rt()) : QuickPlayManager::flag_oplayer_no(s.rt());
    const int other = r.playerSide ? QuickPlayManager::flag_oplayer_no(s.rt()) : QuickPlayManager::flag_player_no(s.rt());
    EXPECT_EQ(own, r.want);
    EXPECT_EQ(other, r.other);
    // The stored value was set to -7 after the start, so finding `want` here proves both that the
    // step wrote the key and that it counted from the index in memory, not from the preference.
    EXPECT_EQ(s.prefs().GetInt(key), r.want);
    EXPECT_EQ(s.prefs().GetInt(otherKey), r.other);
    // The select sound plays for blocked steps and for "sideways" too, not just for a change of
    // team.
    EXPECT_EQ(s.Selects(), selects + 1);
    const bool out = r.playerSide ? m->atn_player == QuickPlayManager::player_out
                                  : m->atn_oplayer == QuickPlayManager::oplayer_out;
    EXPECT_EQ(out, r.runsOff);
    Image* flag = r.playerSide ? m->imagePlayerTeam : m->imageOpponetTeam;
    // Both sides are compared with the player's flag list, so the opponent rows hold only as long
    // as the sprite shown for the opponent is also the one in that list.
    EXPECT_EQ(flag->sprite, m->spritePlayerTeamFlag[static_cast<std::size_t>(r.want)]);
    Text* name = r.playerSide ? m->textPlayerTeam : m->textOpponentTeam;
    EXPECT_EQ(name->text, NationalTeamNames()[static_cast<std::size_t>(r.want)]);
  }
}

TEST(QuickPlay, ArrowButtonsReachTheirSides) {
  Screen s;
  s.prefs().SetInt(prefkeys::kFlagPlayerNo, 3);
  s.prefs().SetInt(prefkeys::kFlagOplayerNo, 6);
  s.Open("Quickplay");
  // The order matters to the numbers: the player goes 3 to 4 first, then the opponent goes 6 to 5.
  // Neither lands on the other's index, so no skip is involved here.
  EXPECT_TRUE(s.Click("PlayerNext"));
  EXPECT_TRUE(s.Click("OpponentPrev"));
  EXPECT_EQ(s.prefs().GetInt(prefkeys::kFlagPlayerNo), 4);
  EXPECT_EQ(s.prefs().GetInt(prefkeys::kFlagOplayerNo), 5);
  // Steps are ignored while a side is running, so the return presses must wait. 120 frames are two
  // seconds at 60 frames a second.
  s.d.Step(120);  // both sides back at rest
  EXPECT_TRUE(s.Click("PlayerPrev"));
  EXPECT_TRUE(s.Click("OpponentNext"));
  EXPECT_EQ(s.prefs().GetInt(prefkeys::kFlagPlayerNo), 3);
  EXPECT_EQ(s.prefs().GetInt(prefkeys::kFlagOplayerNo), 6);
}

// Follows one step through its states: out with the old kit, in with the new kit, then rest. The
// player turns to 90 degrees to leave and 270 to return; the opponent does the reverse.
TEST(QuickPlay, RunOffAndBackInDressTheModelAndIgnoreStepsMeanwhile) {
  Screen s;
  s.prefs().SetInt(prefkeys::kFlagPlayerNo, 0);
  s.prefs().SetInt(prefkeys::kFlagOplayerNo, 2);
  s.Open("Quickplay");
  auto* m = s.rt().FindObjectOfType<QuickPlayManager>();
  ASSERT_NE(m->cylnder_player, nullptr);
  ASSERT_NE(m->model_player, nullptr);
  ASSERT_NE(m->cylnder_oplayer, nullptr);
  ASSERT_NE(m->model_oplayer, nullptr);
  const auto& kits = m->players_tex;
  EXPECT_EQ(m->player_rendr->kit->mainTexture, kits[0]);
  EXPECT_EQ(m->oplayer_rendr->kit->mainTexture, kits[2]);

  m->setPlayerTeam("next");
  EXPECT_EQ(m->atn_player, QuickPlayManager::player_out);
  EXPECT_NEAR(Yaw(m->cylnder_player), 90.0f, 0.5f);
  EXPECT_EQ(m->player_rendr->kit->mainTexture, kits[0]);  // changes when off screen
  // Had it counted, this press would have moved the player from 1 past the opponent's 2 to 3, so
  // an index still at 1 shows that it was dropped.
  m->setPlayerTeam("next");  // ignored while running
  EXPECT_EQ(QuickPlayManager::flag_player_no(s.rt()), 1);
  EXPECT_EQ(s.prefs().GetInt(prefkeys::kFlagPlayerNo), 1);

  ASSERT_TRUE(s.d.StepUntil([&] { return m->atn_player == QuickPlayManager::player_in; }, 120));
  // The new kit must already be on in the first frame of the "in" state, as that is when the model
  // comes back into view.
  EXPECT_EQ(m->player_rendr->kit->mainTexture, kits[1]);
  EXPECT_NEAR(Yaw(m->cylnder_player), 270.0f, 0.5f);
  EXPECT_TRUE(m->model_player->GetComponent<Animation>()->IsPlaying("running"));
  ASSERT_TRUE(s.d.StepUntil([&] { return m->atn_player == QuickPlayManager::ddefault; }, 120));
  EXPECT_NEAR(Yaw(m->cylnder_player), 0.0f, 0.5f);
  EXPECT_TRUE(m->model_player->GetComponent<Animation>()->IsPlaying("rest"));

  // The kit is applied once more 3 s after each press.
  m->player_rendr->kit->mainTexture = nullptr;
  // Runs on to frame 182 in total, whatever the two waits above took. The press came after frame
  // 1, so its 3 seconds (180 frames) end around frame 181, with a frame to spare. The kit was
  // cleared first so that only this late application can restore it.
  s.d.Step(3 * 60 + 2 - static_cast<int>(s.rt().time().frameCount));
  EXPECT_EQ(m->player_rendr->kit->mainTexture, kits[1]);

  // The player is on 1 by now, so the opponent's neighbour 3 is free and nothing is skipped.
  m->setOpponentTeam("next");  // 2 -> 3
  EXPECT_NEAR(Yaw(m->cylnder_oplayer), 270.0f, 0.5f);
  ASSERT_TRUE(s.d.StepUntil([&] { return m->atn_oplayer == QuickPlayManager::oplayer_in; }, 120));
  EXPECT_EQ(m->oplayer_rendr->kit->mainTexture, kits[3]);
  EXPECT_NEAR(Yaw(m->cylnder_oplayer), 90.0f, 0.5f);
  ASSERT_TRUE(s.d.StepUntil([&] { return m->atn_oplayer == QuickPlayManager::oddefault; }, 120));
  EXPECT_NEAR(Yaw(m->cylnder_oplayer), 0.0f, 0.5f);
}

// The indices live with the runtime and outlast a visit to the screen, so the start must overwrite
// them from the preferences and bring them into the list's range. With 99 and -4 stored, the
// player gets the last team and the opponent team 0.
TEST(QuickPlay, StartReloadsTheSharedIndicesAndClampsDamagedValues) {
  struct Row {
    int storedPlayer, storedOpponent, player, opponent;
    bool logged;
  };
  const Row rows[] = {
      {3, 7, 3, 7, false},
      {0, 0, 0, 0, false},  // missing keys
      {99, -4, TeamCount() - 1, 0, true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.storedPlayer);
    Screen s;
    QuickPlayManager::flag_player_no(s.rt()) = 9;  // stale values from an earlier visit
    QuickPlayManager::flag_oplayer_no(s.rt()) = 8;
    // For the row of zeros no key is written at all, so it tests the default. Both sides then hold
    // team 0: the start does not move equal indices apart, unlike a step.
    if (r.storedPlayer || r.storedOpponent) {
      s.prefs().SetInt(prefkeys::kFlagPlayerNo, r.storedPlayer);
      s.prefs().SetInt(prefkeys::kFlagOplayerNo, r.storedOpponent);
    }
    s.Open("Quickplay");
    auto* m = s.rt().FindObjectOfType<QuickPlayManager>();
    EXPECT_EQ(QuickPlayManager::flag_player_no(s.rt()), r.player);
    EXPECT_EQ(QuickPlayManager::flag_oplayer_no(s.rt()), r.opponent);
    EXPECT_EQ(m->imagePlayerTeam->sprite, m->spritePlayerTeamFlag[static_cast<std::size_t>(r.player)]);
    EXPECT_EQ(m->imageOpponetTeam->sprite, m->spriteOpponentTeamFlag[static_cast<std::size_t>(r.opponent)]);
    EXPECT_EQ(m->player_rendr->kit->mainTexture, m->players_tex[static_cast<std::size_t>(r.player)]);
    // The opponent model in the kit it will play in: its second on a clash.
    const bool second = TeamUniform::AwayKit(m->kitLooks, r.player, r.opponent) == 1;
    EXPECT_EQ(m->oplayer_rendr->kit->mainTexture,
              (second ? m->players_tex_second : m->players_tex)[static_cast<std::size_t>(r.opponent)]);
    // Only the player's damaged value is looked for in the log; the opponent's is covered by the
    // clamped index above.
    EXPECT_EQ(s.d.log().Contains("Preference flag_player_no = 99"), r.logged);
    EXPECT_TRUE(s.Find("CharCam")->activeSelf());
    // Exact comparison: opening this screen hides the banner and makes no other advert call.
    EXPECT_EQ(s.ads.calls, Calls{"HideBanner"});
  }
}

// A screen with fewer kits than flags never reads past the kit list.
TEST(QuickPlay, ShortKitListLeavesTheModelDressed) {
  // Builds the manager by hand instead of loading the scene, to give it lists of unequal length.
  // Its fields must be filled before the first Step, which runs its start.
  HeadlessDriver d;
  Runtime& rt = d.runtime();
  Scene& scene = rt.CreateScene("Fixture");
  auto flags = NationalTeamFlags(rt.assets());
  flags.resize(4);
  auto kits = NationalTeamKits(rt.assets());
  kits.resize(1);
  GameObject& fig = scene.CreateObject("ch_player");
  auto& renderer = fig.AddComponent<FigureRenderer>();
  auto& m = scene.CreateObject("QuickPlayManager").AddComponent<QuickPlayManager>();
  m.spritePlayerTeamFlag = m.spriteOpponentTeamFlag = flags;
  m.players_tex = kits;
  m.player_rendr = &renderer;
  rt.prefs().SetInt(prefkeys::kFlagPlayerNo, 0);
  rt.prefs().SetInt(prefkeys::kFlagOplayerNo, 3);
  d.Step();
  // With four flags and the opponent on 3, the player goes 0, 1, 2 and then stays at 2, since 3 is
  // taken and nothing lies beyond. Indices 1 and 2 have no kit, so the model keeps kit 0.
  for (int i = 0; i < 3; ++i) {
    m.setPlayerTeam("next");
    // 200 frames outlast both the run and the kit's late application after 3 seconds (180 frames),
    // so the next press is not ignored and both places that set the kit are exercised.
    d.Step(200);
  }
  EXPECT_EQ(QuickPlayManager::flag_player_no(rt), 2);
  ASSERT_NE(renderer.kit, nullptr);
  EXPECT_EQ(renderer.kit->mainTexture, kits[0]);
}

// ---------------------------------------------------------------- leaving the screens

struct Leave {
  const char* scene;
  const char* button;
  const char* target;
  float wait;         // seconds from the press to the load
  Calls adsAtPress;   // advert calls made by the press itself
  Calls adsAtLoad;    // all advert calls once the next scene is loaded
  const char* shownAtPress;  // object shown by the press ("" for none)
};

TEST(TeamChoiceLeave, ScenesLoadAfterTheirWaitsWithClicksAndAdverts) {
  const Leave rows[] = {
      {"Quickplay", "Play", "Setting", 1.0f, {"ShowInterstitial", "ShowBannerTopSmart"},
       {"ShowInterstitial", "ShowBannerTopSmart"}, "loading"},
      {"Quickplay", "Back", "MainMenu", 0.0f, {}, {}, ""},
      {"tounament_1", "Play", "tounament_2", 1.0f, {"ShowBannerTopSmart", "ShowInterstitial"},
       {"ShowBannerTopSmart", "ShowInterstitial"}, "loading"},
      {"tounament_1", "Back", "MainMenu", 0.0f, {}, {}, ""},
      {"tounament_2", "Play", "Setting", 1.0f, {"ShowBannerTopSmart"}, {"ShowBannerTopSmart"}, "loading"},
      {"tounament_2", "NewTournament", "tounament_1", 2.0f, {"ShowBannerTopSmart"},
       {"ShowBannerTopSmart", "ShowInterstitial"}, "loading"},
      {"tounament_2", "Back", "MainMenu", 0.0f, {}, {}, ""},
  };
  for (const Leave& r : rows) {
    SCOPED_TRACE(std::string(r.scene) + " " + r.button);
    Screen s;
    // A stage other than the default 0, so a reset on leaving would show up in the last check as
    // well as an advance.
    s.prefs().SetInt(prefkeys::kTournamentStatus, 2);
    s.Open(r.scene);
    // Drops the calls made by opening the screen, so the lists below hold just those from the
    // press onward.
    s.ads.calls.clear();
    const int clicks = s.Clicks();
    const double pressedAt = s.rt().time().time;
    ASSERT_TRUE(s.Click(r.button));
    EXPECT_EQ(s.Clicks(), clicks + 1);
    EXPECT_EQ(s.ads.calls, r.adsAtPress);
    // Tests the first character, so rows with "" skip the check.
    if (*r.shownAtPress) {
      EXPECT_TRUE(s.Find(r.shownAtPress)->activeSelf());
    }
    if (std::string(r.scene) == "Quickplay" && std::string(r.button) == "Play") {
      EXPECT_FALSE(s.Find("CharCam")->activeSelf());
    }

    // The target may be registered under another name, and the active scene reports the registered
    // one.
    const std::string target = s.SceneName(r.target);
    ASSERT_TRUE(s.d.StepUntil([&] { return s.ActiveScene() == target; }, 300));
    const double waited = s.rt().time().time - pressedAt;
    EXPECT_GE(waited, r.wait);
    // The load happens on a frame boundary, so a little over two frames of lateness is allowed: a
    // wait of 1 second must end between 1.0 and about 1.042 seconds.
    EXPECT_LE(waited, r.wait + 2.5 / 60.0);
    // Polling stops as soon as the new scene is active, before its start has run. Otherwise the
    // tournament screens' own opening adverts would be in the list. The interstitial in the
    // "NewTournament" row therefore belongs to the wait, not to the screen it leads to.
    EXPECT_EQ(s.ads.calls, r.adsAtLoad);
    // Leaving never moves the tournament on.
    EXPECT_EQ(s.prefs().GetInt(prefkeys::kTournamentStatus), 2);
  }
}

TEST(TeamChoiceLeave, MissingTargetSceneIsLoggedNotFatal) {
  HeadlessDriver d;
  d.runtime().SetPreferences(MakeMemoryPreferences());
  content::RegisterTeamChoiceScenes(d.runtime().registry());  // nothing else installed
  ASSERT_TRUE(d.runtime().LoadSceneNow("Quickplay"));
  d.Step();
  // "MainMenu" is not registered in this runtime, so the requested load fails when the next frames
  // handle it, and the current scene has to stay active.
  d.runtime().FindObjectOfType<QuickPlayManager>()->BackMain();
  d.Step(2);
  EXPECT_TRUE(d.log().Contains("Scene not found: MainMenu"));
  EXPECT_EQ(d.runtime().activeScene()->name(), "Quickplay");
}

// ---------------------------------------------------------------- tournament team choice

TEST(NewTournament, StepsWithoutSkippingAndWritesEveryStep) {
  const int last = TeamCount() - 1;
  struct Row {
    int start;
    const char* direction;
    int want;
  };
  const Row rows[] = {
      {0, "next", 1}, {1, "next", 2},  // 2 is the opponent's index: no skipping
      {last, "next", last}, {0, "prev", 0}, {5, "prev", 4}, {3, "other", 3},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::to_string(r.start) + " " + r.direction);
    Screen s;
    s.prefs().SetInt(prefkeys::kFlagPlayerNo, r.start);
    s.prefs().SetInt(prefkeys::kFlagOplayerNo, 2);
    s.Open("tounament_1");
    auto* m = s.rt().FindObjectOfType<NewTournamentManager>();
    ASSERT_NE(m, nullptr);
    // Overwritten after the start, so reading `want` back below proves that even a blocked or
    // unknown step writes the key.
    s.prefs().SetInt(prefkeys::kFlagPlayerNo, -7);
    const int selects = s.Selects();
    m->setPlayerTeam(r.direction);
    EXPECT_EQ(NewTournamentManager::flag_player_no(s.rt()), r.want);
    EXPECT_EQ(s.prefs().GetInt(prefkeys::kFlagPlayerNo), r.want);
    EXPECT_EQ(s.prefs().GetInt(prefkeys::kFlagOplayerNo), 2);
    EXPECT_EQ(s.Selects(), selects + 1);
    EXPECT_TRUE(s.d.log().Contains("flag_player: " + std::to_string(r.want)));
    EXPECT_EQ(m->imagePlayerTeam->sprite, m->spriteTeamFlag[static_cast<std::size_t>(r.want)]);
    // Checked without stepping a frame: this screen changes the kit at the press, while the quick
    // match waits until the model has run off.
    EXPECT_EQ(m->player_rendr->kit->mainTexture, m->players_tex[static_cast<std::size_t>(r.want)]);
    EXPECT_EQ(m->textPlayerTeam->text, NationalTeamNames()[static_cast<std::size_t>(r.want)]);
  }
}

TEST(NewTournament, StartReloadsTheIndexDressesBothModelsAndShowsAdverts) {
  Screen s;
  // A stale index from an earlier visit, which the start must replace with the stored 4.
  NewTournamentManager::flag_player_no(s.rt()) = 9;
  s.prefs().SetInt(prefkeys::kFlagPlayerNo, 4);
  s.prefs().SetInt(prefkeys::kFlagOplayerNo, 6);
  s.Open("tounament_1");
  auto* m = s.rt().FindObjectOfType<NewTournamentManager>();
  EXPECT_EQ(NewTournamentManager::flag_player_no(s.rt()), 4);
  // The right-hand model is the drawn opponent, stored for the status screen
  // and the match; the quick match's opponent is left alone.
  const int drawn = NewTournamentManager::flag_oplayer_no(s.rt());
  EXPECT_EQ(s.prefs().GetInt(prefkeys::kTournamentOpponent), drawn);
  // The draw leaves out the player's own team as it was when the screen opened.
  EXPECT_NE(drawn, 4);
  EXPECT_EQ(s.prefs().GetInt(prefkeys::kFlagOplayerNo), 6);
  EXPECT_EQ(m->player_rendr->kit->mainTexture, m->players_tex[4]);
  // In the kit it will play in: its second when its first would clash.
  const bool second = TeamUniform::AwayKit(m->kitLooks, 4, drawn) == 1;
  EXPECT_EQ(m->oplayer_rendr->kit->mainTexture,
            (second ? m->players_tex_second : m->players_tex)[static_cast<std::size_t>(drawn)]);
  EXPECT_EQ(m->textOpponentTeam->text, NationalTeamNames()[static_cast<std::size_t>(drawn)]);
  EXPECT_NE(m->cylnder_player, nullptr);
  EXPECT_NE(m->model_oplayer, nullptr);
  EXPECT_TRUE(s.Find("CharCam")->activeSelf());
  EXPECT_EQ(s.ads.calls, (Calls{"ShowInterstitial", "ShowBannerTopSmart"}));
  EXPECT_TRUE(s.Click("PlayerNext"));
  EXPECT_EQ(s.prefs().GetInt(prefkeys::kFlagPlayerNo), 5);

  // A separate game, so that the clamp of 500 to the last team is seen in a start of its own.
  Screen damaged;
  damaged.prefs().SetInt(prefkeys::kFlagPlayerNo, 500);
  damaged.Open("tounament_1");
  EXPECT_EQ(NewTournamentManager::flag_player_no(damaged.rt()), TeamCount() - 1);
}

// ---------------------------------------------------------------- tournament status

TEST(TournamentStatusScreen, HighlightsTheStoredStageOnly) {
  // 0 to 3 match the four pictures. 4, -1 and 99 match none, so all four must stay plain and the
  // stored value must not be corrected.
  const int stages[] = {0, 1, 2, 3, 4, -1, 99};
  for (int stage : stages) {
    SCOPED_TRACE(stage);
    Screen s;
    s.prefs().SetInt(prefkeys::kTournamentStatus, stage);
    s.Open("tounament_2");
    auto* m = s.rt().FindObjectOfType<TournamentStatus>();
    ASSERT_NE(m, nullptr);
    Image* images[4] = {m->group1, m->group2, m->semiFinal, m->final};
    // Listed in the same order as `images`, because the position in both arrays is the stage
    // number. In each pair, element 0 is the plain picture and element 1 the highlighted one.
    const std::array<std::shared_ptr<Sprite>, 2>* sprites[4] = {&m->group1Sprite, &m->group2Sprite,
                                                                 &m->semiFinalSprite, &m->FinalSprite};
    for (int i = 0; i < 4; ++i) {
      ASSERT_NE(images[i], nullptr);
      EXPECT_EQ(images[i]->sprite, (*sprites[i])[i == stage ? 1 : 0]) << "stage picture " << i;
    }
    // If both pictures of a pair were the same, the loop above would pass whatever was
    // highlighted; this rules that out for the first group.
    EXPECT_NE((*sprites[0])[0], (*sprites[0])[1]);
    EXPECT_EQ(s.ads.calls, (Calls{"ShowInterstitial", "ShowBannerTopSmart"}));
    EXPECT_EQ(s.prefs().GetInt(prefkeys::kTournamentStatus), stage);  // only shown, never changed
  }
}

TEST(TournamentStatusScreen, OpponentDrawIsInRangeAndFollowsTheSeed) {
  const int player = 3;
  std::set<int> seen;
  int sameAsPlayer = 0;
  for (std::uint64_t seed = 1; seed <= 200; ++seed) {
    // The seed goes to the driver, so the whole game, including its draw, is repeatable.
    Screen s(seed);
    s.prefs().SetInt(prefkeys::kFlagPlayerNo, player);
    s.Open("tounament_2");
    auto* m = s.rt().FindObjectOfType<TournamentStatus>();
    // The same draw by hand from the same seed: one draw over the ten other
    // teams, stepping over the player's own index.
    Random mirror(seed);
    // The upper bound is exclusive, giving 0 to 9. With the player on 3, a draw of 2 stays 2, 3
    // becomes 4 and 9 becomes 10. This matches only while the opponent is the first thing drawn
    // from the game's generator; an earlier draw during setup or start would shift the sequence.
    // The 10 is written out and must follow any change to the draw's range.
    int want = mirror.Range(0, 10);
    if (want >= player) ++want;
    ASSERT_EQ(m->opponetTeam, want) << "seed " << seed;
    ASSERT_GE(m->opponetTeam, 0);
    ASSERT_LT(m->opponetTeam, TournamentStatus::kDrawTeamCount);
    EXPECT_EQ(m->playerTeam, player);
    EXPECT_EQ(m->imagePlayerTeam->sprite, m->spriteTeamFlag[player]);
    EXPECT_EQ(m->imageOpponetTeam->sprite, m->spriteTeamFlag[static_cast<std::size_t>(m->opponetTeam)]);
    EXPECT_EQ(m->textOpponentTeam->text, NationalTeamNames()[static_cast<std::size_t>(m->opponetTeam)]);
    seen.insert(m->opponetTeam);
    if (m->opponetTeam == player) ++sameAsPlayer;
  }
  // 200 seeds are enough for all ten possible opponents to turn up, which shows that no team is
  // left out by the step over the player.
  EXPECT_EQ(seen.size(), 10u);  // 0..10 but the player, never 11 or more
  EXPECT_EQ(sameAsPlayer, 0);
}

// A scene with fewer flags than the draw range never shows a missing flag.
TEST(TournamentStatusScreen, ShortFlagListBoundsTheDrawAndThePlayer) {
  // Repeated over many seeds because a single draw could fall inside the short list by luck.
  for (std::uint64_t seed = 1; seed <= 60; ++seed) {
    HeadlessDriver d(seed);
    Runtime& rt = d.runtime();
    rt.prefs().SetInt(prefkeys::kFlagPlayerNo, 7);
    Scene& scene = rt.CreateScene("Fixture");
    auto& player = scene.CreateObject("Player").AddComponent<Image>();
    auto& opponent = scene.CreateObject("Opponent").AddComponent<Image>();
    auto& m = scene.CreateObject("TournamentStatus").AddComponent<TournamentStatus>();
    m.spriteTeamFlag = NationalTeamFlags(rt.assets());
    // Three flags leave indices 0 to 2, so the stored player 7 must be clamped to 2 and the
    // opponent drawn below 3. This has to be set before the Step that runs the start.
    m.spriteTeamFlag.resize(3);
    m.imagePlayerTeam = &player;
    m.imageOpponetTeam = &opponent;
    d.Step();
    EXPECT_EQ(m.playerTeam, 2);
    ASSERT_GE(m.opponetTeam, 0);
    ASSERT_LT(m.opponetTeam, 3);
    EXPECT_NE(opponent.sprite, nullptr);
    EXPECT_NE(player.sprite, nullptr);
  }
}

}  // namespace
}  // namespace kb
