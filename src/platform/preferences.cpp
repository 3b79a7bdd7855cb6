#include "platform/preferences.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <sqlite3.h>

#include <cerrno>
#include <cstdarg>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <variant>
#include <vector>

#include "platform/log.hpp"

namespace kb {
namespace {

using Value = std::variant<int, std::string>;
using ValueMap = std::map<std::string, Value, std::less<>>;

// Stored in the "kind" column.
constexpr int kKindInt = 0;
constexpr int kKindText = 1;
constexpr int kSchemaVersion = 1;
constexpr int kBusyTimeoutMs = 2000;

// IMMEDIATE and IF NOT EXISTS: of several programs that found the file empty
// at once, one creates the table and the others wait for it, then find it.
constexpr const char* kCreateSchema =
    "BEGIN IMMEDIATE;"
    "CREATE TABLE IF NOT EXISTS prefs("
    " key TEXT PRIMARY KEY NOT NULL,"
    " kind INTEGER NOT NULL CHECK (kind IN (0, 1)),"
    " ivalue INTEGER,"
    " tvalue TEXT"
    ") STRICT;"
    "PRAGMA user_version = 1;"
    "COMMIT;";

constexpr const char* kUpsert =
    "INSERT INTO prefs(key, kind, ivalue, tvalue) VALUES (?1, ?2, ?3, ?4) "
    "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, ivalue = excluded.ivalue, "
    "tvalue = excluded.tvalue";

std::string Printf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string Printf(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  va_list copy;
  va_copy(copy, args);
  const int n = std::vsnprintf(nullptr, 0, fmt, copy);
  va_end(copy);
  std::string out(n > 0 ? static_cast<std::size_t>(n) : 0, '\0');
  if (n > 0) std::vsnprintf(out.data(), out.size() + 1, fmt, args);
  va_end(args);
  return out;
}

class MemoryPreferences : public PreferencesStore {
 public:
  MemoryPreferences() = default;
  explicit MemoryPreferences(ValueMap values) : values_(std::move(values)) {}

  int GetInt(std::string_view key) const override {
    auto it = values_.find(key);
    if (it == values_.end()) return 0;
    const int* v = std::get_if<int>(&it->second);
    return v ? *v : 0;
  }
  std::string GetString(std::string_view key) const override {
    auto it = values_.find(key);
    if (it == values_.end()) return {};
    const std::string* v = std::get_if<std::string>(&it->second);
    return v ? *v : std::string();
  }
  bool HasKey(std::string_view key) const override { return values_.find(key) != values_.end(); }
  void SetInt(std::string_view key, int value) override { Store(key, Value(value)); }
  void SetString(std::string_view key, std::string_view value) override {
    Store(key, Value(std::string(value)));
  }

  void BeginBatch() override {
    if (batchDepth_++ > 0) return;
    batchCancelled_ = false;
    batchFailed_ = !OpenTransaction();
    undo_.clear();
  }

  bool EndBatch(bool keep) override {
    if (batchDepth_ == 0) return false;  // no batch is open: nothing to end
    if (!keep) batchCancelled_ = batchFailed_ = true;
    if (--batchDepth_ > 0) return !batchFailed_;
    const bool kept = !batchFailed_ && CommitTransaction(undo_.size());
    if (!kept) {
      RollBackTransaction(undo_.size(), !batchCancelled_);
      for (auto& [key, before] : undo_) {
        if (before)
          values_[key] = std::move(*before);
        else
          values_.erase(key);
      }
    }
    undo_.clear();
    return kept;
  }

 protected:
  bool InBatch() const { return batchDepth_ > 0; }
  const ValueMap& values() const { return values_; }

  // What a file store adds: saving one value, and a transaction around a batch.
  // Persist returns false when the value could not be saved.
  virtual bool Persist(std::string_view, const Value&) { return true; }
  virtual bool OpenTransaction() { return true; }
  virtual bool CommitTransaction(std::size_t /*writes*/) { return true; }
  // `failed`: the batch was meant to stand (no Cancel), so its loss is news.
  virtual void RollBackTransaction(std::size_t /*writes*/, bool /*failed*/) {}

 private:
  void Store(std::string_view key, Value value) {
    auto it = values_.find(key);
    if (InBatch() && undo_.find(key) == undo_.end())
      undo_.emplace(std::string(key), it == values_.end() ? std::nullopt : std::optional<Value>(it->second));
    // Once a write of the batch has failed the batch is lost: the rest only
    // go to memory, to be rolled back with it.
    if (!(InBatch() && batchFailed_) && !Persist(key, value) && InBatch()) batchFailed_ = true;
    if (it == values_.end())
      values_.emplace(std::string(key), std::move(value));
    else
      it->second = std::move(value);
  }

