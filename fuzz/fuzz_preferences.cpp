// Fuzzes opening a preferences file made of arbitrary bytes: whatever the
// file holds, opening it never crashes, and the store it gives reads back
// what is written to it.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "game_base/pref_keys.hpp"
#include "platform/log.hpp"
#include "platform/preferences.hpp"

namespace {

void Require(bool ok) {
  if (!ok) __builtin_trap();
}

// A folder of this process's own, in memory when the machine has /dev/shm
// (every write is synced, and a disk makes that slow).
const std::filesystem::path& Folder() {
  static const std::filesystem::path folder = [] {
    const std::filesystem::path base = std::filesystem::exists("/dev/shm") ? "/dev/shm" : "/tmp";
    auto p = base / ("kickabout-fuzz-prefs-" + std::to_string(::getpid()));
    std::filesystem::create_directories(p);
    return p;
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::filesystem::path path = Folder() / "prefs.sqlite3";
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(Folder(), ec)) std::filesystem::remove_all(entry, ec);
  {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  auto log = std::make_shared<kb::CapturingLog>();
  {
    auto store = kb::OpenPreferencesFile(path, log, kb::prefkeys::KindOf);
    Require(store != nullptr);
    (void)store->GetInt("flag_player_no");
    (void)store->GetString("Local");
    store->SetInt("time", 3);
    store->SetString("Name", "fuzz");
    Require(store->GetInt("time") == 3);
    Require(store->GetString("Name") == "fuzz");
  }
  // Reopening what the first open left finds a sound store.
  auto again = kb::OpenPreferencesFile(path, log, kb::prefkeys::KindOf);
  Require(again != nullptr);
  (void)again->GetInt("time");
  return 0;
}
