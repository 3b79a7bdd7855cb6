#include "platform/preferences.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/log.hpp"

namespace kb {
namespace {

namespace fs = std::filesystem;

// A fresh, empty folder per test, removed afterwards.
class TempFolder {
 public:
  TempFolder() {
    static std::atomic<int> counter{0};
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string("kb-prefs-") + (info ? info->name() : "x") + "-" +
                       std::to_string(::getpid()) + "-" + std::to_string(counter++);
    for (char& c : name)
      if (c == '/') c = '_';
    path_ = fs::path(testing::TempDir()) / name;
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~TempFolder() {
    std::error_code ec;
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// Runs SQL on a file through a separate connection, as another program would.
void RawSql(const fs::path& p, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(p.c_str(), &db), SQLITE_OK);
  char* err = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
  sqlite3_free(err);
  sqlite3_close(db);
}

// Prefix followed by a decimal number (string + std::to_string trips a false
// -Wrestrict in g++ 12 at -O2).
std::string Numbered(const char* prefix, int i) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%s%d", prefix, i);
  return buf;
}

fs::path WithSuffix(fs::path p, const std::string& suffix) {
  p += suffix;
  return p;
}

// ---- Typed values: the same table runs on the memory store and the file store.

struct Op {
  enum Kind { kInt, kText } kind;
  std::string key;
  int i = 0;
  std::string text;
};
Op SetI(std::string key, int v) { return {Op::kInt, std::move(key), v, {}}; }
Op SetT(std::string key, std::string v) { return {Op::kText, std::move(key), 0, std::move(v)}; }

struct TypedCase {
  const char* name;
  std::vector<Op> ops;
  std::string key;
  int want_int;
  std::string want_text;
  bool want_has;
};

const std::vector<TypedCase>& TypedCases() {
  static const std::vector<TypedCase> cases = {
      {"never_written", {}, "flag_player_no", 0, "", false},
      {"int", {SetI("time", 5)}, "time", 5, "", true},
      {"text", {SetT("Local", "Blue")}, "Local", 0, "Blue", true},
      {"int_replaces_text", {SetT("k", "abc"), SetI("k", 7)}, "k", 7, "", true},
      {"text_replaces_int", {SetI("k", 7), SetT("k", "abc")}, "k", 0, "abc", true},
      {"last_int_wins", {SetI("k", 1), SetI("k", 2), SetI("k", 3)}, "k", 3, "", true},
      {"zero_is_stored", {SetI("firsttime", 0)}, "firsttime", 0, "", true},
      {"empty_text_is_stored", {SetT("Name", "")}, "Name", 0, "", true},
      {"keys_are_case_sensitive", {SetI("sound", 1)}, "Sound", 0, "", false},
      {"other_case_untouched", {SetI("sound", 1), SetI("Sound", 0)}, "sound", 1, "", true},
      {"int_min", {SetI("k", INT_MIN)}, "k", INT_MIN, "", true},
      {"int_max", {SetI("k", INT_MAX)}, "k", INT_MAX, "", true},
      {"sql_in_key_and_value",
       {SetT("k'); DROP TABLE prefs; --", "'); DELETE FROM prefs; --")},
       "k'); DROP TABLE prefs; --", 0, "'); DELETE FROM prefs; --", true},
      {"utf8_and_embedded_nul", {SetT("Name", std::string("J\xc3\xbcrgen\0x", 9))}, "Name", 0,
       std::string("J\xc3\xbcrgen\0x", 9), true},
      {"built_key", {SetI("Disable_CH0", 1), SetI("Disable_CH12", 1)}, "Disable_CH1", 0, "", false},
      {"empty_key", {SetI("", 4)}, "", 4, "", true},
  };
  return cases;
}

struct StoreKind {
  const char* name;
  bool file;
};

void PrintTo(const StoreKind& k, std::ostream* os) { *os << k.name; }

class TypedValuesTest : public testing::TestWithParam<StoreKind> {
 protected:
  std::unique_ptr<PreferencesStore> Open() {
    if (!GetParam().file) return MakeMemoryPreferences();
    return OpenPreferencesFile(folder_.path() / "prefs.sqlite3", log_);
  }
  TempFolder folder_;
  std::shared_ptr<CapturingLog> log_ = std::make_shared<CapturingLog>();
};

void Apply(PreferencesStore& store, const std::vector<Op>& ops) {
  for (const Op& op : ops) {
    if (op.kind == Op::kInt)
      store.SetInt(op.key, op.i);
    else
      store.SetString(op.key, op.text);
  }
}

void ExpectCase(const PreferencesStore& store, const TypedCase& c, const char* when) {
  EXPECT_EQ(store.GetInt(c.key), c.want_int) << c.name << " " << when;
  EXPECT_EQ(store.GetString(c.key), c.want_text) << c.name << " " << when;
  EXPECT_EQ(store.HasKey(c.key), c.want_has) << c.name << " " << when;
}

TEST_P(TypedValuesTest, EachKeyHoldsOneTypedValue) {
  for (const TypedCase& c : TypedCases()) {
    // Every case starts from an empty store.
    TempFolder fresh;
    std::unique_ptr<PreferencesStore> store =
        GetParam().file ? OpenPreferencesFile(fresh.path() / "prefs.sqlite3", log_) : MakeMemoryPreferences();
    Apply(*store, c.ops);
    ExpectCase(*store, c, "before reopen");
    if (GetParam().file) {
      store.reset();
      store = OpenPreferencesFile(fresh.path() / "prefs.sqlite3", log_);
      ExpectCase(*store, c, "after reopen");
    }
  }
  EXPECT_TRUE(log_->lines.empty()) << log_->lines.front();

  // A default-constructed view has no data pointer; it is still the key "".
  auto store = Open();
  store->SetInt(std::string_view(), 9);
  EXPECT_EQ(store->GetInt(""), 9);
  EXPECT_TRUE(log_->lines.empty());
}

TEST_P(TypedValuesTest, ManyKeysKeepTheirOwnValues) {
  auto store = Open();
  for (int i = 0; i < 200; ++i) {
    if (i % 2)
      store->SetInt(Numbered("Disable_CH", i), i);
    else
      store->SetString(Numbered("Disable_CH", i), Numbered("v", i));
  }
  for (int i = 0; i < 200; ++i) {
    const std::string key = Numbered("Disable_CH", i);
    EXPECT_EQ(store->GetInt(key), i % 2 ? i : 0) << key;
    EXPECT_EQ(store->GetString(key), i % 2 ? "" : Numbered("v", i)) << key;
  }
}

// A batch's writes read back at once and stand when it ends; Cancel, an
// exception or an inner batch's Cancel puts every key back as it was (a
// missing key missing again, a key of the other type its old type).
TEST_P(TypedValuesTest, BatchesKeepAllTheirWritesOrNone) {
  auto fill = [](PreferencesStore& s) {
    s.SetInt("TotalCash", 100);
    s.SetString("Name", "Ann");
  };
  auto write = [](PreferencesStore& s) {
    s.SetInt("TotalCash", 150);
    s.SetInt("TotalCash", 170);  // a key written twice goes back to its first value
    s.SetInt("Name", 3);         // text replaced by an integer
    s.SetInt("Total_Keys", 0);   // a key that was missing
  };
  auto expectBefore = [](const PreferencesStore& s, const char* when) {
    EXPECT_EQ(s.GetInt("TotalCash"), 100) << when;
    EXPECT_EQ(s.GetString("Name"), "Ann") << when;
    EXPECT_FALSE(s.HasKey("Total_Keys")) << when;
  };
  auto expectAfter = [](const PreferencesStore& s, const char* when) {
    EXPECT_EQ(s.GetInt("TotalCash"), 170) << when;
    EXPECT_EQ(s.GetInt("Name"), 3) << when;
    EXPECT_TRUE(s.HasKey("Total_Keys")) << when;
  };
  struct Case {
    const char* name;
    std::function<bool(PreferencesStore&)> run;  // returns what the batch reported
    bool kept;
  };
  const Case cases[] = {
      {"scope_end", [&](PreferencesStore& s) { PreferencesBatch b(s); write(s); expectAfter(s, "inside"); return true; },
       true},
      {"commit", [&](PreferencesStore& s) { PreferencesBatch b(s); write(s); return b.Commit() && b.Commit(); }, true},
      {"write_together", [&](PreferencesStore& s) { return WriteTogether(s, [&] { write(s); }); }, true},
      {"cancel",
       [&](PreferencesStore& s) {
         PreferencesBatch b(s);
         write(s);
         b.Cancel();
         return b.Commit();  // already ended: reports the rollback
       },
       false},
      {"exception",
       [&](PreferencesStore& s) {
         try {
           PreferencesBatch b(s);
           write(s);
           throw std::runtime_error("midway");
         } catch (const std::runtime_error&) {
         }
         return false;
       },
       false},
      {"nested_commits",
       [&](PreferencesStore& s) {
         PreferencesBatch outer(s);
         s.SetInt("TotalCash", 150);
         {
           PreferencesBatch inner(s);
           write(s);
           if (!inner.Commit()) return false;
         }
         return outer.Commit();
       },
       true},
      {"inner_cancel_rolls_back_the_whole",
       [&](PreferencesStore& s) {
         PreferencesBatch outer(s);
         s.SetInt("TotalCash", 150);
         {
           PreferencesBatch inner(s);
           write(s);
           inner.Cancel();
         }
         s.SetInt("TotalCash", 170);
         return outer.Commit();
       },
       false},
  };
  for (const Case& c : cases) {
    TempFolder fresh;
    const fs::path path = fresh.path() / "prefs.sqlite3";
    auto open = [&] { return GetParam().file ? OpenPreferencesFile(path, log_) : MakeMemoryPreferences(); };
    auto store = open();
    fill(*store);
    EXPECT_EQ(c.run(*store), c.kept) << c.name;
    if (c.kept)
      expectAfter(*store, c.name);
    else
      expectBefore(*store, c.name);
    store->SetInt("after", 1);  // the store writes on as usual
    if (GetParam().file) {
      store.reset();
      store = open();
      if (c.kept)
        expectAfter(*store, c.name);
      else
        expectBefore(*store, c.name);
      EXPECT_EQ(store->GetInt("after"), 1) << c.name;
    }
  }
  EXPECT_TRUE(log_->lines.empty()) << log_->lines.front();
}

INSTANTIATE_TEST_SUITE_P(Stores, TypedValuesTest,
                         testing::Values(StoreKind{"Memory", false}, StoreKind{"File", true}),
                         [](const testing::TestParamInfo<StoreKind>& info) { return info.param.name; });

// ---- File store.

class PreferencesFileTest : public testing::Test {
 protected:
  fs::path File() const { return folder_.path() / "prefs.sqlite3"; }
  TempFolder folder_;
  std::shared_ptr<CapturingLog> log_ = std::make_shared<CapturingLog>();
};

TEST_F(PreferencesFileTest, CreatesItsFolderAndKeepsValuesAcrossRuns) {
  const fs::path path = folder_.path() / "a" / "b" / "prefs.sqlite3";
  {
    auto store = OpenPreferencesFile(path, log_);
    store->SetInt("flag_oplayer_no", 2);
    store->SetString("Visit", "Green");
    store->SetInt("TotalCash", 50);
    store->SetInt("TotalCash", 120);
  }
  EXPECT_TRUE(fs::is_regular_file(path));
  auto store = OpenPreferencesFile(path, log_);
  EXPECT_EQ(store->GetInt("flag_oplayer_no"), 2);
  EXPECT_EQ(store->GetString("Visit"), "Green");
  EXPECT_EQ(store->GetInt("TotalCash"), 120);
  EXPECT_TRUE(log_->lines.empty());
}

TEST_F(PreferencesFileTest, UsesWalJournal) {
  { OpenPreferencesFile(File(), log_)->SetInt("k", 1); }
  // The WAL flag lives in the file header (bytes 18 and 19 are 2 in WAL mode).
  const std::string bytes = ReadFile(File());
  ASSERT_GE(bytes.size(), 20u);
  EXPECT_EQ(bytes[18], 2);
  EXPECT_EQ(bytes[19], 2);
}

struct DamageCase {
  const char* name;
  std::function<void(const fs::path&)> damage;
};

void DamagePage(const fs::path& p) {
  // A store with enough rows to span several pages, then garbage over page 2.
  {
    auto log = std::make_shared<CapturingLog>();
    auto store = OpenPreferencesFile(p, log);
    for (int i = 0; i < 400; ++i) store->SetString(Numbered("key", i), std::string(40, 'x'));
  }
  std::string bytes = ReadFile(p);
  ASSERT_GT(bytes.size(), 3 * 4096u);
  for (std::size_t i = 4096; i < 2 * 4096; ++i) bytes[i] = static_cast<char>(0xA5);
  WriteFile(p, bytes);
}

void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

class DamagedFileTest : public PreferencesFileTest, public testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedFileTest, IsMovedAsideAndAFreshStoreWorks) {
  GetParam().damage(File());
  const std::string damaged = ReadFile(File());
  {
    auto store = OpenPreferencesFile(File(), log_);
    EXPECT_FALSE(store->HasKey("key1"));
    store->SetInt("flag_player_no", 3);
    EXPECT_EQ(store->GetInt("flag_player_no"), 3);
  }
  const fs::path aside = WithSuffix(File(), ".corrupt-1");
  ASSERT_TRUE(fs::exists(aside));
  EXPECT_TRUE(ReadFile(aside) == damaged) << "moved file differs from the damaged one";
  ASSERT_EQ(log_->lines.size(), 1u);
  EXPECT_NE(log_->lines[0].find(aside.string()), std::string::npos) << log_->lines[0];

