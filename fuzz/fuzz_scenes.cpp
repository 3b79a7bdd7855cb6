// Fuzzes the game's reads of stored values: a store filled with arbitrary
// integers and texts under the keys the game reads (extremes included), then
// one of the game's scenes opened on it and played for a few seconds. The
// match, the menus and the shell read whatever they find; none may crash,
// index out of range or overflow (the fuzz build runs under ASan and UBSan,
// signed-integer-overflow among its checks).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "content/levels.hpp"
#include "content/scenes.hpp"
#include "game_base/pref_keys.hpp"
#include "platform/driver.hpp"
#include "platform/preferences.hpp"
#include "platform/runtime.hpp"
#include "platform/scene.hpp"

namespace {

void Require(bool ok) {
  if (!ok) __builtin_trap();
}

// Reads the input front to back; past its end every read is 0.
class Bytes {
 public:
  Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool empty() const { return at_ >= size_; }
  std::uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  std::int32_t Int() {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v = (v << 8) | Byte();
    return static_cast<std::int32_t>(v);
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

const std::vector<std::string>& Keys() {
  namespace k = kb::prefkeys;
  static const std::vector<std::string> keys = [] {
    std::vector<std::string> v = {
        k::kFlagPlayerNo, k::kFlagOplayerNo, k::kTime, k::kMode, k::kSound, k::kFirstTime, k::kIsQuickmatch,
        k::kTournamentStatus, k::kIsTournamentTeamSet, k::kTournamentOpponent, k::kLocal, k::kVisit, k::kStadium,
        k::kMenuSoundToggle, k::kName, k::kPrivacyPolicy, k::kSoundOn, k::kMusicOn, k::kLevelNumber,
        k::kLevelCompleted, k::kTotalCash, k::kTotalCashCount, k::kRateUs, k::kLevelsCheckingMenu, k::kPauseAds,
        k::kLevelCompleteAds, k::kGiftFill, k::kTotalKeys, k::kSelectedCharacter};
    for (int i = 0; i < 12; ++i) v.push_back(k::kDisableCharacterPrefix + std::to_string(i));
    return v;
  }();
  return keys;
}

const std::vector<std::string>& Scenes() {
  static const std::vector<std::string> scenes = [] {
    std::vector<std::string> v = {"Loading", "Menu", "MainMenu", "Quickplay", "tounament_1", "tounament_2",
                                  "setting", "Help", "Quit", "Football_Match", "Splash", "MenuManger"};
    for (int i = 0; i < kb::content::kLevelCount; ++i) v.push_back(kb::content::LevelSceneName(i));
    return v;
  }();
  return scenes;
}

// Values near the edges where stored numbers go wrong, and plain ones.
std::int32_t Value(Bytes& in) {
  static constexpr std::int32_t kEdges[] = {0, 1, -1, 2, 3, 4, 5, 10, 40, 100, INT32_MAX, INT32_MIN,
                                            INT32_MAX - 1, INT32_MIN + 1, 1 << 30, -(1 << 30)};
  const std::uint8_t how = in.Byte();
  if (how < 128) return kEdges[how % std::size(kEdges)];
  return in.Int();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Bytes in(data, size);
  const std::string& scene = Scenes()[in.Byte() % Scenes().size()];
  const int seconds = 1 + in.Byte() % 8;
  auto prefs = kb::MakeMemoryPreferences();
  for (int n = 0; n < 64 && !in.empty(); ++n) {
    const std::string& key = Keys()[in.Byte() % Keys().size()];
    if (kb::prefkeys::KindOf(key) == kb::PrefKind::kText) {
      std::string text;
      for (int len = in.Byte() % 12; len > 0; --len) text += static_cast<char>(in.Byte());
      prefs->SetString(key, text);
    } else {
      prefs->SetInt(key, Value(in));
    }
  }

  kb::HeadlessDriver driver(1);
  kb::Runtime& rt = driver.runtime();
  rt.SetPreferences(std::move(prefs));
  kb::content::InstallGame(rt);
  Require(rt.LoadSceneNow(scene));
  driver.Step(60 * seconds);
  return 0;
}
