/*
 * Turns the reward values of a preferences store into one space-separated line and appends it to
 * the log, where the overrides in the header decide when a state is worth a line.
 */
#include "sim/commit_log.hpp"

#include "content/characters.hpp"
#include "game_base/pref_keys.hpp"

namespace kb::sim {

std::string CommitLogPreferences::StateLine(const PreferencesStore& s) {
  using namespace prefkeys;
  std::string line;
  auto add = [&](const std::string& key) {
    if (!line.empty()) line += ' ';
    line += key + "=" + std::to_string(s.GetInt(key));
  };
  for (const char* key : {kTotalCash, kTotalCashCount, kLevelNumber, kLevelCompleted, kGiftFill, kTotalKeys,
                          kSelectedCharacter, kRateUs, kLevelsCheckingMenu, kLevelCompleteAds})
    add(key);
  for (int i = 0; i < static_cast<int>(content::Characters().size()); ++i) add(DisableCharacterKey(i));
  return line;
}

void CommitLogPreferences::Write() {
  if (!log_) return;
  const std::string line = StateLine(*this) + "\n";
  std::fputs(line.c_str(), log_);
  // Flushed each time, so a killed process loses no finished line.
  std::fflush(log_);
}

}  // namespace kb::sim