  // The fresh file is a sound store: reopening finds the value and moves nothing.
  auto store = OpenPreferencesFile(File(), log_);
  EXPECT_EQ(store->GetInt("flag_player_no"), 3);
  EXPECT_EQ(log_->lines.size(), 1u);
  EXPECT_FALSE(fs::exists(WithSuffix(File(), ".corrupt-2")));
}

INSTANTIATE_TEST_SUITE_P(
    Damage, DamagedFileTest,
    testing::Values(
        DamageCase{"Garbage", [](const fs::path& p) { WriteFile(p, std::string(5000, '\x7f') + "not a database"); }},
        DamageCase{"TextFile", [](const fs::path& p) { WriteFile(p, "sound=1\nflag_player_no=3\n"); }},
        DamageCase{"OtherProgramsDatabase",
                   [](const fs::path& p) { RawSql(p, "CREATE TABLE scores(name TEXT, points INTEGER);"); }},
        DamageCase{"WrongColumns",
                   [](const fs::path& p) {
                     RawSql(p, "CREATE TABLE prefs(key TEXT PRIMARY KEY, value); PRAGMA user_version = 1;");
                   }},
        DamageCase{"DamagedPage", DamagePage}),
    [](const testing::TestParamInfo<DamageCase>& info) { return info.param.name; });

TEST_F(PreferencesFileTest, EachCorruptionGetsItsOwnName) {
  WriteFile(File(), "first garbage, long enough to hold a header........................................");
  OpenPreferencesFile(File(), log_).reset();
  WriteFile(File(), "second garbage, long enough to hold a header.......................................");
  auto store = OpenPreferencesFile(File(), log_);
  store->SetInt("mode", 2);

  EXPECT_EQ(ReadFile(WithSuffix(File(), ".corrupt-1")).substr(0, 5), "first");
  EXPECT_EQ(ReadFile(WithSuffix(File(), ".corrupt-2")).substr(0, 6), "second");
  EXPECT_TRUE(log_->Contains(".corrupt-2"));
  EXPECT_EQ(store->GetInt("mode"), 2);
}

// Counts the rows of a file's prefs table through a separate connection.
int RowCount(const fs::path& p) {
  sqlite3* db = nullptr;
  int n = -1;
  if (sqlite3_open_v2(p.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT count(*) FROM prefs", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
      n = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return n;
}

PrefKind TestKinds(std::string_view key) {
  if (key == "firsttime" || key == "time") return PrefKind::kInt;
  if (key == "Local") return PrefKind::kText;
  return PrefKind::kAny;
}

// One bad row costs only its own key: the good values stay, the key reads its
// default, a log line names it, a copy of the file as it was is kept aside and
// the file reads cleanly from then on.
TEST_F(PreferencesFileTest, ABadRowCostsOnlyItsOwnKey) {
  struct Case {
    const char* name;
    const char* badRow;  // VALUES (key, kind, ivalue, tvalue)
    const char* key;
    const char* says;
  };
  const Case cases[] = {
      {"text in an integer", "('bad', 0, 'abc', NULL)", "bad", "text where an integer"},
      {"real in an integer", "('bad', 0, 1.5, NULL)", "bad", "real number"},
      {"blob in an integer", "('bad', 0, x'00ff', NULL)", "bad", "blob"},
      {"NULL integer", "('bad', 0, NULL, NULL)", "bad", "NULL"},
      {"beyond 32 bits", "('bad', 0, 4294967296, NULL)", "bad", "beyond 32 bits"},
      {"blob in a text", "('bad', 1, NULL, x'41')", "bad", "blob where text belongs"},
      {"unknown kind", "('bad', 7, 1, NULL)", "bad", "no valid kind"},
      {"key not text", "(x'4242', 0, 1, NULL)", "BB", "key that is a blob"},
      {"firsttime as text", "('firsttime', 1, NULL, '1')", "firsttime", "integer setting"},
      {"Local as integer", "('Local', 0, 3, NULL)", "Local", "text setting"},
  };
  for (const Case& c : cases) {
    TempFolder dir;
    const fs::path path = dir.path() / "prefs.sqlite3";
    // The same columns without STRICT, as another program could make them.
    RawSql(path, (std::string("CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
                              "ivalue INTEGER, tvalue TEXT); PRAGMA user_version = 1;"
                              "INSERT INTO prefs VALUES ('flag_player_no', 0, 5, NULL), ('Visit', 1, NULL, 'Red'), ") +
                  c.badRow + ";")
                     .c_str());
    auto log = std::make_shared<CapturingLog>();
    {
      auto store = OpenPreferencesFile(path, log, TestKinds);
      EXPECT_EQ(store->GetInt("flag_player_no"), 5) << c.name;
      EXPECT_EQ(store->GetString("Visit"), "Red") << c.name;
      EXPECT_FALSE(store->HasKey(c.key)) << c.name;
      ASSERT_EQ(log->lines.size(), 1u) << c.name;
      EXPECT_NE(log->lines[0].find(std::string("\"") + c.key + "\""), std::string::npos) << log->lines[0];
      EXPECT_NE(log->lines[0].find(c.says), std::string::npos) << log->lines[0];
      EXPECT_NE(log->lines[0].find(".corrupt-1"), std::string::npos) << log->lines[0];
      store->SetInt("mode", 2);
    }
    EXPECT_EQ(RowCount(WithSuffix(path, ".corrupt-1")), 3) << c.name << ": the copy holds the file as it was";
    auto again = OpenPreferencesFile(path, log, TestKinds);
    EXPECT_EQ(log->lines.size(), 1u) << c.name << ": the bad row is gone";
    EXPECT_EQ(again->GetInt("mode"), 2) << c.name;
    EXPECT_EQ(again->GetInt("flag_player_no"), 5) << c.name;
    EXPECT_FALSE(fs::exists(WithSuffix(path, ".corrupt-2"))) << c.name;
  }
}

// Our own strict table can still hold a NULL or a 64-bit integer.
TEST_F(PreferencesFileTest, BadRowsInTheStoresOwnTable) {
  {
    auto store = OpenPreferencesFile(File(), log_);
    store->SetInt("time", 3);
    store->SetInt("mode", 1);
    store->SetInt("TotalCash", 50);
  }
  RawSql(File(), "UPDATE prefs SET ivalue = NULL WHERE key = 'time'; UPDATE prefs SET ivalue = 1 << 40 WHERE key = 'mode';");
  auto store = OpenPreferencesFile(File(), log_);
  EXPECT_EQ(store->GetInt("TotalCash"), 50);
  EXPECT_FALSE(store->HasKey("time"));
  EXPECT_FALSE(store->HasKey("mode"));
  EXPECT_EQ(log_->lines.size(), 2u);
  EXPECT_TRUE(log_->Contains("\"time\"") && log_->Contains("\"mode\""));
}

// A table that reads but cannot be written as the store writes (no key
// constraint, or a view): moved aside like damage, its readable values kept
// in a fresh file that takes writes; a key stored twice is logged.
TEST_F(PreferencesFileTest, ATableTheStoreCannotWriteIsMovedAsideWithItsValues) {
  struct Case {
    const char* name;
    const char* sql;
    const char* says;
    bool duplicate;
  };
  const Case cases[] = {
      {"no key constraint",
       "CREATE TABLE prefs(key TEXT NOT NULL, kind INTEGER NOT NULL, ivalue INTEGER, tvalue TEXT);"
       "INSERT INTO prefs VALUES ('time', 0, 4, NULL), ('Local', 1, NULL, 'Red');",
       "no key constraint", false},
      {"duplicate keys",
       "CREATE TABLE prefs(key TEXT NOT NULL, kind INTEGER NOT NULL, ivalue INTEGER, tvalue TEXT);"
       "INSERT INTO prefs VALUES ('time', 0, 1, NULL), ('Local', 1, NULL, 'Red'), ('time', 0, 4, NULL);",
       "no key constraint", true},
      {"a view",
       "CREATE TABLE store(key TEXT, kind INTEGER, ivalue INTEGER, tvalue TEXT);"
       "INSERT INTO store VALUES ('time', 0, 4, NULL), ('Local', 1, NULL, 'Red');"
       "CREATE VIEW prefs AS SELECT key, kind, ivalue, tvalue FROM store;",
       "view", false},
  };
  for (const Case& c : cases) {
    TempFolder dir;
    const fs::path path = dir.path() / "prefs.sqlite3";
    RawSql(path, (std::string(c.sql) + "PRAGMA user_version = 1;").c_str());
    auto log = std::make_shared<CapturingLog>();
    {
      auto store = OpenPreferencesFile(path, log);
      EXPECT_TRUE(log->Contains(c.says) && log->Contains("moved it to")) << c.name;
      EXPECT_EQ(log->Contains("stored more than once"), c.duplicate) << c.name;
      EXPECT_EQ(store->GetInt("time"), 4) << c.name;
      EXPECT_EQ(store->GetString("Local"), "Red") << c.name;
      store->SetInt("mode", 2);
    }
    EXPECT_TRUE(fs::exists(WithSuffix(path, ".corrupt-1"))) << c.name;
    auto log2 = std::make_shared<CapturingLog>();
    auto reopened = OpenPreferencesFile(path, log2);
    EXPECT_TRUE(log2->lines.empty()) << c.name << ": " << log2->lines.front();
    EXPECT_EQ(reopened->GetInt("time"), 4) << c.name;
    EXPECT_EQ(reopened->GetString("Local"), "Red") << c.name;
    EXPECT_EQ(reopened->GetInt("mode"), 2) << c.name;
  }
}

TEST_F(PreferencesFileTest, AStaleWalGoesAsideWithItsDatabase) {
  // A write-ahead log left beside a broken file must not be replayed into the new store.
  const fs::path other = folder_.path() / "other.sqlite3";
  std::string wal;
  {
    auto store = OpenPreferencesFile(other, log_);
    store->SetInt("stale", 1);
    wal = ReadFile(WithSuffix(other, "-wal"));
  }
  ASSERT_FALSE(wal.empty());
  WriteFile(File(), std::string(4096, 'z'));
  WriteFile(WithSuffix(File(), "-wal"), wal);

  auto store = OpenPreferencesFile(File(), log_);
  EXPECT_FALSE(store->HasKey("stale"));
  store->SetInt("fresh", 1);
  EXPECT_TRUE(ReadFile(WithSuffix(File(), ".corrupt-1-wal")) == wal);
  store.reset();
  EXPECT_FALSE(OpenPreferencesFile(File(), log_)->HasKey("stale"));
}

TEST_F(PreferencesFileTest, UnopenablePathFallsBackToMemory) {
  struct Case {
    const char* name;
    fs::path path;
  };
  WriteFile(folder_.path() / "plainfile", "I am a file");
  fs::create_directories(folder_.path() / "adir");
  const Case cases[] = {
      {"parent is a file", folder_.path() / "plainfile" / "prefs.sqlite3"},
      {"path is a folder", folder_.path() / "adir"},
  };
  for (const Case& c : cases) {
    auto log = std::make_shared<CapturingLog>();
    auto store = OpenPreferencesFile(c.path, log);
    ASSERT_NE(store, nullptr) << c.name;
    EXPECT_TRUE(log->Contains(c.path.string())) << c.name;
    EXPECT_TRUE(log->Contains("memory")) << c.name;
    store->SetInt("time", 4);
    store->SetString("Local", "Red");
    EXPECT_EQ(store->GetInt("time"), 4) << c.name;
    EXPECT_EQ(store->GetString("Local"), "Red") << c.name;
  }
  // Nothing was moved aside or replaced.
  EXPECT_EQ(ReadFile(folder_.path() / "plainfile"), "I am a file");
  EXPECT_TRUE(fs::is_directory(folder_.path() / "adir"));
  EXPECT_FALSE(fs::exists(folder_.path() / "adir.corrupt-1"));
}

// A check inside a child process: a failure ends the child with code 1.
void Check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "check failed: %s\n", what);
    std::_Exit(1);
  }
}

// Number of log lines that say a save failed.
int SaveFailures(const CapturingLog& log) {
  int n = 0;
  for (const std::string& l : log.lines) n += l.find("could not save") != std::string::npos;
  return n;
}

// Runs as a user that file permissions bind: root drops to "nobody" first.
void ReadOnlyChild(const fs::path& path) {
  if (::geteuid() == 0) Check(::setgid(65534) == 0 && ::setuid(65534) == 0, "dropping to nobody");
  auto log = std::make_shared<CapturingLog>();
  {
    auto store = OpenPreferencesFile(path, log);
    Check(store->GetInt("tounament_status") == 2, "saved value read");
    Check(log->Contains("will not be saved"), "read-only file reported");
    const int before = SaveFailures(*log);
    store->SetInt("tounament_status", 3);
    store->SetString("Name", "Ann");
    Check(SaveFailures(*log) == before && log->lines.size() == 1, "said once, not once per write");
    Check(store->GetInt("tounament_status") == 3, "int kept in memory");
    Check(store->GetString("Name") == "Ann", "text kept in memory");
  }
  Check(!fs::exists(WithSuffix(path, ".corrupt-1")), "nothing moved aside");
  std::_Exit(0);
}

TEST_F(PreferencesFileTest, ReadOnlyFileKeepsValuesAndSaysSoOnce) {
  for (bool folder_too : {false, true}) {
    TempFolder dir;
    const fs::path path = dir.path() / "prefs.sqlite3";
    { OpenPreferencesFile(path, log_)->SetInt("tounament_status", 2); }
    fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    if (folder_too)
      fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                      fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    EXPECT_EXIT(ReadOnlyChild(path), testing::ExitedWithCode(0), "") << folder_too;
    // The committed value is intact.
    fs::permissions(dir.path(), fs::perms::owner_all, fs::perm_options::add);
    fs::permissions(path, fs::perms::owner_write, fs::perm_options::add);
    EXPECT_EQ(OpenPreferencesFile(path, log_)->GetInt("tounament_status"), 2) << folder_too;
  }
}

// Saves refused by the database itself (a trigger that raises, as another
// program could install): each failed save logs one line, the values live on
// in memory, and what was committed before stays.
TEST_F(PreferencesFileTest, SavesThatFailMidRunKeepValuesInMemory) {
  auto store = OpenPreferencesFile(File(), log_);
  store->SetInt("tounament_status", 1);
  store->SetString("Local", "Blue");
  ASSERT_TRUE(log_->lines.empty());
  RawSql(File(),
         "CREATE TRIGGER no_update BEFORE UPDATE ON prefs BEGIN SELECT RAISE(ABORT, 'no'); END;"
         "CREATE TRIGGER no_insert BEFORE INSERT ON prefs BEGIN SELECT RAISE(ABORT, 'no'); END;");
  const struct {
    const char* key;
    int value;
  } writes[] = {{"tounament_status", 2}, {"time", 4}, {"tounament_status", 3}};
  for (int i = 0; i < 3; ++i) {
    store->SetInt(writes[i].key, writes[i].value);
    EXPECT_EQ(SaveFailures(*log_), i + 1) << "one line per failure";
    EXPECT_TRUE(log_->lines.back().find(writes[i].key) != std::string::npos) << log_->lines.back();
  }
  store->SetString("Local", "Red");
  EXPECT_EQ(SaveFailures(*log_), 4);
  EXPECT_EQ(store->GetInt("tounament_status"), 3);
  EXPECT_EQ(store->GetInt("time"), 4);
  EXPECT_EQ(store->GetString("Local"), "Red");
  store.reset();

  auto reopened = OpenPreferencesFile(File(), log_);
  EXPECT_EQ(reopened->GetInt("tounament_status"), 1);
  EXPECT_EQ(reopened->GetString("Local"), "Blue");
  EXPECT_FALSE(reopened->HasKey("time"));
  EXPECT_FALSE(fs::exists(WithSuffix(File(), ".corrupt-1")));
}

// In a mount namespace of its own, a child fills a small tmpfs: the saves
// that no longer fit fail one log line each, every value stays in memory, and
// once space is freed the file holds exactly the saves that succeeded.
void FullFilesystemChild(const fs::path& mountPoint) {
  if (::geteuid() != 0) Check(::unshare(CLONE_NEWUSER) == 0, "user namespace");
  Check(::unshare(CLONE_NEWNS) == 0, "mount namespace");
  Check(::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0, "private mounts");
  Check(::mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, "size=256k") == 0, "mounting a small tmpfs");
  const fs::path path = mountPoint / "prefs.sqlite3";
  const fs::path filler = mountPoint / "filler";
  auto log = std::make_shared<CapturingLog>();
  std::vector<std::string> saved, failed;
  {
    auto store = OpenPreferencesFile(path, log);
    store->SetInt("committed", 7);
    Check(log->lines.empty(), "first save clean");
    {
      std::ofstream out(filler, std::ios::binary);
      out << std::string(150 * 1024, 'f');
    }
    for (int i = 0; i < 60; ++i) {
      const std::string key = Numbered("big", i);
      const int before = SaveFailures(*log);
      store->SetString(key, std::string(4000, static_cast<char>('a' + i % 26)));
      const int added = SaveFailures(*log) - before;
      Check(added == 0 || added == 1, "at most one line per save");
      (added ? failed : saved).push_back(key);
      Check(store->GetString(key).size() == 4000, "value kept in memory");
    }
    Check(!failed.empty(), "the filesystem filled up");
    Check(store->GetInt("committed") == 7, "earlier value still read");
  }
  fs::remove(filler);
  auto log2 = std::make_shared<CapturingLog>();
  auto reopened = OpenPreferencesFile(path, log2);
  Check(log2->lines.empty(), "file still sound");
  Check(reopened->GetInt("committed") == 7, "committed value intact");
  for (const std::string& k : saved) Check(reopened->GetString(k).size() == 4000, "successful save kept");
  for (const std::string& k : failed) Check(!reopened->HasKey(k), "failed save absent");
  std::_Exit(0);
}

