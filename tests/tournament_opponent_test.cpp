// The tournament's next opponent: one draw, never the player's own team, kept
// in the store until the match against it is played, and the side that match
// is played against. Quick matches keep their own opponent.
#include <gtest/gtest.h>

#include <string>

#include "content/match_scene.hpp"
#include "content/scenes.hpp"
#include "content/teams.hpp"
#include "frontend/NewTournamentManager.hpp"
#include "frontend/TournamentStatus.hpp"
#include "game_base/pref_keys.hpp"
#include "game_base/tournament_draw.hpp"
#include "match/InGameState_Script.hpp"
#include "match/match_types.hpp"
#include "platform/driver.hpp"
#include "platform/render.hpp"
#include "platform/ui.hpp"
#include "presentation/FullTime.hpp"
#include "presentation/GameManager.hpp"
#include "presentation/HalfTime.hpp"
#include "presentation/TeamUniform.hpp"

namespace kb {
namespace {

// Differs from the quick-match opponent below, so a wrong index in a check shows which value
// leaked in.
constexpr int kPlayer = 3;
constexpr int kQuickOpponent = 6;  // the last quick-match choice

// A seeded game with its scenes installed and its preferences filled in before any scene opens.
// The seed fixes the opponent draw, so a test sees the same teams on every run.
struct Game {
  explicit Game(std::uint64_t seed) : d(seed) {
    content::InstallGame(rt());
    prefs().SetInt(prefkeys::kFirstTime, 1);
    prefs().SetString(prefkeys::kName, "Sam");
    prefs().SetInt(prefkeys::kFlagPlayerNo, kPlayer);
    prefs().SetInt(prefkeys::kFlagOplayerNo, kQuickOpponent);
  }
  Runtime& rt() { return d.runtime(); }
  PreferencesStore& prefs() { return d.runtime().prefs(); }
  // The three steps let the scene's components start and fill their fields before a test reads
  // them. ASSERT_TRUE needs a void function and leaves only this one, so the calling test carries
  // on after a failed load.
  void Open(const std::string& scene) {
    ASSERT_TRUE(rt().LoadSceneNow(scene)) << scene;
    d.Step(3);
  }
  // Opens the status screen afresh and reads the opponent it shows. Returns -2 when the component
  // is missing, which stays distinct from -1, the value for no pending opponent.
  int Announced() {
    Open("tounament_2");
    auto* status = rt().FindObjectOfType<TournamentStatus>();
    return status ? status->opponetTeam : -2;
  }
  HeadlessDriver d;
};

TEST(TournamentOpponent, TheAnnouncedOpponentIsKeptAndPlayed) {
  Game g(5);
  g.prefs().SetInt(prefkeys::kIsQuickmatch, 0);  // the main menu's "Tournament"
  const int announced = g.Announced();
  ASSERT_GE(announced, 0);
  ASSERT_NE(announced, kPlayer);
  ASSERT_NE(announced, kQuickOpponent) << "pick a seed whose draw differs from the quick-match opponent";

  // Leaving and coming back shows the same opponent, on both tournament screens.
  g.Open("MainMenu");
  EXPECT_EQ(g.Announced(), announced);
  g.Open("tounament_1");
  EXPECT_EQ(NewTournamentManager::flag_oplayer_no(g.rt()), announced);

  g.Open(content::kMatchSceneName);
  auto* hud = g.rt().FindObjectOfType<GameManager>();
  ASSERT_NE(hud, nullptr);
  EXPECT_EQ(hud->teamNumberOpponent, announced);
  EXPECT_EQ(hud->teamNameOpponent->text, NationalTeams()[static_cast<std::size_t>(announced)].name);
  // The expected kit comes from the same rule the match uses: AwayKit returns 1 when the opponent
  // should wear its second kit against the player's.
  const bool second = TeamUniform::AwayKit(NationalKitLooks(), kPlayer, announced) == 1;
  const auto kits = second ? NationalTeamSecondKits(g.rt().assets()) : NationalTeamKits(g.rt().assets());
  for (GameObject* o : g.rt().FindGameObjectsWithTag(tags::kOponentTeam))
    EXPECT_EQ(o->GetComponent<FigureRenderer>()->kit->mainTexture, kits[static_cast<std::size_t>(announced)]);
  EXPECT_EQ(g.prefs().GetInt(prefkeys::kFlagOplayerNo), kQuickOpponent) << "the quick match keeps its opponent";

  auto* inGame = g.rt().MainCamera()->GetComponent<InGameState_Script>();
  // The panel works when it becomes active, so it is switched on and given one step before its
  // opponent is read.
  inGame->halfTime->SetActive(true);
  g.d.Step();
  EXPECT_EQ(inGame->halfTime->GetComponent<HalfTime>()->teamNumberOpponent, announced);
  inGame->halfTime->SetActive(false);
  // Set before the full-time panel opens, because the panel records the result as it runs.
  inGame->score_local = 1;  // a win of the first group match
  inGame->fullTime->SetActive(true);
  g.d.Step();
  EXPECT_EQ(inGame->fullTime->GetComponent<FullTime>()->teamNumberOpponent, announced);

  // Played: the next visit draws the next opponent.
  EXPECT_EQ(PendingTournamentOpponent(g.prefs(), NationalTeamCount()), -1);
  // The win moves the stored tournament status on to 1.
  EXPECT_EQ(g.prefs().GetInt(prefkeys::kTournamentStatus), 1);
  const int next = g.Announced();
  // The same opponent may come up again; only the player's own team is ruled out.
  EXPECT_NE(next, kPlayer);
  EXPECT_EQ(PendingTournamentOpponent(g.prefs(), NationalTeamCount()), next);
}

TEST(TournamentOpponent, AQuickMatchPlaysItsOwnOpponentAndLeavesTheDrawPending) {
  Game g(5);
  g.prefs().SetInt(prefkeys::kIsQuickmatch, 0);
  const int announced = g.Announced();
  ASSERT_NE(announced, kQuickOpponent);

  // Switching mode after the draw leaves both opponents stored at once, each under its own key.
  g.prefs().SetInt(prefkeys::kIsQuickmatch, 1);  // the main menu's "QuickPlay"
  g.Open(content::kMatchSceneName);
  EXPECT_EQ(g.rt().FindObjectOfType<GameManager>()->teamNumberOpponent, kQuickOpponent);
  auto* inGame = g.rt().MainCamera()->GetComponent<InGameState_Script>();
  inGame->fullTime->SetActive(true);
  g.d.Step();
  // Finishing a quick match does not use up the tournament draw, unlike the full time of a
  // tournament match.
  EXPECT_EQ(PendingTournamentOpponent(g.prefs(), NationalTeamCount()), announced);
}

TEST(TournamentOpponent, ChoosingTheDrawnTeamForYourselfDrawsAnotherOpponent) {
  for (std::uint64_t seed = 1; seed <= 20; ++seed) {
    SCOPED_TRACE(seed);
    Game g(seed);
    g.Open("tounament_1");
    auto* choice = g.rt().FindObjectOfType<NewTournamentManager>();
    const int drawn = NewTournamentManager::flag_oplayer_no(g.rt());
    // The drawn team must differ from the player's for the loop below to take a step. With the
    // player at 3 and a draw of 5, "next" is pressed twice, passing 4.
    ASSERT_NE(drawn, kPlayer);
    // Step the player's team onto the drawn opponent.
    while (NewTournamentManager::flag_player_no(g.rt()) != drawn)
      choice->setPlayerTeam(NewTournamentManager::flag_player_no(g.rt()) < drawn ? "next" : "prev");
    // Landing on the drawn team makes that draw invalid, so a new one must already be in place,
    // stored and shown without reopening the screen.
    const int redrawn = NewTournamentManager::flag_oplayer_no(g.rt());
    EXPECT_NE(redrawn, drawn);
    EXPECT_EQ(PendingTournamentOpponent(g.prefs(), NationalTeamCount()), redrawn);
    EXPECT_EQ(choice->textOpponentTeam->text, NationalTeams()[static_cast<std::size_t>(redrawn)].name);
    EXPECT_EQ(g.Announced(), redrawn) << "the status screen announces the same draw";
  }
}

TEST(TournamentDraw, KeepsAValidDrawAndReplacesAnyOther) {
  struct Case {
    const char* what;
    int stored;  // -2: key never written
    int player;
    int teams;
    bool keeps;
  };
  // Each replaced case breaks one condition for keeping a draw. In the last, 5 is no index in a
  // list of three teams, and with player 0 the new draw can only be 1 or 2.
  const Case cases[] = {
      {"a pending draw stands", 4, 2, 11, true},
      {"never written", -2, 2, 11, false},
      {"played already", -1, 2, 11, false},
      {"the player's own team", 2, 2, 11, false},
      {"not one of the teams", 40, 2, 11, false},
      {"beyond a short list", 5, 0, 3, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto prefs = MakeMemoryPreferences();
    // Skipping the write tests a missing key separately from a stored -1, which marks a draw
    // already played.
    if (c.stored != -2) prefs->SetInt(prefkeys::kTournamentOpponent, c.stored);
    Random random(9);
    const int drawn = DrawTournamentOpponent(*prefs, random, c.player, c.teams);
    if (c.keeps) {
      EXPECT_EQ(drawn, c.stored);
    }
    EXPECT_NE(drawn, c.player);
    EXPECT_GE(drawn, 0);
    // The draw is bounded by the smaller of the team list and the tournament's own team count.
    EXPECT_LT(drawn, std::min(c.teams, kTournamentDrawTeamCount));
    // Kept or new, the result is what the store holds afterwards, so the next reader sees the same
    // opponent.
    EXPECT_EQ(prefs->GetInt(prefkeys::kTournamentOpponent), drawn);
  }
  auto prefs = MakeMemoryPreferences();
  Random random(1);
  // With the player as team 0 of one, no candidate is left, and the result is -1 rather than the
  // player's own team.
  EXPECT_EQ(DrawTournamentOpponent(*prefs, random, 0, 1), -1) << "one team: nobody to play";
}

}  // namespace
}  // namespace kb