  ValueMap values_;
  int batchDepth_ = 0;
  bool batchFailed_ = false;     // a write or the start failed, or a Cancel
  bool batchCancelled_ = false;  // rolled back on purpose
  // The value each key written in the open batch had before it (none: missing).
  std::map<std::string, std::optional<Value>, std::less<>> undo_;
};

struct Db {
  sqlite3* handle = nullptr;
  Db() = default;
  Db(const Db&) = delete;
  Db& operator=(const Db&) = delete;
  ~Db() { Close(); }
  void Close() {
    if (handle) sqlite3_close_v2(handle);
    handle = nullptr;
  }
  sqlite3* Release() { return std::exchange(handle, nullptr); }
};

struct Stmt {
  sqlite3_stmt* handle = nullptr;
  Stmt() = default;
  Stmt(const Stmt&) = delete;
  Stmt& operator=(const Stmt&) = delete;
  ~Stmt() { sqlite3_finalize(handle); }
};

// What went wrong while opening a file: a file that is not a usable preferences
// database is moved aside; anything else (no access, I/O error, locked) is not
// the file's fault and leaves it where it is.
// kMisshapen: our table, readable, but in a shape the store cannot write (a
// view, or no key constraint): moved aside like damage, its values kept.
enum class OpenStatus { kOk, kUnusable, kMisshapen, kFailed };

struct OpenResult {
  OpenStatus status = OpenStatus::kFailed;
  std::string reason;
};

bool IsDamage(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

OpenResult Fail(sqlite3* db, int rc, const char* what) {
  OpenResult r;
  r.status = IsDamage(rc) ? OpenStatus::kUnusable : OpenStatus::kFailed;
  r.reason = Printf("%s: %s", what, db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
  return r;
}

OpenResult Unusable(std::string reason) { return {OpenStatus::kUnusable, std::move(reason)}; }

class SqlitePreferences final : public MemoryPreferences {
 public:
  SqlitePreferences(ValueMap values, sqlite3* db, sqlite3_stmt* upsert, std::filesystem::path path,
                    std::shared_ptr<Log> log, PrefKindOf kindOf)
      : MemoryPreferences(std::move(values)),
        db_(db),
        upsert_(upsert),
        path_(std::move(path)),
        log_(std::move(log)),
        kindOf_(std::move(kindOf)) {}
  ~SqlitePreferences() override {
    sqlite3_finalize(upsert_);
    sqlite3_close_v2(db_);
  }
  SqlitePreferences(const SqlitePreferences&) = delete;
  SqlitePreferences& operator=(const SqlitePreferences&) = delete;

 protected:
  // Outside a batch, one autocommit statement: each write is its own committed
  // transaction. In a batch the write joins the batch's transaction, and a
  // failure is reported once, when the batch ends.
  bool Persist(std::string_view key, const Value& value) override {
    if (!InBatch()) FollowMovedFile();
    return lost_ || Upsert(key, value);
  }

  // IMMEDIATE takes the write lock now, so the commit cannot lose a race to
  // another writer half-way through the batch.
  bool OpenTransaction() override {
    batchError_.clear();
    FollowMovedFile();
    if (lost_) return true;
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    batchError_ = Printf("starting: %s", sqlite3_errmsg(db_));
    return false;
  }

  bool CommitTransaction(std::size_t) override {
    if (lost_ || sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    batchError_ = Printf("committing: %s", sqlite3_errmsg(db_));
    return false;
  }

  void RollBackTransaction(std::size_t writes, bool failed) override {
    if (db_ && !sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    if (failed)
      log_->Write(Printf("preferences: could not save %zu changes together to %s (%s); none of them was kept",
                         writes, path_.c_str(), batchError_.c_str()));
  }

 private:
  // A file moved or deleted while the game runs would take every later save
  // with it (or into nothing): checked before each write, it is said once and
  // the settings are written back to a new file where it was; if that cannot
  // be done, they are kept in memory from then on.
  void FollowMovedFile();

  bool Upsert(std::string_view key, const Value& value) {
    // A null pointer would bind SQL NULL, so an empty view is bound as "".
    sqlite3_bind_text(upsert_, 1, key.empty() ? "" : key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (const int* i = std::get_if<int>(&value)) {
      sqlite3_bind_int(upsert_, 2, kKindInt);
      sqlite3_bind_int(upsert_, 3, *i);
      sqlite3_bind_null(upsert_, 4);
    } else {
      const std::string& s = std::get<std::string>(value);
      sqlite3_bind_int(upsert_, 2, kKindText);
      sqlite3_bind_null(upsert_, 3);
      sqlite3_bind_text(upsert_, 4, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
    }
    const int rc = sqlite3_step(upsert_);
    const bool ok = rc == SQLITE_DONE;
    if (!ok && InBatch()) {
      batchError_ = Printf("\"%.*s\": %s", static_cast<int>(key.size()), key.data(), sqlite3_errmsg(db_));
    } else if (!ok) {
      log_->Write(Printf("preferences: could not save \"%.*s\" to %s (%s); keeping the value in memory "
                        "for this run",
                        static_cast<int>(key.size()), key.data(), path_.c_str(), sqlite3_errmsg(db_)));
      // Nothing is left open to swallow later writes: outside a batch no BEGIN
      // is open (every batch ends in COMMIT or ROLLBACK), and a statement in
      // autocommit mode ends its own transaction when it fails.
    }
    sqlite3_reset(upsert_);
    sqlite3_clear_bindings(upsert_);
    return ok;
  }

  std::string batchError_;  // why the open batch failed
  sqlite3* db_;
  sqlite3_stmt* upsert_;
  std::filesystem::path path_;
  std::shared_ptr<Log> log_;  // shared: the store outlives whoever opened it
  PrefKindOf kindOf_;
  bool lost_ = false;  // the file went and could not be written back: memory only
};

// Runs a single-row pragma and returns its first column as text.
std::optional<std::string> PragmaText(sqlite3* db, const char* sql, int* rc_out) {
  Stmt st;
  int rc = sqlite3_prepare_v2(db, sql, -1, &st.handle, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_step(st.handle);
  *rc_out = rc;
  if (rc != SQLITE_ROW) return std::nullopt;
  const unsigned char* text = sqlite3_column_text(st.handle, 0);
  return std::string(text ? reinterpret_cast<const char*>(text) : "");
}

OpenResult CheckIntegrity(sqlite3* db) {
  Stmt st;
  int rc = sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st.handle, nullptr);
  if (rc != SQLITE_OK) return Fail(db, rc, "integrity check");
  rc = sqlite3_step(st.handle);
  if (rc != SQLITE_ROW) return Fail(db, rc, "integrity check");
  const unsigned char* text = sqlite3_column_text(st.handle, 0);
  std::string first = text ? reinterpret_cast<const char*>(text) : "";
  if (first != "ok") return Unusable("integrity check failed: " + first);
  return {OpenStatus::kOk, {}};
}

// Counts the schema objects and checks the prefs table has exactly our columns.
OpenResult CheckSchema(sqlite3* db, bool* empty) {
  int rc = SQLITE_OK;
  auto count = PragmaText(db, "SELECT count(*) FROM sqlite_schema", &rc);
  if (!count) return Fail(db, rc, "reading schema");
  *empty = *count == "0";
  if (*empty) return {OpenStatus::kOk, {}};

  auto version = PragmaText(db, "PRAGMA user_version", &rc);
  if (!version) return Fail(db, rc, "reading schema version");
  if (*version != std::to_string(kSchemaVersion)) return Unusable("unknown schema version " + *version);

  struct Column {
    const char* name;
    const char* type;
  };
  static constexpr Column kColumns[] = {
      {"key", "TEXT"}, {"kind", "INTEGER"}, {"ivalue", "INTEGER"}, {"tvalue", "TEXT"}};
  Stmt st;
  rc = sqlite3_prepare_v2(db, "SELECT name, type, pk FROM pragma_table_info('prefs') ORDER BY cid", -1,
                          &st.handle, nullptr);
  if (rc != SQLITE_OK) return Fail(db, rc, "reading schema");
  std::size_t n = 0;
  bool keyed = true;  // "key" alone is the primary key, so each key has one row
  while ((rc = sqlite3_step(st.handle)) == SQLITE_ROW) {
    keyed = keyed && sqlite3_column_int(st.handle, 2) == (n == 0 ? 1 : 0);
    const char* name = reinterpret_cast<const char*>(sqlite3_column_text(st.handle, 0));
    const char* type = reinterpret_cast<const char*>(sqlite3_column_text(st.handle, 1));
    if (n >= std::size(kColumns) || !name || !type || std::strcmp(name, kColumns[n].name) != 0 ||
        std::strcmp(type, kColumns[n].type) != 0)
      return Unusable("unexpected table layout");
    ++n;
  }
  if (rc != SQLITE_DONE) return Fail(db, rc, "reading schema");
  if (n != std::size(kColumns)) return Unusable("no preferences table");
  auto type = PragmaText(db, "SELECT type FROM sqlite_schema WHERE name = 'prefs'", &rc);
  if (!type) return Fail(db, rc, "reading schema");
  if (*type != "table") return {OpenStatus::kMisshapen, "the preferences are a " + *type + ", not a table"};
  if (!keyed) return {OpenStatus::kMisshapen, "the preferences table has no key constraint"};
  return {OpenStatus::kOk, {}};
}

// A row that cannot be read as a value: its key keeps its default.
struct BadRow {
  std::string key;      // as text, for the log
  sqlite3_value* raw;   // the stored key, to remove exactly that row
  std::string why;
};

struct BadRows {
  std::vector<BadRow> rows;
  BadRows() = default;
  BadRows(const BadRows&) = delete;
  BadRows& operator=(const BadRows&) = delete;
  ~BadRows() {
    for (BadRow& r : rows) sqlite3_value_free(r.raw);
  }
};

const char* StorageName(int type) {
  switch (type) {
    case SQLITE_INTEGER: return "an integer";
    case SQLITE_FLOAT: return "a real number";
    case SQLITE_TEXT: return "text";
    case SQLITE_BLOB: return "a blob";
    default: return "NULL";
  }
}

// Reads every row; a row that is not a well-formed value of its kind (or of
// the kind its key is meant to hold) goes to `bad` instead of `values`.
OpenResult LoadValues(sqlite3* db, const PrefKindOf& kindOf, ValueMap& values, BadRows& bad, Log& log,
                      const std::filesystem::path& path) {
  Stmt st;
  int rc = sqlite3_prepare_v2(db, "SELECT key, kind, ivalue, tvalue FROM prefs", -1, &st.handle, nullptr);
  if (rc != SQLITE_OK) return Fail(db, rc, "reading values");
  while ((rc = sqlite3_step(st.handle)) == SQLITE_ROW) {
    const int keyType = sqlite3_column_type(st.handle, 0);
    // Taken before the key is read as text, which converts it in place.
    sqlite3_value* rawKey = sqlite3_value_dup(sqlite3_column_value(st.handle, 0));
    const char* k = reinterpret_cast<const char*>(sqlite3_column_text(st.handle, 0));
    std::string key(k ? k : "", static_cast<std::size_t>(sqlite3_column_bytes(st.handle, 0)));
    const int kindType = sqlite3_column_type(st.handle, 1);
    const sqlite3_int64 kind = sqlite3_column_int64(st.handle, 1);
    const int ivalueType = sqlite3_column_type(st.handle, 2);
    const int tvalueType = sqlite3_column_type(st.handle, 3);
    const PrefKind meant = kindOf && keyType == SQLITE_TEXT ? kindOf(key) : PrefKind::kAny;
    std::string why;
    if (keyType != SQLITE_TEXT) {
      why = std::string("has a key that is ") + StorageName(keyType) + ", not text";
    } else if (kindType != SQLITE_INTEGER || (kind != kKindInt && kind != kKindText)) {
      why = "has no valid kind";
    } else if (kind == kKindInt && ivalueType != SQLITE_INTEGER) {
      why = std::string("holds ") + StorageName(ivalueType) + " where an integer belongs";
    } else if (kind == kKindInt && (sqlite3_column_int64(st.handle, 2) < INT_MIN ||
                                    sqlite3_column_int64(st.handle, 2) > INT_MAX)) {
      why = "holds an integer beyond 32 bits";
    } else if (kind == kKindText && tvalueType != SQLITE_TEXT) {
      why = std::string("holds ") + StorageName(tvalueType) + " where text belongs";
    } else if (kind == kKindText && meant == PrefKind::kInt) {
      why = "holds text, but it is an integer setting";
    } else if (kind == kKindInt && meant == PrefKind::kText) {
      why = "holds an integer, but it is a text setting";
    }
    if (!why.empty()) {
      bad.rows.push_back({std::move(key), rawKey, std::move(why)});
      continue;
    }
    sqlite3_value_free(rawKey);
    if (values.count(key))
      log.Write("preferences: \"" + key + "\" is stored more than once in " + path.string() +
                "; the last row read is used");
    if (kind == kKindInt) {
      values[std::move(key)] = static_cast<int>(sqlite3_column_int64(st.handle, 2));
    } else {
      const char* t = reinterpret_cast<const char*>(sqlite3_column_text(st.handle, 3));
      values[std::move(key)] =
          std::string(t ? t : "", static_cast<std::size_t>(sqlite3_column_bytes(st.handle, 3)));
    }
  }
  if (rc != SQLITE_DONE) return Fail(db, rc, "reading values");
  return {OpenStatus::kOk, {}};
}

// The name SQLite is given for a path. With URI names compiled in, a name
// that starts with "file:" would be parsed as a URI; an absolute name never is.
std::string SqliteName(const std::filesystem::path& path) {
  std::error_code ec;
  const std::filesystem::path abs = std::filesystem::absolute(path, ec);
  if (!ec) return abs.string();
  return path.is_absolute() ? path.string() : "./" + path.string();
}

// Renames without ever replacing an existing file.
bool RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to, int* err) {
#ifdef RENAME_NOREPLACE  // Linux's C library; a browser build's has no renameat2
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) {
    *err = errno;
    return false;
  }
#endif
  // The file system cannot rename atomically without replacing: check, then rename.
  // symlink_status: a link, even one to nothing, is a name that exists.
  std::error_code ec;
  if (std::filesystem::exists(std::filesystem::symlink_status(to, ec)) || ec) {
    *err = ec ? ec.value() : EEXIST;
    return false;
  }
  std::filesystem::rename(from, to, ec);
  *err = ec.value();
  return !ec;
}

// Keeps a copy of the database as it is now (every row, the bad ones too) at
// "<file>.corrupt-N" with the first free N. The copy is made in a private
// folder of its own and renamed into place without replacing anything, so a
// link planted at a free name (the folder may be writable by others) is never
// written through. Returns the copy's path, or empty with `error` set.
std::filesystem::path CopyAside(sqlite3* db, const std::filesystem::path& path, std::string* error) {
  std::filesystem::path folderTemplate = path;
  folderTemplate += ".copy-XXXXXX";
  std::string folderName = folderTemplate.string();
  if (!::mkdtemp(folderName.data())) {
    *error = std::string("cannot make a private folder: ") + std::strerror(errno);
    return {};
  }
  const std::filesystem::path folder = folderName;
  const std::filesystem::path copy = folder / "copy";
  std::filesystem::path result;
  Stmt st_copy;
  int rc = sqlite3_prepare_v2(db, "VACUUM INTO ?1", -1, &st_copy.handle, nullptr);
  if (rc == SQLITE_OK) {
    const std::string name = SqliteName(copy);
    sqlite3_bind_text(st_copy.handle, 1, name.c_str(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
    rc = sqlite3_step(st_copy.handle);
  }
  if (rc != SQLITE_DONE) {
    *error = sqlite3_errmsg(db);
  } else {
    *error = "no free name";
    for (int n = 1; n < 100000; ++n) {
      std::filesystem::path target = path;
      target += ".corrupt-" + std::to_string(n);
      int err = 0;
      if (RenameNoReplace(copy, target, &err)) {
        result = target;
        break;
      }
      if (err != EEXIST && err != ENOTEMPTY) {
        *error = std::strerror(err);
        break;
      }
    }
  }
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
  return result;
}

// Logs each bad row, keeps a copy of the file as it was, and removes the rows
// so the file reads cleanly from now on (when it can be written).
void SetBadRowsAside(sqlite3* db, const std::filesystem::path& path, bool writable, const BadRows& bad, Log& log) {
  if (bad.rows.empty()) return;
  std::string error;
  const std::filesystem::path copy = CopyAside(db, path, &error);
  const std::string where = copy.empty() ? "no copy could be kept: " + error : "a copy of the file as it was is at " + copy.string();
  for (const BadRow& r : bad.rows)
    log.Write("preferences: \"" + r.key + "\" in " + path.string() + " " + r.why + "; it reads its default (" +
              where + ")");
  if (!writable || copy.empty()) return;
  Stmt del;
  if (sqlite3_prepare_v2(db, "DELETE FROM prefs WHERE key IS ?1", -1, &del.handle, nullptr) != SQLITE_OK) return;
  for (const BadRow& r : bad.rows) {
    sqlite3_bind_value(del.handle, 1, r.raw);
    if (sqlite3_step(del.handle) != SQLITE_DONE)
      log.Write("preferences: could not remove \"" + r.key + "\" from " + path.string() + " (" + sqlite3_errmsg(db) + ")");
    sqlite3_reset(del.handle);
  }
}

// SQLite may tidy up companion files while it finds out that a file is not a
// database; checking the header first leaves a foreign file exactly as it was.
bool HasForeignHeader(const std::filesystem::path& path) {
  // Non-blocking, and only a regular file is read: a FIFO put in the file's
  // place must not hang the start.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return false;
  struct stat st {};
  char header[16] = {};
  ssize_t n = 0;
  const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  if (regular) n = ::read(fd, header, sizeof header);
  ::close(fd);
  if (!regular) return false;  // the caller has checked; nothing here moves it
  static constexpr char kMagic[16] = "SQLite format 3";  // 15 characters and a NUL
  return n > 0 && (n < static_cast<ssize_t>(sizeof header) || std::memcmp(header, kMagic, sizeof header) != 0);
}

OpenResult TryOpen(const std::filesystem::path& path, const std::shared_ptr<Log>& log, const PrefKindOf& kindOf,
                   std::unique_ptr<PreferencesStore>& out, ValueMap* salvage = nullptr) {
  if (HasForeignHeader(path)) return Unusable("file is not a database");
  Db db;
  int rc = sqlite3_open_v2(SqliteName(path).c_str(), &db.handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) return Fail(db.handle, rc, "opening");
  sqlite3_busy_timeout(db.handle, kBusyTimeoutMs);

  // Reading the header happens here: a file that is not a database fails now.
  OpenResult r = CheckIntegrity(db.handle);
  if (r.status != OpenStatus::kOk) return r;

  // Nothing is changed in a file before it is known to be ours.
  bool empty = false;
  r = CheckSchema(db.handle, &empty);
  if (r.status == OpenStatus::kMisshapen && salvage) {
    BadRows unreadable;
    if (LoadValues(db.handle, kindOf, *salvage, unreadable, *log, path).status != OpenStatus::kOk) salvage->clear();
  }
  if (r.status != OpenStatus::kOk) return r;

  const bool read_only = sqlite3_db_readonly(db.handle, "main") == 1;
  if (!read_only) {
    // WAL plus a synced commit per write: a process killed mid-write keeps every
    // committed value, and so does a machine that loses power.
    // Changing the journal mode takes no busy wait of its own: a program that
    // opens the file at the same moment as another retries for a while.
    auto mode = PragmaText(db.handle, "PRAGMA journal_mode = WAL", &rc);
    for (int waited = 0; !mode && ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED) &&
                         waited < kBusyTimeoutMs;
         waited += 10) {
      sqlite3_sleep(10);
      mode = PragmaText(db.handle, "PRAGMA journal_mode = WAL", &rc);
    }
    if (!mode) return Fail(db.handle, rc, "setting journal mode");
    if (*mode != "wal") log->Write("preferences: " + path.string() + " could not use WAL mode (" + *mode + ")");
    rc = sqlite3_exec(db.handle, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return Fail(db.handle, rc, "setting synchronous mode");
  }

  if (empty) {
    rc = sqlite3_exec(db.handle, kCreateSchema, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
      OpenResult f = Fail(db.handle, rc, "creating the table");
      if (!sqlite3_get_autocommit(db.handle)) sqlite3_exec(db.handle, "ROLLBACK", nullptr, nullptr, nullptr);
      return f;
    }
    // Another program may have made the file first: it must still be ours.
    r = CheckSchema(db.handle, &empty);
    if (r.status != OpenStatus::kOk) return r;
  }

  ValueMap values;
  BadRows bad;
  r = LoadValues(db.handle, kindOf, values, bad, *log, path);
  if (r.status != OpenStatus::kOk) return r;
  SetBadRowsAside(db.handle, path, !read_only, bad, *log);

  if (read_only) {
    // Said once: every write would fail the same way, so none is tried.
    log->Write("preferences: " + path.string() + " is read-only; changes this run will not be saved");
    out = std::make_unique<MemoryPreferences>(std::move(values));
    return {OpenStatus::kOk, {}};
  }

  Stmt upsert;
  rc = sqlite3_prepare_v3(db.handle, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &upsert.handle, nullptr);
  if (rc != SQLITE_OK) return Fail(db.handle, rc, "preparing writes");

  out = std::make_unique<SqlitePreferences>(std::move(values), db.Release(), std::exchange(upsert.handle, nullptr),
                                            path, log, kindOf);
  return {OpenStatus::kOk, {}};
}

void SqlitePreferences::FollowMovedFile() {
  if (lost_) return;
  int moved = 0;
  if (sqlite3_file_control(db_, "main", SQLITE_FCNTL_HAS_MOVED, &moved) != SQLITE_OK || !moved) return;
  sqlite3_finalize(std::exchange(upsert_, nullptr));
  sqlite3_close_v2(std::exchange(db_, nullptr));
  std::error_code ec;
  // Companions left at the path belong to the file that went: a new file
  // there must never meet them.
  if (!std::filesystem::exists(std::filesystem::symlink_status(path_, ec)))
    for (const char* suffix : {"-wal", "-shm"}) {
      std::filesystem::path side = path_;
      side += suffix;
      std::filesystem::remove(side, ec);
    }
  std::string why = "cannot make its folder";
  if (!path_.has_parent_path() || std::filesystem::create_directories(path_.parent_path(), ec) || !ec) {
    std::unique_ptr<PreferencesStore> fresh;
    const OpenResult r = TryOpen(path_, log_, kindOf_, fresh);
    auto* file = dynamic_cast<SqlitePreferences*>(fresh.get());
    why = r.status != OpenStatus::kOk ? r.reason : !file ? "it cannot be written" : "";
    if (file) {
      std::swap(db_, file->db_);
      std::swap(upsert_, file->upsert_);
      bool ok = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
      for (const auto& [key, value] : values())
        if (ok) ok = Upsert(key, value);
      ok = ok && sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
      if (!ok) {
        why = sqlite3_errmsg(db_);
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
      } else {
        log_->Write("preferences: " + path_.string() +
                    " was moved or deleted while the game ran; wrote the settings back to a new file there");
        return;
      }
    }
  }
  lost_ = true;
  log_->Write("preferences: " + path_.string() + " was moved or deleted while the game ran and could not be " +
              "written back (" + why + "); changes from now on are kept in memory only");
}

// Moves the file (and its -wal/-shm companions, which must never meet a fresh
// database at the same path) to "<file>.corrupt-N" with the first free N.
std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& path, std::string* error) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
    *error = "not a regular file";
    return std::nullopt;
  }
  for (int n = 1; n < 100000; ++n) {
    std::filesystem::path target = path;
    target += ".corrupt-" + std::to_string(n);
    int err = 0;
    if (!RenameNoReplace(path, target, &err)) {
      if (err == EEXIST || err == ENOTEMPTY) continue;
      *error = std::strerror(err);
      return std::nullopt;
    }
    for (const char* suffix : {"-wal", "-shm"}) {
      std::filesystem::path side = path;
      side += suffix;
      std::error_code ec;
      if (!std::filesystem::exists(side, ec)) continue;
      std::filesystem::path side_target = target;
      side_target += suffix;
      if (!RenameNoReplace(side, side_target, &err) && !std::filesystem::remove(side, ec)) {
        *error = "cannot move " + side.string() + ": " + std::strerror(err);
        return std::nullopt;
      }
    }
    return target;
  }
  *error = "no free name";
  return std::nullopt;
}

// Percent-escapes the characters that mean something in an SQLite file URI.
std::string FileUri(const std::filesystem::path& path) {
  std::string uri = "file:";
  std::error_code ec;
  const std::filesystem::path abs = std::filesystem::absolute(path, ec);
  for (char c : (ec ? path : abs).string()) {
    if (c == '%' || c == '?' || c == '#')
      uri += Printf("%%%02X", static_cast<unsigned char>(c));
    else
      uri += c;
  }
  return uri + "?immutable=1";
}

// When the file cannot be opened for writing (a read-only file or folder), its
// values can still be read without locks or companion files.
std::optional<ValueMap> ReadSnapshot(const std::filesystem::path& path, const PrefKindOf& kindOf, Log& log) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
  Db db;
  if (sqlite3_open_v2(FileUri(path).c_str(), &db.handle, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) !=
      SQLITE_OK)
    return std::nullopt;
  bool empty = false;
  if (CheckIntegrity(db.handle).status != OpenStatus::kOk) return std::nullopt;
  if (CheckSchema(db.handle, &empty).status != OpenStatus::kOk) return std::nullopt;
  ValueMap values;
  BadRows bad;
  if (!empty && LoadValues(db.handle, kindOf, values, bad, log, path).status != OpenStatus::kOk) return std::nullopt;
  for (const BadRow& r : bad.rows)
    log.Write("preferences: \"" + r.key + "\" in " + path.string() + " " + r.why + "; it reads its default");
  return values;
}

std::unique_ptr<PreferencesStore> MemoryFallback(const std::filesystem::path& path, const std::string& why,
                                                 Log& log) {
  log.Write("preferences: cannot use " + path.string() + " (" + why +
            "); settings will be kept in memory and lost on exit");
  return MakeMemoryPreferences();
}

const char* FileTypeName(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

}  // namespace

std::unique_ptr<PreferencesStore> MakeMemoryPreferences() { return std::make_unique<MemoryPreferences>(); }

PreferencesBatch::PreferencesBatch(PreferencesStore& store)
    : store_(store), exceptionsAtStart_(std::uncaught_exceptions()) {
  store_.BeginBatch();
}

PreferencesBatch::~PreferencesBatch() {
  if (open_) store_.EndBatch(std::uncaught_exceptions() == exceptionsAtStart_);
}

bool PreferencesBatch::Commit() {
  if (open_) {
    open_ = false;
    result_ = store_.EndBatch(true);
  }
  return result_;
}

void PreferencesBatch::Cancel() {
  if (!open_) return;
  open_ = false;
  result_ = store_.EndBatch(false);
}

bool WriteTogether(PreferencesStore& store, const std::function<void()>& writes) {
  PreferencesBatch batch(store);
  writes();
  return batch.Commit();
}

std::unique_ptr<PreferencesStore> OpenPreferencesFile(const std::filesystem::path& path, std::shared_ptr<Log> log,
                                                      const PrefKindOf& kindOf) {
  if (!log) log = std::make_shared<StderrLog>();
  // Only a regular file (or no file yet) is ever opened, written or renamed.
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
    return MemoryFallback(path, std::string("it is ") + FileTypeName(st.st_mode) + ", not a file", *log);

  if (path.has_parent_path()) {
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    if (ec)
      return MemoryFallback(path, "cannot create folder " + path.parent_path().string() + ": " + ec.message(), *log);
  }

  std::unique_ptr<PreferencesStore> store;
  ValueMap salvage;
  OpenResult r = TryOpen(path, log, kindOf, store, &salvage);
  if (r.status == OpenStatus::kOk) return store;
  if (r.status == OpenStatus::kFailed) {
    if (auto values = ReadSnapshot(path, kindOf, *log)) {
      log->Write("preferences: cannot write " + path.string() + " (" + r.reason +
                 "); using its saved values, but changes this run will not be saved");
      return std::make_unique<MemoryPreferences>(std::move(*values));
    }
    return MemoryFallback(path, r.reason, *log);
  }

  std::string move_error;
  auto moved = MoveAside(path, &move_error);
  if (!moved) return MemoryFallback(path, r.reason + "; moving it aside failed: " + move_error, *log);
  const bool keep = r.status == OpenStatus::kMisshapen;
  log->Write("preferences: " + path.string() + " is not a usable preferences file (" + r.reason + "); moved it to " +
             moved->string() + (keep ? " and started a fresh store with the " + std::to_string(salvage.size()) +
                                           " settings it could read"
                                     : " and started a fresh store"));

  r = TryOpen(path, log, kindOf, store);
  if (r.status != OpenStatus::kOk) {
    store = MemoryFallback(path, r.reason, *log);
    if (!keep) return store;
  }
  if (keep) {
    PreferencesBatch batch(*store);
    for (const auto& [key, value] : salvage) {
      if (const int* i = std::get_if<int>(&value))
        store->SetInt(key, *i);
      else
        store->SetString(key, std::get<std::string>(value));
    }
  }
  return store;
}

bool CheckPreferencesPath(const std::filesystem::path& path, std::string& why) {
  if (path.empty()) {
    why = "is empty";
    return false;
  }
  const sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
  if (vfs && SqliteName(path).size() >= static_cast<std::size_t>(vfs->mxPathname)) {
    why = "is too long for a preferences file (" + std::to_string(vfs->mxPathname) + " bytes at most)";
    return false;
  }
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) {
    if (S_ISREG(st.st_mode)) return true;
    why = std::string("is ") + FileTypeName(st.st_mode) + ", not a file";
    return false;
  }
  if (errno != ENOENT) {
    why = std::string("cannot be reached (") + std::strerror(errno) + ")";
    return false;
  }
  if (::lstat(path.c_str(), &st) == 0) {
    why = "is a link to nothing";
    return false;
  }
  // The file is new: the nearest folder that exists must be a folder.
  for (std::filesystem::path up = std::filesystem::absolute(path).parent_path();; up = up.parent_path()) {
    if (::stat(up.c_str(), &st) == 0) {
      if (S_ISDIR(st.st_mode)) return true;
      why = "is inside " + up.string() + ", which is not a folder";
      return false;
    }
    if (errno != ENOENT || up == up.parent_path()) {
      why = "cannot be reached (" + up.string() + ": " + std::strerror(errno) + ")";
      return false;
    }
  }
}

std::filesystem::path DefaultPreferencesPath() {
  auto env = [](const char* name) -> const char* {
    const char* v = std::getenv(name);
    return v && *v ? v : nullptr;
  };
  if (const char* p = env("KICKABOUT_PREFS")) return p;
  // A relative XDG_DATA_HOME is invalid and ignored.
  const char* xdg = env("XDG_DATA_HOME");
  if (xdg && std::filesystem::path(xdg).is_absolute()) return std::filesystem::path(xdg) / "kickabout" / "prefs.sqlite3";
  if (const char* home = env("HOME"))
    return std::filesystem::path(home) / ".local" / "share" / "kickabout" / "prefs.sqlite3";
  return "kickabout-prefs.sqlite3";
}

}  // namespace kb
