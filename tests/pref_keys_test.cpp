// The preference keys' exact texts and the clamping readers.
#include "game_base/pref_keys.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "platform/log.hpp"

namespace kb {
namespace {

// Pins each constant to its literal text, odd spellings such as "tounament_status" and "Pau_ads"
// included. A value is found again only under the exact key it was saved with, so correcting a
// spelling would make values already stored read as missing.
TEST(PrefKeys, KeysKeepTheirStoredSpelling) {
  using namespace prefkeys;
  const std::pair<const char*, const char*> keys[] = {
      {kFlagPlayerNo, "flag_player_no"}, {kFlagOplayerNo, "flag_oplayer_no"}, {kTime, "time"},
      {kMode, "mode"}, {kSound, "sound"}, {kFirstTime, "firsttime"}, {kIsQuickmatch, "is_Quickmatch"},
      {kTournamentStatus, "tounament_status"}, {kIsTournamentTeamSet, "is_tounament_team_set"},
      {kLocal, "Local"}, {kVisit, "Visit"}, {kStadium, "Stadium"}, {kMenuSoundToggle, "Sound"},
      {kName, "Name"}, {kPrivacyPolicy, "PP"}, {kSoundOn, "SoundOn"}, {kMusicOn, "MusicOn"},
      {kLevelNumber, "Level Number"}, {kLevelCompleted, "Level Completed"}, {kTotalCash, "TotalCash"},
      {kTotalCashCount, "TotalCash_count_KAV"}, {kRateUs, "RateUs_KAV"},
      {kLevelsCheckingMenu, "LevelsChecking_Menu_KAV"}, {kPauseAds, "Pau_ads"}, {kLevelCompleteAds, "LC_ads"},
      {kGiftFill, "GF_Fill"}, {kTotalKeys, "Total_Keys"}, {kSelectedCharacter, "SelectedCharactere"},
  };
  // Catches two constants sharing one text, which would overwrite each other's value. The
  // comparison is case-sensitive, so "sound" and "Sound" count as different keys.
  std::set<std::string> seen;
  for (const auto& [constant, text] : keys) {
    EXPECT_STREQ(constant, text);
    EXPECT_TRUE(seen.insert(constant).second) << text;
  }
  // The character number is appended in plain decimal without padding, so 12 gives "Disable_CH12".
  EXPECT_EQ(DisableCharacterKey(0), "Disable_CH0");
  EXPECT_EQ(DisableCharacterKey(12), "Disable_CH12");
}

TEST(PrefKeys, ClampedReadersFallBackToTheNearestValidValue) {
  struct Row {
    const char* key;
    bool stored;
    int value;
    int expected;
    bool logged;
  };
  // Team indices against a list of 11 teams.
  const Row rows[] = {
      {"time", false, 0, 0, false}, {"time", true, 5, 5, false},  {"time", true, 6, 5, true},
      {"time", true, -1, 0, true},  {"mode", true, 2, 2, false},  {"mode", true, 3, 2, true},
      {"mode", true, -7, 0, true},  {"flag_player_no", true, 10, 10, false},
      {"flag_player_no", true, 11, 10, true}, {"flag_oplayer_no", true, -1, 0, true},
      {"flag_oplayer_no", true, 2147483647, 10, true},
  };
  // Each row gets its own store and log, so the line count checked below belongs to that row
  // alone.
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.key) + " = " + std::to_string(r.value));
    auto prefs = MakeMemoryPreferences();
    CapturingLog log;
    if (r.stored) prefs->SetInt(r.key, r.value);
    const std::string key = r.key;
    // Both bounds passed to ReadClampedInt are inclusive, hence the count minus one: a stored time
    // of 6 reads as 5. ReadTeamIndex takes the list's size instead, so with 11 teams a stored 11
    // reads as 10.
    const int got = key == "time"   ? ReadClampedInt(*prefs, log, key, 0, prefvalues::kTimeChoiceCount - 1)
                    : key == "mode" ? ReadClampedInt(*prefs, log, key, 0, prefvalues::kModeChoiceCount - 1)
                                    : ReadTeamIndex(*prefs, log, key, 11);
    EXPECT_EQ(got, r.expected);
    // A missing key reads 0, which is in range, so only a stored value that had to be clamped is
    // logged.
    EXPECT_EQ(log.lines.size(), r.logged ? 1u : 0u);
    if (r.logged) {
      EXPECT_TRUE(log.Contains(key));
    }
    EXPECT_EQ(prefs->GetInt(r.key), r.stored ? r.value : 0);  // the store is untouched
  }
  // No teams at all: index 0, quietly.
  auto prefs = MakeMemoryPreferences();
  // With a size of 0 the highest index would be -1, so the stored 4 has no valid neighbour to
  // clamp to.
  CapturingLog log;
  prefs->SetInt("flag_player_no", 4);
  EXPECT_EQ(ReadTeamIndex(*prefs, log, prefkeys::kFlagPlayerNo, 0), 0);
  EXPECT_TRUE(log.lines.empty());
}

