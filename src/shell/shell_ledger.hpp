#pragma once
// The shell's stored economy: every read of a shell key and every operation
// that moves coins, keys or counters.
//
// Reads repair: a stored value outside its sound range (a damaged or
// hand-edited store, or one written by an older build) falls back to the
// nearest sound value, is written back and says so in one log line naming
// the key, so the game never sits on a value that switches a reward off.
//
// Each operation that moves value computes all its writes first and commits
// them together, so a counter never sits outside its cycle and a reward is
// never half paid, even when the program dies between two writes.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kb {
class Log;
class PreferencesStore;
}  // namespace kb

namespace kb::shell {

// No play reaches this balance; additions saturate here.
inline constexpr int kCoinCeiling = 1'000'000'000;
inline constexpr int kGiftSteps = 5;
inline constexpr int kKeysForBoxes = 3;
// The ladder's levels; "Level Completed" c opens c - 1 of them, and reads
// kLadderComplete once the last one has been won.
inline constexpr int kLadderLevels = 28;
inline constexpr int kLadderComplete = kLadderLevels + 2;

// Balance after adding `delta` (negative to spend), within [0, kCoinCeiling].
int AddCoins(int balance, int delta);

// Reads a shell key, repairing it first when it is out of range. Keys with
// no range of their own ("SoundOn", "RateUs_KAV", ...) read as stored.
int ReadShellInt(PreferencesStore& prefs, Log& log, std::string_view key);
// The selected character, or the first unlocked one when it names a locked
// or unknown character (repaired as above). `count` characters exist.
int ReadSelectedCharacter(PreferencesStore& prefs, Log& log, int count);

// Writes that belong together, committed as one.
class Writes {
 public:
  Writes& Set(std::string key, int value);
  // One transaction: all of them stand, or none (false, logged by the store).
  bool Commit(PreferencesStore& prefs);

 private:
  std::vector<std::pair<std::string, int>> values_;
};

// A level won: the completion reward of the four-step cycle, the level
// index, the unlock of the next level, the completion counter and one step
// of the gift. All in one commit.
struct Completion {
  int balanceBefore = 0;
  int credited = 0;  // to "TotalCash"
  int shown = 0;     // the reward the panel shows (the base of the tripled one)
  int levelNumber = 0;
  int levelCompleted = 0;
  bool unlocked = false;  // the next level opened
  int giftStep = 0;       // 1..5, 5 opens the gift
};
Completion CompleteLevel(PreferencesStore& prefs, Log& log);

// One more step of the gift (the gift boost): its new step, 1..5. A full gift
// not yet claimed stays full, so it opens again.
int AdvanceGift(PreferencesStore& prefs, Log& log);
// The gift's 1000 coins, paid only while the gift is full; it empties in the
// same commit. Returns the balance, or -1 when there was nothing to claim.
int ClaimGift(PreferencesStore& prefs, Log& log, int coins);
// One key box: the keys are spent and the box's coins paid in one commit.
// Returns the balance.
int OpenKeyBox(PreferencesStore& prefs, Log& log, int reward);
// Character `index` bought for `price`: unlocked and paid for in one commit.
// False (nothing written) when it is already unlocked or the balance is short.
bool BuyCharacter(PreferencesStore& prefs, Log& log, int index, int price);
// Coins earned outside a level (a watched video, the last level's bonus).
int Credit(PreferencesStore& prefs, Log& log, int coins);

}  // namespace kb::shell