TEST_F(PreferencesFileTest, AFullFilesystemMidRunLosesNothingCommitted) {
  fs::create_directories(folder_.path() / "small");
  EXPECT_EXIT(FullFilesystemChild(folder_.path() / "small"), testing::ExitedWithCode(0), "");
}

// A path that exists and is not a regular file is never opened, written or
// renamed: the store runs on memory and says so.
TEST_F(PreferencesFileTest, PathsThatAreNotFilesRunOnMemoryAndAreLeftAlone) {
  const fs::path fifo = folder_.path() / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const fs::path folder = folder_.path() / "folder";
  fs::create_directories(folder);
  struct Case {
    fs::path path;
    const char* says;
  };
  const Case cases[] = {{fifo, "FIFO"}, {"/dev/null", "character device"}, {folder, "folder"}};
  for (const Case& c : cases) {
    // A child with an alarm: opening must not hang on a FIFO.
    EXPECT_EXIT(
        {
          ::alarm(10);
          auto log = std::make_shared<CapturingLog>();
          auto store = OpenPreferencesFile(c.path, log);
          Check(log->Contains(c.says) && log->Contains("memory"), "says why and runs on memory");
          store->SetInt("time", 3);
          Check(store->GetInt("time") == 3, "memory store works");
          std::_Exit(0);
        },
        testing::ExitedWithCode(0), "")
        << c.path;
    for (const char* suffix : {"-journal", "-wal", "-shm", ".corrupt-1"})
      EXPECT_FALSE(fs::exists(WithSuffix(c.path, suffix))) << c.path << suffix;
  }
  struct stat st {};
  ASSERT_EQ(::stat(fifo.c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  ASSERT_EQ(::stat("/dev/null", &st), 0);
  EXPECT_TRUE(S_ISCHR(st.st_mode));
}

// Names that look like SQLite URIs are plain file names.
TEST_F(PreferencesFileTest, FileNamesAreNeverParsedAsUris) {
  const fs::path old = fs::current_path();
  fs::current_path(folder_.path());
  const fs::path relative = "file:" + (folder_.path() / "x?mode=memory").string();
  const fs::path absolute = folder_.path() / "file:y?mode=memory&cache=shared";
  for (const fs::path& p : {relative, absolute}) {
    OpenPreferencesFile(p, log_)->SetInt("time", 5);
    EXPECT_EQ(OpenPreferencesFile(p, log_)->GetInt("time"), 5) << p;
    EXPECT_TRUE(fs::is_regular_file(p)) << p;
  }
  EXPECT_TRUE(fs::is_regular_file(folder_.path() / relative));
  fs::current_path(old);
  EXPECT_TRUE(log_->lines.empty()) << log_->lines.front();
}

// The child process cannot grow files (as on a full disk): writes fail, are
// reported, and the values stay readable for the rest of the run.
void FailingWritesChild(const fs::path& path) {
  auto check = [](bool ok, const char* what) {
    if (!ok) {
      std::fprintf(stderr, "check failed: %s\n", what);
      std::_Exit(1);
    }
  };
  ::signal(SIGXFSZ, SIG_IGN);
  auto log = std::make_shared<CapturingLog>();
  {
    auto store = OpenPreferencesFile(path, log);
    store->SetInt("before", 1);
    check(log->lines.empty(), "first write is clean");

    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    rlimit tiny = saved;
    tiny.rlim_cur = 1;
    ::setrlimit(RLIMIT_FSIZE, &tiny);
    store->SetString("Name", std::string(20000, 'n'));
    store->SetInt("before", 2);
    ::setrlimit(RLIMIT_FSIZE, &saved);

    check(log->Contains("could not save \"Name\""), "failed write is logged");
    check(store->GetString("Name") == std::string(20000, 'n'), "text kept in memory");
    check(store->GetInt("before") == 2, "int kept in memory");

    // Once the disk has room again, writes go through.
    store->SetInt("after", 3);

    // A write the file refuses (a trigger another program installed) fails
    // alone too; neither failure leaves a transaction open, so a batch after
    // them still starts and commits.
    RawSql(path, "CREATE TRIGGER keep_before BEFORE UPDATE ON prefs WHEN NEW.key = 'before' "
                 "BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    store->SetInt("before", 5);
    check(log->Contains("refused"), "refused write is logged");
    {
      PreferencesBatch batch(*store);
      store->SetInt("batched", 4);
      check(batch.Commit(), "a batch after the failed writes commits");
    }
  }
  auto log2 = std::make_shared<CapturingLog>();
  auto reopened = OpenPreferencesFile(path, log2);
  check(log2->lines.empty(), "file still sound");
  check(reopened->GetInt("after") == 3, "later write saved");
  check(reopened->GetInt("batched") == 4, "later batch saved");
  check(reopened->GetInt("before") == 1 || reopened->GetInt("before") == 2, "earlier value kept");
  std::_Exit(0);
}

TEST_F(PreferencesFileTest, FailedWritesAreReportedAndKeptInMemory) {
  const fs::path path = File();
  EXPECT_EXIT(FailingWritesChild(path), testing::ExitedWithCode(0), "");
}

// A batch whose writes or commit fail leaves the file as it was, says so in
// one line and puts memory back to what the file holds; the store then goes on.
// A write fails through a trigger another program could install; the commit
// fails in a child that cannot grow files (the batch's pages reach the WAL
// only at commit).
void FailedBatchChild(const fs::path& path, bool failCommit) {
  ::signal(SIGXFSZ, SIG_IGN);
  auto log = std::make_shared<CapturingLog>();
  {
    auto store = OpenPreferencesFile(path, log);
    store->SetInt("TotalCash", 100);
    store->SetInt("Total_Keys", 3);
    Check(log->lines.empty(), "first writes clean");
    if (!failCommit)
      RawSql(path, "CREATE TRIGGER no_keys BEFORE UPDATE ON prefs WHEN NEW.key = 'Total_Keys' "
                   "BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    bool kept = true;
    {
      PreferencesBatch batch(*store);
      store->SetInt("TotalCash", 1100);
      store->SetInt("Total_Keys", 0);
      store->SetString("Name", std::string(20000, 'n'));
      Check(store->GetInt("TotalCash") == 1100, "batch write reads back");
      if (failCommit) {
        rlimit tiny = saved;
        tiny.rlim_cur = 1;
        ::setrlimit(RLIMIT_FSIZE, &tiny);
      }
      kept = batch.Commit();
    }
    ::setrlimit(RLIMIT_FSIZE, &saved);
    Check(!kept, "the failed batch reports it");
    Check(log->lines.size() == 1 && log->Contains("could not save 3 changes together") &&
              log->Contains(failCommit ? "committing" : "refused"),
          "one line says so, and why");
    Check(store->GetInt("TotalCash") == 100 && store->GetInt("Total_Keys") == 3 && !store->HasKey("Name"),
          "memory is back to what the file holds");
    store->SetInt("after", 1);
  }
  auto log2 = std::make_shared<CapturingLog>();
  auto reopened = OpenPreferencesFile(path, log2);
  Check(log2->lines.empty(), "file still sound");
  Check(reopened->GetInt("TotalCash") == 100 && reopened->GetInt("Total_Keys") == 3 && !reopened->HasKey("Name"),
        "nothing of the batch in the file");
  Check(reopened->GetInt("after") == 1, "later write saved");
  std::_Exit(0);
}

TEST_F(PreferencesFileTest, AFailedBatchLeavesFileAndMemoryAsTheyWere) {
  for (bool failCommit : {false, true}) {
    TempFolder dir;
    EXPECT_EXIT(FailedBatchChild(dir.path() / "prefs.sqlite3", failCommit), testing::ExitedWithCode(0), "")
        << (failCommit ? "commit fails" : "a write fails");
  }
}

// A child writes the same ten keys in batches, all holding the batch's number,
// and reports each committed batch; it is killed mid-burst. The file must
// hold one whole batch, no older than the last one reported.
TEST_F(PreferencesFileTest, KilledProcessKeepsWholeBatchesOnly) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  const fs::path path = File();
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(fds[0]);
    auto store = OpenPreferencesFile(path, std::make_shared<SilentLog>());
    for (int g = 1; g < 1000000; ++g) {
      {
        PreferencesBatch batch(*store);
        for (int k = 0; k < 10; ++k) store->SetInt(Numbered("k", k), g);
        if (!batch.Commit()) std::_Exit(3);
      }
      if (::write(fds[1], &g, sizeof g) != static_cast<ssize_t>(sizeof g)) std::_Exit(2);
    }
    std::_Exit(0);
  }
  ::close(fds[1]);
  int last = 0, g = 0;
  while (last < 150 && ::read(fds[0], &g, sizeof g) == static_cast<ssize_t>(sizeof g)) last = g;
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  ::close(fds[0]);
  ASSERT_EQ(last, 150);
  EXPECT_TRUE(WIFSIGNALED(status));

  auto store = OpenPreferencesFile(path, log_);
  EXPECT_TRUE(log_->lines.empty());
  const int held = store->GetInt("k0");
  EXPECT_GE(held, last);
  for (int k = 1; k < 10; ++k) EXPECT_EQ(store->GetInt(Numbered("k", k)), held) << k;
}

// Four programs open a new file at the same moment: each gets a store that
// saves (none loses the race to create the table), and every write lands.
TEST_F(PreferencesFileTest, ProgramsStartingTogetherOnANewFileAllSave) {
  constexpr int kPrograms = 4;
  for (int round = 0; round < 8; ++round) {
    TempFolder dir;
    const fs::path path = dir.path() / "prefs.sqlite3";
    int go[2];
    ASSERT_EQ(::pipe(go), 0);
    std::vector<pid_t> children;
    for (int i = 0; i < kPrograms; ++i) {
      const pid_t pid = ::fork();
      ASSERT_GE(pid, 0);
      if (pid == 0) {
        ::close(go[1]);
        char c = 0;
        if (::read(go[0], &c, 1) != 0) std::_Exit(4);  // released when the pipe closes
        auto log = std::make_shared<CapturingLog>();
        auto store = OpenPreferencesFile(path, log);
        store->SetInt(Numbered("program", i), i + 1);
        for (const std::string& l : log->lines) std::fprintf(stderr, "%s\n", l.c_str());
        std::_Exit(log->lines.empty() ? 0 : 1);
      }
      children.push_back(pid);
    }
    ::close(go[0]);
    ::close(go[1]);
    for (pid_t pid : children) {
      int status = 0;
      ::waitpid(pid, &status, 0);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "round " << round << ": a program logged";
    }
    auto store = OpenPreferencesFile(path, log_);
    for (int i = 0; i < kPrograms; ++i) EXPECT_EQ(store->GetInt(Numbered("program", i)), i + 1) << round;
    if (HasFailure()) break;
  }
}

// The copy of a file with bad rows is never written through a link planted at
// the name it is about to take (the folder may be writable by others): a
// thread keeps removing and planting a link to an outside file at the first
// name, so the name is often free when looked at and a link when written.
TEST_F(PreferencesFileTest, TheBadRowCopyNeverFollowsAPlantedLink) {
  const fs::path outside = folder_.path() / "outside";
  for (int attempt = 0; attempt < 30; ++attempt) {
    TempFolder dir;
    const fs::path path = dir.path() / "prefs.sqlite3";
    { OpenPreferencesFile(path, log_)->SetInt("time", 2); }
    RawSql(path, "INSERT INTO prefs(key, kind, ivalue, tvalue) VALUES ('mode', 0, NULL, 'x')");
    std::atomic<bool> stop{false};
    std::thread planter([&] {
      const fs::path link = WithSuffix(path, ".corrupt-1");
      while (!stop) {
        ::unlink(link.c_str());
        for (int spin = 0; spin < 3000; ++spin) asm volatile("" ::: "memory");
        ::symlink(outside.c_str(), link.c_str());
        for (int spin = 0; spin < 3000; ++spin) asm volatile("" ::: "memory");
      }
    });
    auto log = std::make_shared<CapturingLog>();
    auto store = OpenPreferencesFile(path, log);
    stop = true;
    planter.join();
    EXPECT_EQ(store->GetInt("time"), 2);
    ASSERT_FALSE(fs::exists(outside)) << "attempt " << attempt << " wrote the store through a link";
  }
}

// The file, or its whole folder, deleted or moved while the game runs: the
// next save says so in one line and writes every setting back to a new file
// where it was, which later saves keep filling.
TEST_F(PreferencesFileTest, AFileMovedOrDeletedMidRunIsWrittenBackWhereItWas) {
  struct Case {
    const char* name;
    std::function<void(const fs::path& folder, const fs::path& file)> fault;
  };
  const Case cases[] = {
      {"file deleted", [](const fs::path&, const fs::path& file) { fs::remove(file); }},
      {"folder deleted", [](const fs::path& folder, const fs::path&) { fs::remove_all(folder); }},
      {"file moved",
       [](const fs::path& folder, const fs::path& file) { fs::rename(file, folder.parent_path() / "moved.sqlite3"); }},
  };
  for (const Case& c : cases) {
    TempFolder dir;
    const fs::path folder = dir.path() / "saves";
    const fs::path path = folder / "prefs.sqlite3";
    auto log = std::make_shared<CapturingLog>();
    {
      auto store = OpenPreferencesFile(path, log);
      store->SetInt("tounament_status", 2);
      store->SetString("Name", "Ann");
      c.fault(folder, path);
      store->SetInt("time", 4);
      {
        PreferencesBatch batch(*store);
        store->SetInt("TotalCash", 150);
        store->SetInt("Total_Keys", 1);
        EXPECT_TRUE(batch.Commit()) << c.name;
      }
      EXPECT_EQ(log->lines.size(), 1u) << c.name;
      EXPECT_TRUE(log->Contains("moved or deleted") && log->Contains("wrote the settings back")) << c.name;
    }
    auto log2 = std::make_shared<CapturingLog>();
    auto reopened = OpenPreferencesFile(path, log2);
    EXPECT_TRUE(log2->lines.empty()) << c.name << ": " << log2->lines.front();
    EXPECT_EQ(reopened->GetInt("tounament_status"), 2) << c.name;
    EXPECT_EQ(reopened->GetString("Name"), "Ann") << c.name;
    EXPECT_EQ(reopened->GetInt("time"), 4) << c.name;
    EXPECT_EQ(reopened->GetInt("TotalCash"), 150) << c.name;
    EXPECT_EQ(reopened->GetInt("Total_Keys"), 1) << c.name;
  }
}

// A child writes keys 0, 1, 2, ... one commit each and reports every committed
// index through a pipe; it is killed mid-burst. Every reported key must survive.
TEST_F(PreferencesFileTest, KilledProcessLosesNoCommittedWrite) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  const fs::path path = File();
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(fds[0]);
    auto log = std::make_shared<SilentLog>();
    auto store = OpenPreferencesFile(path, log);
    for (int i = 0; i < 1000000; ++i) {
      store->SetInt(Numbered("k", i), i);
      if (::write(fds[1], &i, sizeof i) != static_cast<ssize_t>(sizeof i)) std::_Exit(2);
    }
    std::_Exit(0);
  }
  ::close(fds[1]);
  std::vector<int> received;
  int index = 0;
  while (received.size() < 300 && ::read(fds[0], &index, sizeof index) == static_cast<ssize_t>(sizeof index))
    received.push_back(index);
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  ::close(fds[0]);
  ASSERT_EQ(received.size(), 300u);
  EXPECT_TRUE(WIFSIGNALED(status));

  auto store = OpenPreferencesFile(path, log_);
  EXPECT_TRUE(log_->lines.empty());
  for (int i : received) {
    ASSERT_TRUE(store->HasKey(Numbered("k", i))) << i;
    EXPECT_EQ(store->GetInt(Numbered("k", i)), i);
  }
}

