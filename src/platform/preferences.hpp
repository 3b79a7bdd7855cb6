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
// - Several writes that belong together go in a PreferencesBatch (below): they
//   are saved together or not at all.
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

  // The two halves of a PreferencesBatch; use that class rather than these.
  // EndBatch(keep) closes the innermost open batch: `keep` false rolls it back.
  // It returns true when the batch's writes stand (for the outermost batch:
  // saved, where the store saves), false when they were rolled back.
  virtual void BeginBatch() = 0;
  virtual bool EndBatch(bool keep) = 0;
};

// Groups writes so that they are saved together or not at all:
//
//   {
//     PreferencesBatch batch(prefs);
//     prefs.SetInt("TotalCash", cash + 50);
//     prefs.SetInt("TotalCash_count_KAV", step);
//   }  // both saved here in one transaction, or neither
//
// - Writes in a batch read back at once, as any write does; a file store
//   commits them all when the batch ends (Commit() or the end of its scope).
// - Cancel(), or leaving the scope by an exception, rolls them all back.
// - If any write of the batch or its commit fails, nothing of it reaches the
//   file, one log line says so, and every key the batch wrote reads again what
//   it read before the batch (which is what the file holds), so memory and file
//   stay in step. Commit() returns false. A process killed mid-batch leaves the
//   file as it was before the batch.
// - A batch opened while another is open on the same store joins it: only the
//   outermost one commits, and a Cancel() or a failure in an inner one rolls
//   back the whole. An inner Commit() returns whether the whole is still sound.
// - A store that keeps values only in memory applies the writes as they come;
//   Cancel() still puts the keys back.
// - Open and end batches on one thread, innermost first; the batch must not
//   outlive its store.
class PreferencesBatch {
 public:
  explicit PreferencesBatch(PreferencesStore& store);
  ~PreferencesBatch();
  PreferencesBatch(const PreferencesBatch&) = delete;
  PreferencesBatch& operator=(const PreferencesBatch&) = delete;

  // Ends the batch now, keeping its writes; true when they stand (see above).
  // Later calls (and the destructor) do nothing and return the same answer.
  bool Commit();
  // Ends the batch now, rolling its writes back.
  void Cancel();

 private:
  PreferencesStore& store_;
  int exceptionsAtStart_;
  bool open_ = true;
  bool result_ = false;
};

// Runs `writes` in one batch on `store`; true when its writes stand.
bool WriteTogether(PreferencesStore& store, const std::function<void()>& writes);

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
// - A table that reads but that the store cannot write (a view, no key
//   constraint) is moved aside as damage; the values it could read go into
//   the fresh store. A key stored twice is logged; the last row read counts.
// - A read-only file is said once; its values are then kept in memory only.
// - A file moved or deleted while the store is open is noticed before the
//   next write: one log line, and the values are written back to a new file
//   at the path (or, if that fails, kept in memory from then on).
// - If no file can be opened at all, the log says so and a memory store is
//   returned: the game always starts.
// The store keeps `log` for the failures of later writes, so it shares it.
std::unique_ptr<PreferencesStore> OpenPreferencesFile(const std::filesystem::path& path, std::shared_ptr<Log> log,
                                                      const PrefKindOf& kindOf = {});

// True when `path` can hold a preferences file: it names a regular file
// (through any links) or nothing yet, in a folder that exists or can be made,
// and it is short enough for SQLite. A folder, a FIFO, a device, a link to
// nothing or an overlong name is refused with `why` set. Nothing is created.
// OpenPreferencesFile still copes with all of these (on memory); this is for
// a command that was asked for that file and should refuse it up front.
bool CheckPreferencesPath(const std::filesystem::path& path, std::string& why);

// Where the preferences live: $KICKABOUT_PREFS when set, else
// $XDG_DATA_HOME/kickabout/prefs.sqlite3, else ~/.local/share/kickabout/prefs.sqlite3.
std::filesystem::path DefaultPreferencesPath();

}  // namespace kb
