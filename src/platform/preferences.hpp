#pragma once
// The key-value preferences store: the game's only persistent state.
//
// Rules every implementation keeps:
// - A missing key reads 0 (integer) or "" (text).
// - A key holds one typed value: writing an integer under a key that held text
//   replaces the text, and reading a key as the other type gives the default.
// - Writes are synchronous and write-through: when Set* returns, the value is in
//   memory and (for a file store) committed, or the failure has been logged and
//   the value is kept in memory for the rest of the run.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace kb {

class Log;

class PreferencesStore {
 public:
  virtual ~PreferencesStore() = default;
  virtual int GetInt(std::string_view key) const = 0;
  virtual void SetInt(std::string_view key, int value) = 0;
  virtual std::string GetString(std::string_view key) const = 0;
  virtual void SetString(std::string_view key, std::string_view value) = 0;
  virtual bool HasKey(std::string_view key) const = 0;
};

// A store that lives only in memory (tests, and the fallback when no file can be used).
std::unique_ptr<PreferencesStore> MakeMemoryPreferences();

// The type a key is meant to hold. A stored value of the other type is a bad
// row, like a value of the wrong column type.
enum class PrefKind { kAny, kInt, kText };
using PrefKindOf = std::function<PrefKind(std::string_view key)>;

// A store backed by an SQLite file, created (with its folder) when missing.
// - The path is always a file name: a name such as "file:x?mode=memory" is a
//   file of that name, never an SQLite URI.
// - A path that exists and is not a regular file (a folder, a FIFO, a device
//   such as /dev/null) is never opened, written or renamed: the log says so and
//   a memory store is returned.
// - A file that is not a usable preferences database is moved aside (renamed
//   with a ".corrupt-N" suffix), a log line says so, and a fresh store is used.
// - A bad row (a value of the wrong type, or an integer beyond 32 bits) costs
//   only its own key: the key reads its default, a log line names it, a copy
//   of the file as it was is kept at "<file>.corrupt-N" and the row is removed.
// - If no file can be opened at all, the log says so and a memory store is
//   returned: the game always starts.
// The store keeps `log` for the failures of later writes, so it shares it.
std::unique_ptr<PreferencesStore> OpenPreferencesFile(const std::filesystem::path& path, std::shared_ptr<Log> log,
                                                      const PrefKindOf& kindOf = {});

// Where the preferences live: $KICKABOUT_PREFS when set, else
// $XDG_DATA_HOME/kickabout/prefs.sqlite3, else ~/.local/share/kickabout/prefs.sqlite3.
std::filesystem::path DefaultPreferencesPath();

}  // namespace kb
