#pragma once
// Every preference key the game reads or writes, in one place.
//
// Keys are compared exactly, case included: "sound" and "Sound" are two
// different entries. Some keys keep the game's historical spelling
// ("tounament_status", "SelectedCharactere"): saved stores already use them.
// A missing key reads 0 (integer) or "" (text).
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/log.hpp"
#include "platform/preferences.hpp"

namespace kb {
namespace prefkeys {

// --- match set-up (menus to match) ---
// int, missing 0: the player's national-team index, 0 .. team count - 1.
inline constexpr const char* kFlagPlayerNo = "flag_player_no";
// int, missing 0 (first run writes 2): the opponent's national-team index.
inline constexpr const char* kFlagOplayerNo = "flag_oplayer_no";
// int, missing 0: match length choice 0..5, index into the clock speed table.
inline constexpr const char* kTime = "time";
// int, missing 0: difficulty mode 0..2, index into the stamina drain tables.
inline constexpr const char* kMode = "mode";
// int, missing 0: football screens' sound, 0 = on, anything else = off.
inline constexpr const char* kSound = "sound";
// int, missing 0: 1 once the main menu has written the first-run defaults.
inline constexpr const char* kFirstTime = "firsttime";
// int, missing 0: 1 = quick match, 0 = tournament match.
inline constexpr const char* kIsQuickmatch = "is_Quickmatch";

// --- tournament ---
// int, missing 0: stage 0 first group match, 1 second, 2 semi-final, 3 final.
inline constexpr const char* kTournamentStatus = "tounament_status";
// int, missing 0: nonzero sends "Tournament" straight to the status screen.
inline constexpr const char* kIsTournamentTeamSet = "is_tounament_team_set";
// int, missing or -1: no draw pending; otherwise the national-team index of
// the next tournament opponent, drawn once and kept until that match is played.
inline constexpr const char* kTournamentOpponent = "tournament_opponent_no";

// --- kits and stadium by name ---
// text, missing "": home kit name ("Textures/player_" + name + "_texture").
inline constexpr const char* kLocal = "Local";
// text, missing "": away kit name.
inline constexpr const char* kVisit = "Visit";
// text, missing "": stadium letter "a".."e"; anything else leaves the stadium.
inline constexpr const char* kStadium = "Stadium";

// --- front-end screens ---
// int, missing 0: start screen music toggle, 1 = on, 0 = off.
inline constexpr const char* kMenuSoundToggle = "Sound";
// text, missing "": the name typed on the name panel.
inline constexpr const char* kName = "Name";
// int, missing 0: privacy policy, 0 = not accepted, 10 = accepted.
inline constexpr const char* kPrivacyPolicy = "PP";

// --- progression shell ---
// int, missing 0: shell click sound, 2 = on, 1 = off, 0 = never chosen.
inline constexpr const char* kSoundOn = "SoundOn";
// int, missing 0: shell music, 2 = on, 1 = off, 0 = never chosen.
inline constexpr const char* kMusicOn = "MusicOn";
// int, missing 0 (first run writes 1): current shell level index.
inline constexpr const char* kLevelNumber = "Level Number";
// int, missing 0 (first run writes 2): level unlock count.
inline constexpr const char* kLevelCompleted = "Level Completed";
// int, missing 0: coin balance.
inline constexpr const char* kTotalCash = "TotalCash";
// int, missing 0: step of the four-step level reward cycle, wraps to 0.
inline constexpr const char* kTotalCashCount = "TotalCash_count_KAV";
// int, missing 0: rate-us counter; 40 = answered.
inline constexpr const char* kRateUs = "RateUs_KAV";
// int, missing 0: next-level presses since the shell menu was shown.
inline constexpr const char* kLevelsCheckingMenu = "LevelsChecking_Menu_KAV";
// int, missing 0: pause counter 1..3, wraps to 0.
inline constexpr const char* kPauseAds = "Pau_ads";
// int, missing 0: level-completion counter 1..4, wraps to 0.
inline constexpr const char* kLevelCompleteAds = "LC_ads";
// int, missing 0: gift-box fill step 1..5, wraps to 0.
inline constexpr const char* kGiftFill = "GF_Fill";
// int, missing 0: keys collected, 0..3.
inline constexpr const char* kTotalKeys = "Total_Keys";
// int, missing 0: prefix of "Disable_CH" + i, character i unlocked when 1.
inline constexpr const char* kDisableCharacterPrefix = "Disable_CH";
// int, missing 0: goal replays during the wait after a goal, 0 = on, 1 = off.
inline constexpr const char* kGoalReplays = "GoalReplays";
// int, missing 0: index of the selected character.
inline constexpr const char* kSelectedCharacter = "SelectedCharactere";

// "Disable_CH0", "Disable_CH1", ...
inline std::string DisableCharacterKey(int index) { return std::string(kDisableCharacterPrefix) + std::to_string(index); }

// Every key above by the type it holds (the "Disable_CH" + i keys are
// integers too).
inline constexpr const char* kTextKeys[] = {kLocal, kVisit, kStadium, kName};
inline constexpr const char* kIntKeys[] = {
    kFlagPlayerNo, kFlagOplayerNo, kTime,         kMode,         kSound,           kFirstTime,
    kIsQuickmatch, kTournamentStatus, kIsTournamentTeamSet, kMenuSoundToggle, kPrivacyPolicy,
    kSoundOn,      kMusicOn,      kLevelNumber,  kLevelCompleted, kTotalCash,   kTotalCashCount,  kRateUs,
    kLevelsCheckingMenu, kPauseAds, kLevelCompleteAds, kGiftFill, kTotalKeys,     kSelectedCharacter,
    kGoalReplays};

// The type each key above holds. A stored value of the other type is a bad row
// (the key reads its default). Keys the game does not know, such as the
// advertising service's, may hold either.
inline PrefKind KindOf(std::string_view key) {
  for (const char* k : kTextKeys)
    if (key == k) return PrefKind::kText;
  for (const char* k : kIntKeys)
    if (key == k) return PrefKind::kInt;
  const std::string_view prefix = kDisableCharacterPrefix;
  if (key.size() > prefix.size() && key.substr(0, prefix.size()) == prefix &&
      key.find_first_not_of("0123456789", prefix.size()) == std::string_view::npos)
    return PrefKind::kInt;
  return PrefKind::kAny;
}

}  // namespace prefkeys

// Values with a meaning of their own.
namespace prefvalues {
inline constexpr int kSoundOn = 0;  // "sound"
inline constexpr int kSoundOff = 1;
inline constexpr int kTimeChoiceCount = 6;  // "time" 0..5
inline constexpr int kModeChoiceCount = 3;  // "mode" 0..2
inline constexpr int kQuickMatch = 1;       // "is_Quickmatch"
inline constexpr int kStageFirstGroup = 0;  // "tounament_status"
inline constexpr int kStageSecondGroup = 1;
inline constexpr int kStageSemiFinal = 2;
inline constexpr int kStageFinal = 3;
inline constexpr int kNoTournamentOpponent = -1;  // "tournament_opponent_no"
inline constexpr int kPrivacyAccepted = 10;  // "PP"
inline constexpr int kShellOn = 2;           // "SoundOn", "MusicOn"
inline constexpr int kShellOff = 1;
inline constexpr int kRateUsAnswered = 40;  // "RateUs_KAV"
}  // namespace prefvalues

// Whether goals are shown again while the match waits after them.
inline bool GoalReplaysOn(PreferencesStore& prefs) { return prefs.GetInt(prefkeys::kGoalReplays) == 0; }

// Reads an integer key that is used as an index, kept within lo..hi. A stored
// value outside the range (a hand-edited or damaged store) falls back to the
// nearest end and says so in the log; the store itself is left as it is.
inline int ReadClampedInt(PreferencesStore& prefs, Log& log, std::string_view key, int lo, int hi) {
  const int raw = prefs.GetInt(key);
  if (hi < lo) return lo;
  if (raw >= lo && raw <= hi) return raw;
  const int used = raw < lo ? lo : hi;
  char line[160];
  std::snprintf(line, sizeof line, "Preference %.*s = %d is outside %d..%d, using %d", static_cast<int>(key.size()),
                key.data(), raw, lo, hi, used);
  log.Write(line);
  return used;
}

// A team index key ("flag_player_no", "flag_oplayer_no") within 0 .. teamCount - 1.
// With no teams at all it answers 0 without a log line; callers check their
// arrays before indexing anyway.
inline int ReadTeamIndex(PreferencesStore& prefs, Log& log, std::string_view key, int teamCount) {
  if (teamCount <= 0) return 0;
  return ReadClampedInt(prefs, log, key, 0, teamCount - 1);
}

inline bool SoundIsOn(const PreferencesStore& prefs) { return prefs.GetInt(prefkeys::kSound) == prefvalues::kSoundOn; }

// The main menu's first run: when "firsttime" reads 0, write the sides
// (0 and 2) and the sound setting, then mark the defaults as written. Returns
// whether it wrote them. `soundValue` differs between the two main menus.
// A default never replaces a value the store already holds: on a real first
// run none is there, and a store whose "firsttime" was lost (a bad row) keeps
// the teams and sound it had.
inline bool WriteFirstRunDefaults(PreferencesStore& prefs, int soundValue) {
  if (prefs.GetInt(prefkeys::kFirstTime) != 0) return false;
  auto fill = [&prefs](const char* key, int value) {
    if (!prefs.HasKey(key)) prefs.SetInt(key, value);
  };
  fill(prefkeys::kFlagPlayerNo, 0);
  fill(prefkeys::kFlagOplayerNo, 2);
  fill(prefkeys::kSound, soundValue);
  prefs.SetInt(prefkeys::kFirstTime, 1);
  return true;
}

// Opens the game's preferences file, checking each key's type; its log lines
// go to standard error.
inline std::unique_ptr<PreferencesStore> OpenGamePreferences(const std::filesystem::path& path) {
  return OpenPreferencesFile(path, std::make_shared<StderrLog>(), prefkeys::KindOf);
}

}  // namespace kb