TEST(PrefKeys, SoundIsOnOnlyAtZero) {
  auto prefs = MakeMemoryPreferences();
  EXPECT_TRUE(SoundIsOn(*prefs));  // missing reads 0: on
  prefs->SetInt("sound", 1);
  EXPECT_FALSE(SoundIsOn(*prefs));
  prefs->SetInt("Sound", 0);  // the start screen's toggle is another key
  EXPECT_FALSE(SoundIsOn(*prefs));
  // A value other than 1 shows that the test is against zero, not for equality with 1.
  prefs->SetInt("sound", 3);
  EXPECT_FALSE(SoundIsOn(*prefs));
}

TEST(PrefKeys, EachKeyHasItsType) {
  struct Case {
    const char* key;
    PrefKind kind;
  };
  // The "Disable_CH" prefix alone does not make an integer key: digits must follow, so the bare
  // prefix and "Disable_CHx" stay kAny, like unknown keys and the empty one.
  const Case cases[] = {{"firsttime", PrefKind::kInt},  {"flag_player_no", PrefKind::kInt}, {"Sound", PrefKind::kInt},
                        {"Disable_CH0", PrefKind::kInt}, {"Disable_CH12", PrefKind::kInt},  {"Local", PrefKind::kText},
                        {"Name", PrefKind::kText},       {"Disable_CH", PrefKind::kAny},    {"Disable_CHx", PrefKind::kAny},
                        {"ads_consent", PrefKind::kAny}, {"", PrefKind::kAny}};
  for (const Case& c : cases) EXPECT_EQ(prefkeys::KindOf(c.key), c.kind) << c.key;
}

// A "firsttime" stored as text is a bad row: it reads 0, so the first-run
// defaults are written, but never over the teams and sound the store holds.
TEST(PrefKeys, ABadFirstTimeRowKeepsTheStoredTeams) {
  const auto dir = std::filesystem::path(testing::TempDir()) / ("kb-firsttime-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  const auto path = dir / "prefs.sqlite3";
  {
    // Opened without KindOf, so the text under "firsttime" is accepted here. The block closes this
    // store before the file is opened again.
    auto store = OpenPreferencesFile(path, std::make_shared<SilentLog>());
    store->SetInt(prefkeys::kFlagPlayerNo, 5);
    store->SetInt(prefkeys::kFlagOplayerNo, 7);
    store->SetInt(prefkeys::kSound, prefvalues::kSoundOff);
    store->SetString(prefkeys::kFirstTime, "1");
  }
  auto log = std::make_shared<CapturingLog>();
  // Passing KindOf is what turns the text row into a bad one, reported by its quoted key.
  auto store = OpenPreferencesFile(path, log, prefkeys::KindOf);
  EXPECT_TRUE(log->Contains("\"firsttime\""));
  // The default passed is kSoundOn while the store holds kSoundOff, and the stored opponent 7
  // differs from the default 2, so an overwrite would show in the checks below.
  EXPECT_TRUE(WriteFirstRunDefaults(*store, prefvalues::kSoundOn));
  EXPECT_EQ(store->GetInt(prefkeys::kFlagPlayerNo), 5);
  EXPECT_EQ(store->GetInt(prefkeys::kFlagOplayerNo), 7);
  EXPECT_EQ(store->GetInt(prefkeys::kSound), prefvalues::kSoundOff);
  EXPECT_EQ(store->GetInt(prefkeys::kFirstTime), 1);

  // A real first run still writes every default.
  auto fresh = MakeMemoryPreferences();
  EXPECT_TRUE(WriteFirstRunDefaults(*fresh, prefvalues::kSoundOn));
  EXPECT_EQ(fresh->GetInt(prefkeys::kFlagOplayerNo), 2);
  EXPECT_EQ(fresh->GetInt(prefkeys::kFirstTime), 1);
  // The store is still open here; POSIX lets an open file be unlinked.
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace kb
