// Half-time and full-time panels: score, flags, the result line with its
// sound, and the tournament bookkeeping at full time. Also the team table the
// panels are filled from.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "content/sounds.hpp"
#include "content/teams.hpp"
#include "game_base/pref_keys.hpp"
#include "match/InGameState_Script.hpp"
#include "platform/driver.hpp"
#include "platform/ui.hpp"
#include "presentation/FullTime.hpp"
#include "presentation/GameSoundManager.hpp"
#include "presentation/HalfTime.hpp"

namespace kb {
namespace {

// Builds a small match scene with both result panels hidden, feeds in scores and saved
// preferences, shows a panel, and reads back its texts, flags, sounds and stored tournament state.
// A panel does its work in its start step, once, so a test must write preferences and scores
// before showing it and stepping a frame. The driver is declared first because the scene and all
// the raw pointers refer to objects it keeps alive. The team table test needs no scene and works
// on a bare asset store.
struct PanelFixture {
  HeadlessDriver driver;
  Runtime& rt = driver.runtime();
  Scene& scene = rt.CreateScene("Football_Match");
  InGameState_Script* game = nullptr;
  GameSoundManager* sound = nullptr;
  GameObject* halfPanel = nullptr;
  GameObject* fullPanel = nullptr;
  HalfTime* half = nullptr;
  FullTime* full = nullptr;

  PanelFixture() {
    sound = CreateGameSoundManager(scene).GetComponent<GameSoundManager>();
    GameObject& cam = scene.CreateObject("Main Camera", "MainCamera");
    game = &cam.AddComponent<InGameState_Script>();
    // With the match script disabled, the scores stay as the tests write them; the panels only
    // read its fields.
    game->SetEnabled(false);
    GameObject& ui = scene.CreateObject("Match UI");
    // Objects made by both helpers become children of the given panel, so hiding the panel hides
    // them too.
    auto text = [&](GameObject& parent, const char* name) {
      return &scene.CreateObject(name, "Untagged", &parent.transform()).AddComponent<Text>();
    };
    auto image = [&](GameObject& parent, const char* name) {
      return &scene.CreateObject(name, "Untagged", &parent.transform()).AddComponent<Image>();
    };
    const auto flags = NationalTeamFlags(rt.assets());
    const auto names = NationalTeamNames();

    halfPanel = &scene.CreateObject("HalfTime panel", "Untagged", &ui.transform());
    half = &halfPanel->AddComponent<HalfTime>();
    half->teamFlag = flags;
    half->teamScorePlayer = text(*halfPanel, "score player");
    half->teamScoreOpponent = text(*halfPanel, "score opponent");
    half->teamFlagPlayer = image(*halfPanel, "flag player");
    half->teamFlagOpponent = image(*halfPanel, "flag opponent");
    // Hidden before any frame has run, so the start step waits until a test first shows the panel.
    halfPanel->SetActive(false);

    fullPanel = &scene.CreateObject("FullTime panel", "Untagged", &ui.transform());
    full = &fullPanel->AddComponent<FullTime>();
    full->teamFlag = flags;
    full->teamName = names;
    full->teamScorePlayer = text(*fullPanel, "score player");
    full->teamScoreOpponent = text(*fullPanel, "score opponent");
    full->matchStatus = text(*fullPanel, "status");
    full->tournamentResult = text(*fullPanel, "tournament");
    full->teamFlagPlayer = image(*fullPanel, "flag player");
    full->teamFlagOpponent = image(*fullPanel, "flag opponent");
    fullPanel->SetActive(false);
  }

