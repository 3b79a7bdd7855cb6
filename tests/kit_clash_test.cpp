// Kits that never clash: the colour difference, the away side's kit choice
// over every pairing of the team table, the keepers' colours, and the kits
// the match and the tournament's team choice put on.
#include <gtest/gtest.h>

#include <string>

#include "content/match_scene.hpp"
#include "content/scenes.hpp"
#include "content/teams.hpp"
#include "frontend/NewTournamentManager.hpp"
#include "frontend/QuickPlayManager.hpp"
#include "game_base/pref_keys.hpp"
#include "match/GoalKeeper_Script.hpp"
#include "match/match_types.hpp"
#include "platform/driver.hpp"
#include "platform/render.hpp"
#include "presentation/TeamUniform.hpp"
#include "presentation/kit_colours.hpp"

namespace kb {
namespace {

TEST(ColourDifference, MatchesPublishedCiede2000Pairs) {
  // Reference pairs of the CIEDE2000 test data set (Lab in, ΔE00 out).
  struct Pair {
    Vec3 a, b;
    float deltaE;
  };
  const Pair pairs[] = {
      {{50.0f, 2.6772f, -79.7751f}, {50.0f, 0.0f, -82.7485f}, 2.0425f},
      {{50.0f, -1.3802f, -84.2814f}, {50.0f, 0.0f, -82.7485f}, 1.0000f},
      {{50.0f, 0.0f, 0.0f}, {50.0f, -1.0f, 2.0f}, 2.3669f},
      {{50.0f, 2.49f, -0.001f}, {50.0f, -2.49f, 0.0009f}, 7.1792f},  // hues either side of 0/360
      {{50.0f, 2.5f, 0.0f}, {73.0f, 25.0f, -18.0f}, 27.1492f},
      {{60.2574f, -34.0099f, 36.2677f}, {60.4626f, -34.1751f, 39.4387f}, 1.2644f},
      {{22.7233f, 20.0904f, -46.694f}, {23.0331f, 14.973f, -42.5619f}, 2.0373f},
      {{90.8027f, -2.0831f, 1.441f}, {91.1528f, -1.6435f, 0.0447f}, 1.4441f},
  };
  for (const Pair& p : pairs) {
    // The expected values carry four decimals, so 1e-3 leaves room for float rounding yet still
    // fails a result that took the wrong way round the hue circle.
    EXPECT_NEAR(DeltaE2000(p.a, p.b), p.deltaE, 1e-3f);
    // The same pair is measured with its arguments swapped, so a caller need not care which side's
    // colour it passes first.
    EXPECT_NEAR(DeltaE2000(p.b, p.a), p.deltaE, 1e-3f) << "symmetric";
  }
  // sRGB into Lab under D65.
  struct Srgb {
    Vec4 rgb;
    Vec3 lab;
  };
  const Srgb colours[] = {
      {{1.0f, 1.0f, 1.0f, 1.0f}, {100.0f, 0.0f, 0.0f}},
      {{0.0f, 0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 0.0f}},
      {{1.0f, 0.0f, 0.0f, 1.0f}, {53.24f, 80.09f, 67.20f}},
      {{0.0f, 0.0f, 1.0f, 1.0f}, {32.30f, 79.19f, -107.86f}},
  };
  for (const Srgb& c : colours) {
    // The expected Lab values are rounded to two decimals, hence the wider tolerance of 0.05.
    // White and black pin the ends of the lightness scale at 100 and 0.
    const Vec3 lab = LabOf(c.rgb);
    EXPECT_NEAR(lab.x, c.lab.x, 0.05f);
    EXPECT_NEAR(lab.y, c.lab.y, 0.05f);
    EXPECT_NEAR(lab.z, c.lab.z, 0.05f);
  }
}

// Gives a trace label such as "France v Japan". Both numbers index the team table unchecked, so
// they must lie in its range.
std::string Pairing(int home, int away) {
  return std::string(NationalTeams()[static_cast<std::size_t>(home)].name) + " v " +
         NationalTeams()[static_cast<std::size_t>(away)].name;
}

// Every pairing of the team table, the same team on both sides included
// (a damaged store can ask for it): the kits on the pitch are told apart in
// shirts and in shorts, and so are both keepers from both sides and each other.
TEST(KitTable, EveryPairingCanBeToldApart) {
  // Indexed by team and then by kit: entry 0 is a team's first kit, entry 1 its second.
  const auto looks = NationalKitLooks();
  const int n = NationalTeamCount();
  // An assertion rather than an expectation, because the loops below index looks with every team
  // number up to n.
  ASSERT_EQ(static_cast<int>(looks.size()), n);
  for (int home = 0; home < n; ++home)
    for (int away = 0; away < n; ++away) {
      SCOPED_TRACE(Pairing(home, away));
      const KitLook& h = looks[static_cast<std::size_t>(home)][0];
      // The home side stays in its first kit and the away side does the changing, so the result is
      // an index into the away team's own looks.
      const int kit = TeamUniform::AwayKit(looks, home, away);
      const KitLook& a = looks[static_cast<std::size_t>(away)][static_cast<std::size_t>(kit)];
      EXPECT_GE(ColourDifference(h.shirt, a.shirt), kKitClashDifference);
      EXPECT_GE(ColourDifference(h.shorts, a.shorts), kKitClashDifference);
      // Changing kit without need is a failure too: when the first kits do not clash, the away
      // side must stay in kit 0. When they do clash, the two difference checks above decide
      // whether the chosen kit is good enough.
      if (!KitsClash(h, looks[static_cast<std::size_t>(away)][0])) {
        EXPECT_EQ(kit, 0) << "first kits where they differ";
      }

      std::vector<Vec4> sides = {h.shirt, h.shorts, a.shirt, a.shorts};
      // The index passed is the colour the keeper prefers, 0 at home and 1 away. The home keeper
      // is chosen first, against four outfield colours. His colour then joins the list, so the
      // away keeper has five to stay clear of.
      const Vec4 homeKeeper = ChooseKeeperColour(KeeperColours(), 0, sides);
      sides.push_back(homeKeeper);
      const Vec4 awayKeeper = ChooseKeeperColour(KeeperColours(), 1, sides);
      for (const Vec4& c : sides) {
        // The home keeper's colour is itself in the list by now, and its difference from itself is
        // zero, so it is left out of his own check.
        if (c != homeKeeper) {
          EXPECT_GE(ColourDifference(homeKeeper, c), kKitClashDifference);
        }
        EXPECT_GE(ColourDifference(awayKeeper, c), kKitClashDifference);
      }
    }
}

TEST(KitTable, ThePairingsPlayersCouldNotTellApartNowSwapKits) {
  // Turns a team name into its place in the table. An unknown name records a failure and still
  // returns 0, so the lookups that follow have a valid index and the test can go on.
  auto index = [](const char* name) {
    const auto& teams = NationalTeams();
    for (std::size_t i = 0; i < teams.size(); ++i)
      if (std::string(teams[i].name) == name) return static_cast<int>(i);
    ADD_FAILURE() << name;
    return 0;
  };
  const std::pair<const char*, const char*> clashing[] = {
      {"France", "Japan"}, {"Brazil", "Sweden"}, {"Germany", "England"}, {"France", "Italy"}, {"Italy", "Japan"},
  };
  const auto looks = NationalKitLooks();
  // Each pair is played both ways round, because the away side is the one that changes: France v
  // Japan puts Japan in its second kit, Japan v France puts France in its own.
  for (const auto& [a, b] : clashing)
    for (const auto& [home, away] : {std::pair{a, b}, std::pair{b, a}}) {
      SCOPED_TRACE(std::string(home) + " v " + away);
      // Checks the cause before the effect: the first kits must really clash, otherwise a swap to
      // kit 1 would prove nothing.
      EXPECT_TRUE(KitsClash(looks[static_cast<std::size_t>(index(home))][0], looks[static_cast<std::size_t>(index(away))][0]));
      EXPECT_EQ(TeamUniform::AwayKit(looks, index(home), index(away)), 1);
    }
}

TEST(KitChoice, AClashWithBothKitsTakesTheOneFurtherApart) {
  // One value in the braces fills all four components, so white is opaque. A KitLook lists the
  // shirt first and then the shorts.
  const Vec4 white{1.0f}, navy{0.0f, 0.1f, 0.35f, 1.0f}, grey{0.9f, 0.9f, 0.9f, 1.0f}, red{0.8f, 0.1f, 0.1f, 1.0f};
  const KitLook home{white, navy};
  EXPECT_EQ(AwayKitIndex(home, {red, white}, {white, white}), 0) << "no clash: the first kit";
  // The first away kit equals the home kit in shirt and shorts, while red over white differs from
  // it in both.
  EXPECT_EQ(AwayKitIndex(home, {white, navy}, {red, white}), 1);
  EXPECT_EQ(AwayKitIndex(home, {white, navy}, {grey, white}), 1) << "both clash: the second is further apart";
  // The same two away kits as in the line above, in the opposite order. The answer moves from 1 to
  // 0 with them, so it follows the distance and not the position.
  EXPECT_EQ(AwayKitIndex(home, {grey, white}, {white, navy}), 0);
  // With no candidate clear of everything, the keeper keeps its own colour.
  EXPECT_EQ(ChooseKeeperColour({white, grey}, 1, {white, grey}), grey);
  EXPECT_EQ(ChooseKeeperColour({white, red, grey}, 0, {white}), red) << "the next clear one, in order";
}

// Runs the game's own match scene as a quick match between two team numbers. The preferences are
// written before the scene is loaded, so that it comes up with these teams, and the two frames let
// its components start before a test reads the figures.
struct Match {
  Match(int home, int away) {
    content::InstallGame(d.runtime());
    d.runtime().prefs().SetInt(prefkeys::kFlagPlayerNo, home);
    d.runtime().prefs().SetInt(prefkeys::kFlagOplayerNo, away);
    d.runtime().prefs().SetInt(prefkeys::kIsQuickmatch, 1);
    d.runtime().LoadSceneNow(content::kMatchSceneName);
    d.Step(2);
  }
  // Returns the texture pointer itself, so tests compare identity and not pixels. There is no null
  // check: an object with the tag, a FigureRenderer and a kit must exist.
  std::shared_ptr<Texture> KitOf(const char* tag) {
    GameObject* o = d.runtime().FindWithTag(tag);
    return o->GetComponent<FigureRenderer>()->kit->mainTexture;
  }
  Vec4 KeeperColour(const char* tag) {
    return d.runtime().FindWithTag(tag)->GetComponent<FigureRenderer>()->kit->color;
  }
  HeadlessDriver d;
};

TEST(MatchKits, TheAwaySideChangesOnlyOnAClashAndTheKeepersStandApart) {
  // These numbers are positions in the team table, so reordering the table means changing them
  // here as well.
  const int france = 3, japan = 8, brazil = 0, sweden = 10, germany = 2;
  struct Case {
    int home, away;
    bool second;
  };
  // Brazil v Germany is the case where nobody changes. Japan v Japan is the extreme one: identical
  // first kits, so the away side must wear its second.
  const Case cases[] = {{france, japan, true}, {brazil, sweden, true}, {brazil, germany, false}, {japan, japan, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(Pairing(c.home, c.away));
    // Each case gets a driver and runtime of its own, so stored team numbers and dressed figures
    // do not carry over to the next.
    Match m(c.home, c.away);
    AssetStore& assets = m.d.runtime().assets();
    // This compares pointers, so the kits must be fetched from this match's own asset store, and
    // the store has to hand out the same texture each time.
    EXPECT_EQ(m.KitOf(tags::kPlayerTeam1), NationalTeamKits(assets)[static_cast<std::size_t>(c.home)]);
    const auto& awayKits = c.second ? NationalTeamSecondKits(assets) : NationalTeamKits(assets);
    EXPECT_EQ(m.KitOf(tags::kOponentTeam), awayKits[static_cast<std::size_t>(c.away)]);

    const auto looks = NationalKitLooks();
    const KitLook& h = looks[static_cast<std::size_t>(c.home)][0];
    const KitLook& a = looks[static_cast<std::size_t>(c.away)][c.second ? 1 : 0];
    const Vec4 keepers[] = {m.KeeperColour(tags::kGoalKeeper), m.KeeperColour(tags::kGoalKeeperOponent)};
    for (const Vec4& k : keepers)
      for (const Vec4& side : {h.shirt, h.shorts, a.shirt, a.shorts}) EXPECT_GE(ColourDifference(k, side), kKitClashDifference);
    EXPECT_GE(ColourDifference(keepers[0], keepers[1]), kKitClashDifference);
  }
}

TEST(MatchKits, BrazilsKeeperLeavesItsYellowToTheOutfield) {
  // The home keeper's usual yellow is Brazil's shirt.
  Match m(0, 2);
  EXPECT_NE(m.KeeperColour(tags::kGoalKeeper), KeeperColours()[0]);
  // The counterpart to the check above: with no clash, both keepers must wear their preferred
  // colours, 0 at home and 1 away.
  Match plain(3, 2);  // France v Germany: nothing near yellow or green
  EXPECT_EQ(plain.KeeperColour(tags::kGoalKeeper), KeeperColours()[0]);
  EXPECT_EQ(plain.KeeperColour(tags::kGoalKeeperOponent), KeeperColours()[1]);
}

TEST(TournamentChoiceKits, TheOpponentModelWearsTheKitItWillPlayIn) {
  HeadlessDriver d;
  content::InstallGame(d.runtime());
  const int france = 3, japan = 8;
  d.runtime().prefs().SetInt(prefkeys::kFlagPlayerNo, france);
  d.runtime().prefs().SetInt(prefkeys::kTournamentOpponent, japan);
  d.runtime().LoadSceneNow("tounament_1");
  d.Step();
  auto* m = d.runtime().FindObjectOfType<NewTournamentManager>();
  // The opponent was stored under the tournament's own key, not under kFlagOplayerNo. This makes
  // sure the manager takes it from there before the kit is judged.
  ASSERT_EQ(NewTournamentManager::flag_oplayer_no(d.runtime()), japan);
  EXPECT_EQ(m->oplayer_rendr->kit->mainTexture, NationalTeamSecondKits(d.runtime().assets())[japan]);
  EXPECT_EQ(m->textOpponentTeam->text, "Japan");
}

TEST(QuickPlayKits, TheOpponentModelChangesKitWithThePlayersTeam) {
  HeadlessDriver d;
  content::InstallGame(d.runtime());
  const int germany = 2, france = 3, japan = 8;
  d.runtime().prefs().SetInt(prefkeys::kFlagPlayerNo, france);
  d.runtime().prefs().SetInt(prefkeys::kFlagOplayerNo, japan);
  d.runtime().LoadSceneNow("Quickplay");
  d.Step();
  auto* m = d.runtime().FindObjectOfType<QuickPlayManager>();
  AssetStore& assets = d.runtime().assets();
  EXPECT_EQ(m->oplayer_rendr->kit->mainTexture, NationalTeamSecondKits(assets)[japan]) << "France v Japan clash";
  // "prev" steps one place down the team table, from France at 3 to Germany at 2.
  m->setPlayerTeam("prev");  // France to Germany: Japan's first kit is clear of white
  ASSERT_EQ(QuickPlayManager::flag_player_no(d.runtime()), germany);
  // The models are read once atn_player is back at ddefault, with at most 200 frames allowed for
  // that, so the kits are not judged in the middle of the change.
  ASSERT_TRUE(d.StepUntil([&] { return m->atn_player == QuickPlayManager::ddefault; }, 200));
  EXPECT_EQ(m->player_rendr->kit->mainTexture, NationalTeamKits(assets)[germany]);
  // The opponent is still Japan, yet its model must go back from the second kit to the first, so
  // the away kit has to be worked out again whenever the player's team changes.
  EXPECT_EQ(m->oplayer_rendr->kit->mainTexture, NationalTeamKits(assets)[japan]);
}

}  // namespace
}  // namespace kb