// ---- Where the file lives.

class ScopedEnv {
 public:
  explicit ScopedEnv(const char* name) : name_(name) {
    if (const char* v = std::getenv(name)) old_ = v;
  }
  ~ScopedEnv() {
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
  }
  void Set(const char* value) {
    if (value)
      ::setenv(name_, value, 1);
    else
      ::unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(DefaultPreferencesPathTest, FollowsTheEnvironment) {
  struct Case {
    const char* prefs;
    const char* xdg;
    const char* home;
    const char* want;
  };
  const Case cases[] = {
      {"/tmp/my.sqlite3", "/xdg", "/home/u", "/tmp/my.sqlite3"},
      {nullptr, "/xdg", "/home/u", "/xdg/kickabout/prefs.sqlite3"},
      {"", "/xdg", "/home/u", "/xdg/kickabout/prefs.sqlite3"},
      {nullptr, nullptr, "/home/u", "/home/u/.local/share/kickabout/prefs.sqlite3"},
      {nullptr, "", "/home/u", "/home/u/.local/share/kickabout/prefs.sqlite3"},
      {nullptr, "relative/xdg", "/home/u", "/home/u/.local/share/kickabout/prefs.sqlite3"},
      {nullptr, nullptr, nullptr, "kickabout-prefs.sqlite3"},
  };
  ScopedEnv prefs("KICKABOUT_PREFS"), xdg("XDG_DATA_HOME"), home("HOME");
  for (const Case& c : cases) {
    prefs.Set(c.prefs);
    xdg.Set(c.xdg);
    home.Set(c.home);
    EXPECT_EQ(DefaultPreferencesPath(), fs::path(c.want))
        << (c.prefs ? c.prefs : "-") << " " << (c.xdg ? c.xdg : "-") << " " << (c.home ? c.home : "-");
  }
}

}  // namespace
}  // namespace kb