  // Scores go in before the panel is shown, because the start step that runs in this frame reads
  // them. A second call on the same fixture would not decide the match again.
  void EndMatch(int local, int visiting) {
    game->score_local = local;
    game->score_visiting = visiting;
    fullPanel->SetActive(true);
    driver.Step();
  }
};

TEST(ResultPanels, TournamentTableByStageAndResult) {
  // The values 0, 1 and 2 also index the expected status lines below.
  enum Outcome { Won, Lost, Drawn };
  struct Row {
    // The stage stored before the match; newStage is the one expected after it.
    int stage;
    Outcome outcome;
    int newStage;
    bool ends;  // "is_tounament_team_set" cleared
    const char* says;  // the panel's tournament line
  };
  const char* second = "Through to the second group match";
  const char* semi = "Through to the semi-final";
  const char* final = "Through to the final";
  const char* out = "Out of the tournament";
  const char* champions = "Champions! The tournament is yours";
  // Stage 0 leads to stage 1 whatever the result. Stages 1 and 2 move on only with a win, and a
  // draw there counts as going out. Stage 3 always ends the tournament, with a win changing only
  // the message. When the tournament ends, the stage goes back to 0.
  const Row rows[] = {
      {0, Won, 1, false, second}, {0, Lost, 1, false, second}, {0, Drawn, 1, false, second},  //
      {1, Won, 2, false, semi},   {1, Lost, 0, true, out},     {1, Drawn, 0, true, out},      //
      {2, Won, 3, false, final},  {2, Lost, 0, true, out},     {2, Drawn, 0, true, out},      //
      {3, Won, 0, true, champions}, {3, Lost, 0, true, out},   {3, Drawn, 0, true, out},      //
      {7, Won, 0, true, out},     {7, Lost, 0, true, out},  // a damaged stage ends the tournament
  };
  for (const Row& r : rows) {
    SCOPED_TRACE("stage " + std::to_string(r.stage) + " outcome " + std::to_string(r.outcome));
    // Each row needs a fresh fixture, since a full-time panel settles its result only once.
    PanelFixture f;
    PreferencesStore& prefs = f.rt.prefs();
    // Zero marks a tournament match, so the bookkeeping runs.
    prefs.SetInt(prefkeys::kIsQuickmatch, 0);
    prefs.SetInt(prefkeys::kTournamentStatus, r.stage);
    // Any nonzero value would do: 5 left in place means untouched, 0 means the tournament was
    // closed.
    prefs.SetInt(prefkeys::kIsTournamentTeamSet, 5);
    // Two different indexes, so swapped sides would show up in the names and flags.
    prefs.SetInt(prefkeys::kFlagPlayerNo, 3);
    prefs.SetInt(prefkeys::kFlagOplayerNo, 6);
    // The visiting side scores 1 in every row, so the local score alone decides: 2-1 is won, 0-1
    // lost and 1-1 drawn.
    const int local = r.outcome == Won ? 2 : r.outcome == Lost ? 0 : 1;
    const int visiting = r.outcome == Won ? 1 : 1;
    f.EndMatch(local, visiting);

    EXPECT_EQ(prefs.GetInt(prefkeys::kTournamentStatus), r.newStage);
    EXPECT_EQ(prefs.GetInt(prefkeys::kIsTournamentTeamSet), r.ends ? 0 : 5);
    EXPECT_EQ(f.full->tournamentResult->text, r.says);
    const std::string player = NationalTeams()[3].name, opponent = NationalTeams()[6].name;
    // The leading space joins the line to a team name; the draw line names no team and has none.
    const char* expectedLine[] = {" Won the Match!", " Won the Match!", "Match Draw!"};
    const std::string line = r.outcome == Won    ? player + expectedLine[0]
                             : r.outcome == Lost ? opponent + expectedLine[1]
                                                 : std::string(expectedLine[2]);
    EXPECT_EQ(f.full->matchStatus->text, line);
    // A draw does not count as a win here, although it shares the win sound.
    EXPECT_EQ(FullTime::is_player_winer(f.rt), r.outcome == Won);
    // A draw plays the win jingle.
    EXPECT_EQ(f.sound->matchWinSound->playCount(), r.outcome == Lost ? 0 : 1);
    EXPECT_EQ(f.sound->matchLoseSound->playCount(), r.outcome == Lost ? 1 : 0);
    EXPECT_EQ(f.full->teamScorePlayer->text, std::to_string(local));
    EXPECT_EQ(f.full->teamScoreOpponent->text, std::to_string(visiting));
    // Compares with the panel's own flag list at the stored index, so it must be the very same
    // sprite.
    EXPECT_EQ(f.full->teamFlagPlayer->sprite, f.full->teamFlag[3]);
    EXPECT_EQ(f.full->teamFlagOpponent->sprite, f.full->teamFlag[6]);
  }
}

TEST(ResultPanels, QuickMatchLeavesTheTournamentAlone) {
  PanelFixture f;
  PreferencesStore& prefs = f.rt.prefs();
  prefs.SetInt(prefkeys::kIsQuickmatch, 1);
  // A tournament loss at stage 2 would set both this and the team key to 0, so a 0-3 defeat would
  // expose any bookkeeping done by mistake.
  prefs.SetInt(prefkeys::kTournamentStatus, 2);
  prefs.SetInt(prefkeys::kIsTournamentTeamSet, 4);
  f.EndMatch(0, 3);
  EXPECT_EQ(prefs.GetInt(prefkeys::kTournamentStatus), 2);
  EXPECT_EQ(prefs.GetInt(prefkeys::kIsTournamentTeamSet), 4);
  EXPECT_EQ(f.full->tournamentResult->text, "") << "a quick match says nothing of the tournament";
  EXPECT_FALSE(FullTime::is_player_winer(f.rt));
  // The sound and the win flag do not depend on the kind of match.
  EXPECT_EQ(f.sound->matchLoseSound->playCount(), 1);
}

TEST(ResultPanels, SoundOffStillDecidesButPlaysNothing) {
  PanelFixture f;
  // A stored 1 means sound off.
  f.rt.prefs().SetInt(prefkeys::kSound, 1);
  f.EndMatch(1, 0);
  EXPECT_TRUE(FullTime::is_player_winer(f.rt));
  EXPECT_EQ(f.sound->matchWinSound->playCount(), 0);
  // The stage was never written, and the win takes it to 1, just as from stage 0.
  EXPECT_EQ(f.rt.prefs().GetInt(prefkeys::kTournamentStatus), 1);
}

TEST(ResultPanels, PanelsFixTheScoreWhenFirstShown) {
  PanelFixture f;
  f.rt.prefs().SetInt(prefkeys::kFlagPlayerNo, 1);
  f.rt.prefs().SetInt(prefkeys::kFlagOplayerNo, 4);
  f.game->score_local = 1;
  // Frames pass while both panels are hidden, so neither may pick up the score of 1 yet.
  f.driver.Step(3);
  EXPECT_EQ(f.half->teamScorePlayer->text, "");  // hidden: not started yet

  f.halfPanel->SetActive(true);
  f.driver.Step();
  // The fixture never sets this field; the panel finds the match script itself when it starts.
  EXPECT_EQ(f.half->inGame, f.game);
  EXPECT_EQ(f.half->teamScorePlayer->text, "1");
  EXPECT_EQ(f.half->teamScoreOpponent->text, "0");
  EXPECT_EQ(f.half->teamFlagPlayer->sprite, f.half->teamFlag[1]);
  EXPECT_EQ(f.half->teamFlagOpponent->sprite, f.half->teamFlag[4]);

  // Shown again later: the start step does not run twice.
  f.halfPanel->SetActive(false);
  f.game->score_visiting = 2;
  f.halfPanel->SetActive(true);
  f.driver.Step();
  // The match now has 2 for the visitors, but the panel keeps the 0 it read when first shown.
  EXPECT_EQ(f.half->teamScoreOpponent->text, "0");

  // A goal after the full-time panel is up changes neither panel nor result.
  f.EndMatch(1, 2);
  f.game->score_local = 5;
  f.driver.Step(5);
  EXPECT_EQ(f.full->teamScorePlayer->text, "1");
  EXPECT_EQ(f.full->matchStatus->text, std::string(NationalTeams()[4].name) + " Won the Match!");
  // A loss from the unwritten stage gives 1. Had the later 5-2 been judged as well, the win at
  // stage 1 would have moved it to 2.
  EXPECT_EQ(f.rt.prefs().GetInt(prefkeys::kTournamentStatus), 1);
}

TEST(ResultPanels, DamagedTeamIndexShowsTheNearestTeam) {
  PanelFixture f;
  // Indexes outside the table are clamped to its ends: -3 becomes 0 and 99 becomes the last team.
  f.rt.prefs().SetInt(prefkeys::kFlagPlayerNo, -3);
  f.rt.prefs().SetInt(prefkeys::kFlagOplayerNo, 99);
  f.EndMatch(0, 1);
  const int last = NationalTeamCount() - 1;
  EXPECT_EQ(f.full->teamNumberPlayer, 0);
  EXPECT_EQ(f.full->teamNumberOpponent, last);
  EXPECT_EQ(f.full->matchStatus->text, std::string(NationalTeams()[static_cast<std::size_t>(last)].name) + " Won the Match!");
}

TEST(NationalTeams, TableCoversTheTournamentDrawWithDistinctFlags) {
  ASSERT_GE(NationalTeamCount(), 11);  // the status screen draws opponents 0..10
  std::set<std::string> names;
  // Holds whole pixel buffers, so two flags that look the same collapse into one entry even under
  // different names.
  std::set<std::vector<std::uint32_t>> looks;
  AssetStore assets;
  const auto flags = NationalTeamFlags(assets);
  // Must stop the test on failure, because the loop indexes the flags by team number.
  ASSERT_EQ(static_cast<int>(flags.size()), NationalTeamCount());
  for (int i = 0; i < NationalTeamCount(); ++i) {
    const TeamInfo& t = NationalTeams()[static_cast<std::size_t>(i)];
    // Checked before the name is turned into a std::string, which must not be built from null.
    ASSERT_NE(t.name, nullptr);
    EXPECT_FALSE(std::string(t.name).empty());
    names.insert(t.name);
    ASSERT_TRUE(flags[static_cast<std::size_t>(i)] && flags[static_cast<std::size_t>(i)]->texture);
    const Texture& tex = *flags[static_cast<std::size_t>(i)]->texture;
    // One buffer element per pixel, with no padding.
    EXPECT_EQ(tex.pixels.size(), static_cast<std::size_t>(tex.width * tex.height));
    looks.insert(tex.pixels);
  }
  // A set drops duplicates, so its size matches the team count only if no two teams share a name.
  EXPECT_EQ(static_cast<int>(names.size()), NationalTeamCount());
  EXPECT_EQ(static_cast<int>(looks.size()), NationalTeamCount());
  // Registered once and reused.
  EXPECT_EQ(NationalTeamFlags(assets)[0], flags[0]);
  // The flags are also reachable by path, made of this prefix and the team name, and yield the
  // same sprite.
  EXPECT_EQ(assets.Load<Sprite>(std::string("Textures/Flag_") + NationalTeams()[0].name), flags[0]);
  EXPECT_EQ(static_cast<int>(NationalTeamKits(assets).size()), NationalTeamCount());
}

}  // namespace
}  // namespace kb
