/*
 * Moves the shell's coins and counters through the preferences store by reading, computing and
 * then committing. Operations read their counters through ReadShellInt, which writes any repair at
 * once, then work out balances with AddCoins. Changes to several keys go through Writes, while a
 * single key is set directly. Repairs happen before the batch opens, so they stand even when the
 * operation then declines. No state is kept here between calls.
 */
#include "shell/shell_ledger.hpp"

#include <cstdio>
#include <limits>

#include "game_base/pref_keys.hpp"
#include "platform/log.hpp"
#include "platform/preferences.hpp"

namespace kb::shell {

namespace pk = prefkeys;

namespace {

// The last completion step pays 110; after it the cycle starts again.
struct CompletionReward {
  int credited;
  int shown;
};
// Indexed by the stored count: a stored 2 pays 90, shows 70 and leaves 3 behind.
constexpr CompletionReward kRewardCycle[] = {{50, 40}, {70, 50}, {90, 70}, {110, 100}};
constexpr int kRewardCycleLength = 4;
constexpr int kCompletionAdsCycle = 4;

struct Range {
  const char* key;
  int lo, hi;
  int fallback;  // -1: the nearest end
};

// Sound values of the shell keys. Counters outside their cycle restart it;
// amounts and indexes take the nearest end.
const Range* RangeOf(std::string_view key) {
  // Both ends are sound values. The completed counter starts at 2 because that value opens exactly
  // one level.
  static const Range kRanges[] = {
      {pk::kTotalCash, 0, kCoinCeiling, -1},
      {pk::kTotalCashCount, 0, kRewardCycleLength - 1, 0},
      {pk::kGiftFill, 0, kGiftSteps, 0},
      {pk::kLevelCompleteAds, 0, kCompletionAdsCycle - 1, 0},
      {pk::kPauseAds, 0, 2, 0},
      {pk::kLevelsCheckingMenu, 0, 3, 0},
      {pk::kTotalKeys, 0, kKeysForBoxes, -1},
      {pk::kLevelCompleted, 2, kLadderComplete, -1},
      {pk::kLevelNumber, 0, kLadderLevels - 1, -1},
  };
  for (const Range& r : kRanges)
    if (key == r.key) return &r;
  return nullptr;
}

void LogRepair(Log& log, std::string_view key, int raw, int lo, int hi, int used) {
  char line[160];
  // The key is a string_view, which need not end in a null, so its length is passed along.
  std::snprintf(line, sizeof line, "Preference %.*s = %d is outside %d..%d, using %d", static_cast<int>(key.size()),
                key.data(), raw, lo, hi, used);
  log.Write(line);
}

}  // namespace

int AddCoins(int balance, int delta) {
  // Widened before adding, so a sum beyond int is clamped instead of overflowing: 999,999,990 plus
  // 50 gives the ceiling.
  const long long sum = static_cast<long long>(balance) + delta;
  if (sum < 0) return 0;
  if (sum > kCoinCeiling) return kCoinCeiling;
  return static_cast<int>(sum);
}

int ReadShellInt(PreferencesStore& prefs, Log& log, std::string_view key) {
  const int raw = prefs.GetInt(key);
  const Range* r = RangeOf(key);
  if (!r || (raw >= r->lo && raw <= r->hi)) return raw;
  // A stored 7 becomes 3 for the keys, which take the nearest end, but 0 for the gift, which
  // restarts.
  const int used = r->fallback >= 0 ? r->fallback : (raw < r->lo ? r->lo : r->hi);
  LogRepair(log, key, raw, r->lo, r->hi, used);
  prefs.SetInt(key, used);
  return used;
}

int ReadSelectedCharacter(PreferencesStore& prefs, Log& log, int count) {
  const int raw = prefs.GetInt(pk::kSelectedCharacter);
  // Checked before the lock lookup below, so no key is built for an index outside the list.
  const bool known = raw >= 0 && raw < count;
  // The first character is free and always unlocked.
  if (raw == 0 || (known && prefs.GetInt(pk::DisableCharacterKey(raw)) == 1)) return raw;
  int used = 0;
  for (int i = 0; i < count; ++i)
    if (i == 0 || prefs.GetInt(pk::DisableCharacterKey(i)) == 1) {
      used = i;
      break;
    }
  char line[160];
  std::snprintf(line, sizeof line, "Preference %s = %d names a %s character, using %d", pk::kSelectedCharacter, raw,
                known ? "locked" : "missing", used);
  log.Write(line);
  prefs.SetInt(pk::kSelectedCharacter, used);
  return used;
}

Writes& Writes::Set(std::string key, int value) {
  // Setting a key again replaces its pending value, so each key is written once per commit.
  for (auto& [k, v] : values_)
    if (k == key) {
      v = value;
      return *this;
    }
  values_.emplace_back(std::move(key), value);
  return *this;
}

bool Writes::Commit(PreferencesStore& prefs) {
  // Opened before the first SetInt so that every write below belongs to it.
  PreferencesBatch batch(prefs);
  for (const auto& [key, value] : values_) prefs.SetInt(key, value);
  // Emptied whatever the commit returns, so a reused object starts with nothing pending.
  values_.clear();
  return batch.Commit();
}

namespace {
int NextGiftStep(int fill) { return fill >= kGiftSteps ? kGiftSteps : fill + 1; }
}  // namespace

Completion CompleteLevel(PreferencesStore& prefs, Log& log) {
  Completion c;
  c.balanceBefore = ReadShellInt(prefs, log, pk::kTotalCash);
  const int step = ReadShellInt(prefs, log, pk::kTotalCashCount) + 1;  // 1..4
  const CompletionReward& reward = kRewardCycle[step - 1];
  c.credited = reward.credited;
  c.shown = reward.shown;
  const int last = kLadderLevels - 1;
  const int played = ReadShellInt(prefs, log, pk::kLevelNumber);
  const int completed = ReadShellInt(prefs, log, pk::kLevelCompleted);
  // Only finishing the highest unlocked level opens the next one; the last
  // level opens nothing beyond the ladder and the level index stays on it.
  c.levelNumber = played < last ? played + 1 : last;
  c.levelCompleted = completed;
  // Levels count from 0, so the highest open one is completed - 2. With completed 6, winning level
  // 4 gives 6 - 5 = 1 and opens the next; replaying level 2 gives 6 - 3 = 3 and opens nothing.
  if (played < last && completed - c.levelNumber == 1) {
    c.levelCompleted = completed + 1;
  } else if (played == last && completed == kLadderLevels + 1) {
    // Winning level 27 with 29 stored gives 30; later wins find 30 and change nothing.
    c.levelCompleted = kLadderComplete;
  }
  // Also true on the first win of the last level, where no further level opens.
  c.unlocked = c.levelCompleted != completed;
  c.giftStep = NextGiftStep(ReadShellInt(prefs, log, pk::kGiftFill));
  const int ads = ReadShellInt(prefs, log, pk::kLevelCompleteAds) + 1;
  Writes()
      .Set(pk::kTotalCash, AddCoins(c.balanceBefore, c.credited))
      .Set(pk::kTotalCashCount, step == kRewardCycleLength ? 0 : step)
      .Set(pk::kLevelNumber, c.levelNumber)
      .Set(pk::kLevelCompleted, c.levelCompleted)
      .Set(pk::kLevelCompleteAds, ads == kCompletionAdsCycle ? 0 : ads)
      .Set(pk::kGiftFill, c.giftStep)
      .Commit(prefs);
  return c;
}

int AdvanceGift(PreferencesStore& prefs, Log& log) {
  const int step = NextGiftStep(ReadShellInt(prefs, log, pk::kGiftFill));
  prefs.SetInt(pk::kGiftFill, step);
  return step;
}

int ClaimGift(PreferencesStore& prefs, Log& log, int coins) {
  // A claim empties the gift, so a repeated claim stops here and pays nothing.
  if (ReadShellInt(prefs, log, pk::kGiftFill) != kGiftSteps) return -1;
  const int balance = AddCoins(ReadShellInt(prefs, log, pk::kTotalCash), coins);
  Writes().Set(pk::kGiftFill, 0).Set(pk::kTotalCash, balance).Commit(prefs);
  return balance;
}

int OpenKeyBox(PreferencesStore& prefs, Log& log, int reward) {
  const int balance = AddCoins(ReadShellInt(prefs, log, pk::kTotalCash), reward);
  // The first box already clears all stored keys; the panel counts its own openings, so later
  // boxes write zero again.
  Writes().Set(pk::kTotalKeys, 0).Set(pk::kTotalCash, balance).Commit(prefs);
  return balance;
}

bool BuyCharacter(PreferencesStore& prefs, Log& log, int index, int price) {
  const std::string unlock = pk::DisableCharacterKey(index);
  // A stored 1 means unlocked, despite the key's name.
  if (prefs.GetInt(unlock) == 1) return false;
  const int balance = ReadShellInt(prefs, log, pk::kTotalCash);
  if (balance < price) return false;
  Writes().Set(unlock, 1).Set(pk::kTotalCash, AddCoins(balance, -price)).Commit(prefs);
  return true;
}

int Credit(PreferencesStore& prefs, Log& log, int coins) {
  const int balance = AddCoins(ReadShellInt(prefs, log, pk::kTotalCash), coins);
  prefs.SetInt(pk::kTotalCash, balance);
  return balance;
}

}  // namespace kb::shell
