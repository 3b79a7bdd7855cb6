// Game sound: each operation against the "sound" setting, the one instance
// that outlives scene loads, Music, GeneralAudioManager and the synthesized clips.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "content/sounds.hpp"
#include "game_base/pref_keys.hpp"
#include "match/InGameState_Script.hpp"
#include "platform/driver.hpp"
#include "presentation/GameManager.hpp"
#include "presentation/GameSoundManager.hpp"
#include "presentation/GeneralAudioManager.hpp"
#include "presentation/Music.hpp"

namespace kb {
namespace {

using Source = AudioSource* GameSoundManager::*;
using Op = void (GameSoundManager::*)();

// Pointers to members rather than to sources, so one list serves whichever manager a test creates.
// Tests that loop over it check only what it holds, so a new source has to be added here to be
// covered. Its order is fixed, which lets a test keep a parallel vector by index.
const std::vector<Source>& AllSources() {
  static const std::vector<Source> all = {
      &GameSoundManager::menuBackgroundMusic, &GameSoundManager::gameBackgroundMusic,
      &GameSoundManager::gameStartSound,      &GameSoundManager::whistleSound,
      &GameSoundManager::btnSound,            &GameSoundManager::btnSelectSound,
      &GameSoundManager::ballKickSound,       &GameSoundManager::goalSound,
      &GameSoundManager::goalMissSound,       &GameSoundManager::matchWinSound,
      &GameSoundManager::matchLoseSound,      &GameSoundManager::typingSound};
  return all;
}

// Runs each row under three settings, 14 rows times 3, and checks all twelve sources every time,
// so an operation that touches a neighbour's source fails as well as one that misses its own.
TEST(GameSound, EveryOperationFollowsTheSoundSetting) {
  // Plays means the play count rises by one, Stops means the source falls silent with its count
  // unchanged, and Nothing means neither changes.
  enum Effect { Plays, Stops, Nothing };
  struct Row {
    const char* name;
    Op op;
    Source source;
    // The column for setting 0 comes first; any other setting uses the second.
    Effect on, off;
  };
  using G = GameSoundManager;
  // The two stop operations mirror each other: the menu one acts only with sound off, the crowd
  // one only with sound on. Both background play operations also stop their source when sound is
  // off, while the short effects leave it alone.
  const Row rows[] = {
      {"MenuBGSoundPlay", &G::MenuBGSoundPlay, &G::menuBackgroundMusic, Plays, Stops},
      {"MenuBGSoundStop", &G::MenuBGSoundStop, &G::menuBackgroundMusic, Nothing, Stops},
      {"GameAudianceSoundPlay", &G::GameAudianceSoundPlay, &G::gameBackgroundMusic, Plays, Stops},
      {"GameAudianceSoundStop", &G::GameAudianceSoundStop, &G::gameBackgroundMusic, Stops, Nothing},
      {"GameStartSound", &G::GameStartSound, &G::gameStartSound, Plays, Nothing},
      {"WhistleSound", &G::WhistleSound, &G::whistleSound, Plays, Nothing},
      {"BtnClickSound", &G::BtnClickSound, &G::btnSound, Plays, Nothing},
      {"BtnSelectSound", &G::BtnSelectSound, &G::btnSelectSound, Plays, Nothing},
      {"BallHitSound", &G::BallHitSound, &G::ballKickSound, Plays, Nothing},
      {"GoalSound", &G::GoalSound, &G::goalSound, Plays, Nothing},
      {"GoalMissSound", &G::GoalMissSound, &G::goalMissSound, Plays, Nothing},
      {"MatchWinSound", &G::MatchWinSound, &G::matchWinSound, Plays, Nothing},
      {"MatchLoseSound", &G::MatchLoseSound, &G::matchLoseSound, Plays, Nothing},
      {"TypingSound", &G::TypingSound, &G::typingSound, Plays, Nothing},
  };
  // Any value but 0 is off.
  for (int setting : {0, 1, 2}) {
    for (const Row& r : rows) {
      SCOPED_TRACE(std::string(r.name) + " with sound " + std::to_string(setting));
      // A fresh driver for each row keeps play counts, the stored setting and the single instance
      // from leaking into the next one.
      HeadlessDriver d;
      Scene& scene = d.runtime().CreateScene("MainMenu");
      auto* sm = CreateGameSoundManager(scene).GetComponent<GameSoundManager>();
      ASSERT_EQ(GameSoundManager::instance(d.runtime()), sm);
      d.runtime().prefs().SetInt(prefkeys::kSound, setting);
      // Every source playing first, so both starts and stops show.
      std::vector<int> counts;
      for (Source s : AllSources()) {
        (sm->*s)->Play();
        // The count is taken after the Play above, so the checks below measure only what the
        // operation itself adds.
        counts.push_back((sm->*s)->playCount());
      }
      (sm->*r.op)();
      const Effect e = setting == 0 ? r.on : r.off;
      for (std::size_t i = 0; i < AllSources().size(); ++i) {
        AudioSource* src = sm->*AllSources()[i];
        const bool target = AllSources()[i] == r.source;
        // For WhistleSound with setting 0, the whistle's count goes from 1 to 2 and the other
        // eleven stay at 1. The index printed on failure is the position in AllSources.
        EXPECT_EQ(src->playCount(), counts[i] + (target && e == Plays ? 1 : 0)) << i;
        // No time is stepped between the starts and this check, so a short clip cannot have run
        // out by itself; silence means the operation stopped it.
        EXPECT_EQ(src->isPlaying(), !(target && e == Stops)) << i;
      }
    }
  }
}

TEST(GameSound, SettingIsReadAtEveryCall) {
  HeadlessDriver d;
  auto* sm = CreateGameSoundManager(d.runtime().CreateScene("MainMenu")).GetComponent<GameSoundManager>();
  sm->WhistleSound();
  d.runtime().prefs().SetInt(prefkeys::kSound, 1);
  sm->WhistleSound();
  d.runtime().prefs().SetInt(prefkeys::kSound, 0);
  sm->WhistleSound();
  // The first call comes before the test writes the key, so an unwritten setting counts as on. The
  // counts run 1, still 1 while the setting is 1, then 2.
  EXPECT_EQ(sm->whistleSound->playCount(), 2);
}

TEST(GameSound, OneInstanceSurvivesSceneLoads) {
  HeadlessDriver d;
  Runtime& rt = d.runtime();
  // Both scenes build their own manager, so each later load creates a second one that has to give
  // way to the survivor.
  rt.registry().Add("MainMenu", 1, [](Scene& s) { CreateGameSoundManager(s); });
  rt.registry().Add("Football_Match", 2, [](Scene& s) {
    CreateGameSoundManager(s);
    s.CreateObject("pitch");
  });
  ASSERT_TRUE(rt.LoadSceneNow("MainMenu"));
  GameSoundManager* first = GameSoundManager::instance(rt);
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(rt.survivesLoads(first->gameObject()));
  first->MenuBGSoundPlay();
  // At 60 steps a second this is half a second of music. With the two steps after the load the
  // position is about 0.53 s, just past the 0.5 checked below; a restart at the load would leave
  // it near zero.
  d.Step(30);

  ASSERT_TRUE(rt.LoadScene("Football_Match"));
  d.Step(2);  // the load, then the copy's end of frame
  EXPECT_EQ(GameSoundManager::instance(rt), first);
  EXPECT_EQ(rt.FindObjectsOfType<GameSoundManager>().size(), 1u);
  // Counting sources too shows that the copy's whole object went, not just its manager component.
  EXPECT_EQ(rt.FindObjectsOfType<AudioSource>().size(), static_cast<std::size_t>(kGameSoundCount));
  // The menu music ran on through the load without restarting.
  EXPECT_TRUE(first->menuBackgroundMusic->isPlaying());
  EXPECT_EQ(first->menuBackgroundMusic->playCount(), 1);
  EXPECT_GT(first->menuBackgroundMusic->time(), 0.5f);

  // Back to the menu and again: still the first one.
  ASSERT_TRUE(rt.LoadScene("MainMenu"));
  d.Step(2);
  EXPECT_EQ(GameSoundManager::instance(rt), first);
  EXPECT_EQ(rt.FindObjectsOfType<GameSoundManager>().size(), 1u);

  // The surviving object can still be destroyed explicitly, and after the next step the instance
  // reads as null instead of pointing at the dead manager.
  rt.Destroy(first->gameObject());
  d.Step();
  EXPECT_EQ(GameSoundManager::instance(rt), nullptr);
}

TEST(GameSound, InstanceBelongsToItsRuntime) {
  {
    HeadlessDriver d;
    CreateGameSoundManager(d.runtime().CreateScene("MainMenu"));
    ASSERT_NE(GameSoundManager::instance(d.runtime()), nullptr);
    // The first driver is still alive here, so an instance shared by the whole process would show
    // up as non-null in the second runtime.
    HeadlessDriver another;
    EXPECT_EQ(GameSoundManager::instance(another.runtime()), nullptr) << "a new runtime is a new run";
  }
}

TEST(GameSound, MatchStartSwapsMenuMusicForTheCrowd) {
  for (int setting : {0, 1}) {
    SCOPED_TRACE(setting);
    HeadlessDriver d;
    Runtime& rt = d.runtime();
    Scene& scene = rt.CreateScene("Football_Match");
    auto* sm = CreateGameSoundManager(scene).GetComponent<GameSoundManager>();
    // Started directly on the source, which bypasses the setting, so the music is running in the
    // sound-off case too and has to be stopped there.
    sm->menuBackgroundMusic->Play();
    rt.prefs().SetInt(prefkeys::kSound, setting);
    // The match script sits on the tagged camera but is disabled before the first step, which
    // leaves GameManager as the component under test.
    scene.CreateObject("Main Camera", "MainCamera").AddComponent<InGameState_Script>().SetEnabled(false);
    scene.CreateObject("Match UI").AddComponent<GameManager>();
    d.Step();
    // Sound on: the menu music plays on under the crowd; off: all quiet.
    EXPECT_EQ(sm->menuBackgroundMusic->isPlaying(), setting == 0);
    EXPECT_EQ(sm->gameBackgroundMusic->isPlaying(), setting == 0);
    EXPECT_EQ(sm->gameStartSound->playCount(), setting == 0 ? 1 : 0);
  }
}

TEST(GameSound, MusicPlaysOnlyWhenSoundReadsOne) {
  for (int setting : {0, 1, 2}) {
    HeadlessDriver d;
    Runtime& rt = d.runtime();
    rt.prefs().SetInt(prefkeys::kSound, setting);
    GameObject& o = rt.CreateScene("Menu").CreateObject("music");
    auto& src = o.AddComponent<AudioSource>();
    src.clip = GameSoundClip(rt.assets(), GameSound::MenuMusic);
    src.loop = true;
    // Started and looping before Music is added, so if the source is silent after the step, Music
    // stopped it; it neither failed to start nor ran out.
    src.Play();
    o.AddComponent<Music>();
    d.Step();
    EXPECT_EQ(src.isPlaying(), setting == 1) << setting;
  }
}

TEST(GameSound, DialogClipsAreDroppedWhileOneIsPlaying) {
  HeadlessDriver d;
  Runtime& rt = d.runtime();
  Scene& scene = rt.CreateScene("Shop");
  // Builds a silent clip whose length is exact: at 1000 samples a second, 0.5 s becomes 500 zero
  // samples.
  auto clip = [](float seconds) {
    auto c = std::make_shared<AudioClip>();
    c->sampleRate = 1000;
    c->samples.assign(static_cast<std::size_t>(seconds * 1000.0f), 0);
    return c;
  };
  GameObject& o = scene.CreateObject("dialog audio");
  auto& src = o.AddComponent<AudioSource>();
  auto& first = o.AddComponent<GeneralAudioManager>();
  first.audioSource = &src;
  first.dialogOpeningAudio = clip(0.5f);
  first.dialogClosingAudio = clip(0.2f);
  first.purchasedConfirmAudio = clip(0.3f);
  EXPECT_EQ(GeneralAudioManager::Instance(rt), &first);
  auto& second = scene.CreateObject("another").AddComponent<GeneralAudioManager>();
  // A second manager does not take over while the first one lives.
  EXPECT_EQ(GeneralAudioManager::Instance(rt), &first);

  rt.prefs().SetInt(prefkeys::kSound, 1);  // ignored by these clips
  first.PlayDialogOpeningAudio();
  first.PlayDialogClosingAudio();  // dropped: the opening clip still plays
  // A dropped request must leave the source's clip alone as well; swapping it would cut into the
  // sound still playing.
  EXPECT_EQ(src.clip, first.dialogOpeningAudio);
  EXPECT_EQ(src.playCount(), 1);
  d.Step(40);  // 0.67 s: the opening clip is over
  EXPECT_FALSE(src.isPlaying());
  first.PlayPurchaseConfrimAudio();
  EXPECT_EQ(src.clip, first.purchasedConfirmAudio);
  EXPECT_EQ(src.playCount(), 2);

  rt.Destroy(first.gameObject());
  d.Step();
  // The second manager still exists, yet it is not promoted when the first goes.
  EXPECT_EQ(GeneralAudioManager::Instance(rt), nullptr);
  (void)second;
}

TEST(GameSound, ClipsAreShortMonoAndTheSameEveryRun) {
  AssetStore assets;
  for (int i = 0; i < kGameSoundCount; ++i) {
    // The cast relies on the sound ids running from 0 to kGameSoundCount - 1 without gaps.
    const auto sound = static_cast<GameSound>(i);
    SCOPED_TRACE(GameSoundPath(sound));
    const auto clip = GameSoundClip(assets, sound);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->sampleRate, kSoundSampleRate);
    EXPECT_EQ(clip->channels, 1);
    EXPECT_GT(clip->length(), 0.01f);
    EXPECT_LT(clip->length(), 10.0f);
    int peak = 0;
    for (std::int16_t s : clip->samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    // Samples are 16-bit, so the peak must pass roughly 9% of full scale, 3000 of 32767.
    EXPECT_GT(peak, 3000);  // audible, not silence
    // A second synthesis must match sample for sample, so the generator may not depend on time or
    // on leftover random state.
    EXPECT_EQ(SynthesizeGameSound(sound)->samples, clip->samples);
    // This compares pointers, not contents: asking the same store again returns the same clip
    // object.
    EXPECT_EQ(GameSoundClip(assets, sound), clip);  // registered once
  }
  // The two loops start and end near the same level, so the seam does not click.
  for (GameSound loop : {GameSound::Crowd, GameSound::MenuMusic}) {
    const auto& s = GameSoundClip(assets, loop)->samples;
    // The jump from the last sample back to the first is held under 4000, about 6% of the full
    // 16-bit range of 65535.
    EXPECT_LT(std::abs(static_cast<int>(s.front()) - static_cast<int>(s.back())), 4000) << GameSoundPath(loop);
  }
}

TEST(GameSound, ManagerObjectLoopsOnlyTheBackgrounds) {
  HeadlessDriver d;
  auto* sm = CreateGameSoundManager(d.runtime().CreateScene("MainMenu")).GetComponent<GameSoundManager>();
  for (Source s : AllSources()) {
    ASSERT_NE(sm->*s, nullptr);
    ASSERT_TRUE((sm->*s)->clip);
    // Only the menu music and the crowd may loop; a looping effect would go on until something
    // stopped it.
    const bool background = s == &GameSoundManager::menuBackgroundMusic || s == &GameSoundManager::gameBackgroundMusic;
    EXPECT_EQ((sm->*s)->loop, background);
  }
}

}  // namespace
}  // namespace kb
