/*
 * Exercises a SQLite-backed key-value store through its public calls and through the files and log
 * records it leaves behind, then checks how the save folder is chosen from the environment. Most
 * store tests follow one path: open, set values, flush, let the store go out of scope, alter or
 * inspect the file from outside, then open again and compare values, log and folder contents. The
 * fixture supplies the temporary folder, the log capture and the file path these steps share. The
 * outside work goes through raw bytes or a separate SQLite connection, mostly while no store is
 * open. Crash tests do their writing in a forked child that dies by SIGKILL, and the parent judges
 * what the file still holds.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/log_sinks.h"
#include "engine/platform/save_dir.h"
#include "engine/platform/sqlite_key_value_store.h"
#include "engine/testing/temp_dir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Reads without skipping whitespace or stopping at zero bytes, so results can be compared byte for
// byte. A file that cannot be opened gives an empty string, not a failure.
std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the whole content. The temporary stream is flushed and closed at the end of the
// statement, so the bytes are in the file before the caller opens it. An empty string still
// creates the file.
void WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Runs SQL on a database file with a connection of the test's own.
void RunSql(const fs::path& file, const char* sql) {
  // An ASSERT in this helper leaves only the helper; the calling test runs on with the failure
  // recorded.
  sqlite3* db = nullptr;
  // Creates the file when it is missing, which the ForeignDatabase case relies on after removing
  // the store.
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* message = nullptr;
  const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
  // The text belongs to SQLite and stays null on success, so it is copied before sqlite3_free
  // releases it.
  const std::string error = message != nullptr ? message : "";
  sqlite3_free(message);
  sqlite3_close(db);
  // Checked last, so the connection is closed even when the SQL failed; a connection left open
  // could hold a lock against the next Open.
  ASSERT_EQ(rc, SQLITE_OK) << error;
}

// Members are built in the order log, dir, file: the path is derived from the folder, and the
// capture exists before a test can open a store. Tests may reassign `file`, and Open and
// AsideFiles follow it.
class SqliteStoreTest : public ::testing::Test {
protected:
  SqliteStoreTest() : file(dir / "progress.sqlite") {}

  // Uses EXPECT because ASSERT cannot be used in a function that returns a value. On failure the
  // caller gets null, so a test that wants to stop there asserts on the result itself.
  std::unique_ptr<SqliteKeyValueStore> Open() {
    auto store = SqliteKeyValueStore::Open(file);
    EXPECT_NE(store, nullptr);
    return store;
  }

  // Files in the folder whose name starts with the store's name and ".damaged-".
  std::vector<fs::path> AsideFiles() const {
    std::vector<fs::path> found;
    // Looks in the temporary folder itself, not in subfolders. rfind with position 0 can match
    // only at the start, which makes it a prefix test.
    for (const auto& entry : fs::directory_iterator(dir))
      if (entry.path().filename().string().rfind(file.filename().string() + ".damaged-", 0) == 0)
        found.push_back(entry.path());
    // Directory iteration has no defined order; sorting makes the result repeatable.
    std::sort(found.begin(), found.end());
    return found;
  }

  void ExpectNoWarningsOrErrors() {
    // Filters by no level: whatever record is captured fails the test, with its level and text in
    // the output.
    for (const LogRecord& r : log.records()) ADD_FAILURE() << LogLevelName(r.level) << ": " << r.message;
  }

  LogCapture log;
  testing::TempDir dir{"sqlite"};
  fs::path file;
};

// The inner scope destroys the first store, so the second one can know the values only from the
// file.
TEST_F(SqliteStoreTest, FlushedValuesSurviveReopening) {
  // Pasted unescaped into a statement, this key would end the string literal and drop the table.
  // Reading it back shows that it travels as data.
  const std::string hostileKey = "x'); DROP TABLE entries; --";
  {
    auto store = Open();
    ASSERT_NE(store, nullptr);
    store->SetInt("Stars", 14);
    // The lowest 32-bit integer, the edge of what an integer entry may hold.
    store->SetInt("LevelBestScore_0", INT_MIN);
    store->SetString("OwnedSkins", "Default,Light");
    store->SetString(hostileKey, "it's \"quoted\"");
    // The length 4 is given because the bytes are 'a', zero, 'b' and 0xff; built from the literal
    // alone, the string would end after 'a'.
    store->SetString("Binary", std::string("a\0b\xff", 4));
    EXPECT_TRUE(store->Flush());
    EXPECT_FALSE(store->hasPendingChanges());
  }
  auto store = Open();
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->GetInt("Stars"), 14);
  EXPECT_EQ(store->GetInt("LevelBestScore_0"), INT_MIN);
  EXPECT_EQ(store->GetString("OwnedSkins"), "Default,Light");
  EXPECT_EQ(store->GetString(hostileKey), "it's \"quoted\"");
  EXPECT_EQ(store->GetString("Binary"), std::string("a\0b\xff", 4));
  // "Stars" was stored as an integer, so reading it as a string must give the fallback and not
  // "14".
  EXPECT_EQ(store->GetString("Stars", "text?"), "text?") << "kinds survive the file";
  ExpectNoWarningsOrErrors();
}

TEST_F(SqliteStoreTest, OnlyFlushedChangesReachTheFile) {
  {
    auto store = Open();
    store->SetInt("Stars", 1);
    store->SetString("CurrentSkin", "Default");
    ASSERT_TRUE(store->Flush());
    // From here on nothing is flushed: one overwrite, one new key and one deletion. The scope then
    // ends, and the reopened store must show none of the three, so destroying a store does not
    // save.
    store->SetInt("Stars", 2);
    store->SetInt("LevelBestScore_0", 50);
    store->DeleteKey("CurrentSkin");
    EXPECT_TRUE(store->hasPendingChanges());
  }
  {
    auto store = Open();
    EXPECT_EQ(store->GetInt("Stars"), 1);
    EXPECT_FALSE(store->HasKey("LevelBestScore_0"));
    EXPECT_EQ(store->GetString("CurrentSkin"), "Default");
    EXPECT_FALSE(store->hasPendingChanges());
  }
  ExpectNoWarningsOrErrors();
}

TEST_F(SqliteStoreTest, DeletionsAreWrittenByTheFlush) {
  {
    auto store = Open();
    store->SetInt("Stars", 5);
    store->SetString("CurrentSkin", "Light");
    store->SetString("OwnedSkins", "Default,Light");
    ASSERT_TRUE(store->Flush());
    store->DeleteKey("CurrentSkin");
    // Changed, then deleted, within one flush.
    store->SetInt("Temporary", 1);
    // The key was never in the file, so the flush has a deletion with no row to delete and must
    // still succeed.
    store->DeleteKey("Temporary");
    ASSERT_TRUE(store->Flush());
  }
  {
    auto store = Open();
    EXPECT_FALSE(store->HasKey("CurrentSkin"));
    EXPECT_FALSE(store->HasKey("Temporary"));
    EXPECT_EQ(store->GetInt("Stars"), 5);
    // Clearing and setting fall into one flush, where order matters: "Stars" set after the clear
    // must survive as 9, while "OwnedSkins", not mentioned again, must go.
    store->DeleteAll();
    store->SetInt("Stars", 9);
    ASSERT_TRUE(store->Flush());
  }
  {
    auto store = Open();
    EXPECT_FALSE(store->HasKey("OwnedSkins"));
    EXPECT_EQ(store->GetInt("Stars"), 9);
    // A clear with nothing set after it must reach the file too, leaving a store with no "Stars"
    // on the next opening.
    store->DeleteAll();
    ASSERT_TRUE(store->Flush());
  }
  auto store = Open();
  EXPECT_FALSE(store->HasKey("Stars"));
  ExpectNoWarningsOrErrors();
}

TEST_F(SqliteStoreTest, KindChangesAreWrittenByTheFlush) {
  {
    auto store = Open();
    store->SetInt("Value", 3);
    ASSERT_TRUE(store->Flush());
    // The entry changes from integer to text after it has been written. The flush must drop the
    // old integer as well, since a row holding both kinds is read as absent.
    store->SetString("Value", "three");
    ASSERT_TRUE(store->Flush());
  }
  auto store = Open();
  EXPECT_EQ(store->GetInt("Value", -1), -1);
  EXPECT_EQ(store->GetString("Value"), "three");
}

TEST_F(SqliteStoreTest, CreatesMissingFolders) {
  // Neither "deep" nor "er" exists yet, so opening has to create two levels.
  file = dir / "deep" / "er" / "progress.sqlite";
  {
    auto store = Open();
    ASSERT_NE(store, nullptr);
    store->SetInt("Stars", 1);
    ASSERT_TRUE(store->Flush());
  }
  EXPECT_TRUE(fs::is_regular_file(file));
  EXPECT_EQ(Open()->GetInt("Stars"), 1);
}

TEST_F(SqliteStoreTest, GarbageFileIsSetAsideWithAWarning) {
  const std::string garbage = "this is not a database, just bytes \x01\x02\xff and more bytes to fill a page";
  // The bytes do not begin with SQLite's file header, hence the reason "file is not a database" in
  // the expected message.
  WriteBytes(file, garbage);

  auto store = Open();
  ASSERT_NE(store, nullptr);
  const std::vector<fs::path> aside = AsideFiles();
  ASSERT_EQ(aside.size(), 1u);
  // The old file is moved, not rewritten: its bytes must be found unchanged under the new name.
  EXPECT_EQ(ReadBytes(aside[0]), garbage);
  EXPECT_EQ(log.records().size(), 1u);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Key-value store " + file.string() +
                                                  " could not be read (file is not a database); moved it to " +
                                                  aside[0].string() + " and started a fresh store"))
      << ::testing::PrintToString(log.messages());

  // The fresh store is empty and works.
  EXPECT_FALSE(store->HasKey("Stars"));
  store->SetInt("Stars", 4);
  ASSERT_TRUE(store->Flush());
  // Closes the store before the file is opened a second time. That opening must find a sound
  // store, so the count of files set aside stays at one.
  store.reset();
  EXPECT_EQ(Open()->GetInt("Stars"), 4);
  EXPECT_EQ(AsideFiles().size(), 1u);
}

TEST_F(SqliteStoreTest, SettingAsideNeverOverwritesAnotherFile) {
  // Take the names the next few seconds would give, so the store must find another.
  std::vector<fs::path> taken;
  const std::time_t now = std::time(nullptr);
  // Covers this second and the two after it. As long as both openings below happen within them,
  // the name built from the clock is already in use.
  for (std::time_t t = now; t < now + 3; ++t) {
    std::tm utc{};
    gmtime_r(&t, &utc);
    char stamp[32];
    // The pattern gives 16 characters plus the terminating zero, well inside the 32-byte buffer.
    // It has to match the store's own naming, or the files would block nothing.
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
    taken.push_back(file.string() + ".damaged-" + stamp);
    WriteBytes(taken.back(), "older aside file");
  }
  for (char fill : {'A', 'B'}) {
    // Two damaged files in quick succession, told apart by their fill letter, also compete with
    // each other for a free name.
    WriteBytes(file, std::string(600, fill));
    ASSERT_NE(Open(), nullptr);
  }

  std::vector<std::string> contents;
  for (const fs::path& path : AsideFiles()) contents.push_back(ReadBytes(path));
  // Compares contents instead of names, since the alternative names are the store's choice. Sorted
  // by bytes, 'A' and 'B' come before 'o', giving the two new files first and then the three older
  // ones.
  std::sort(contents.begin(), contents.end());
  EXPECT_EQ(contents, (std::vector<std::string>{std::string(600, 'A'), std::string(600, 'B'), "older aside file",
                                                "older aside file", "older aside file"}));
  // The contents alone would not show a swap, so each occupied path is checked to hold what was
  // put there.
  for (const fs::path& path : taken) EXPECT_EQ(ReadBytes(path), "older aside file");
  EXPECT_EQ(log.records().size(), 2u);
}

struct DamageCase {
  // Also becomes part of the test name, so it must be unique and made of letters, digits or
  // underscores.
  const char* name;
  // Turns a store file holding "Stars" = 6 into one that is not usable.
  std::function<void(const fs::path&)> damage;
};

// Named in test listings by its case, not its bytes.
void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

// Adds only the parameter interface, because the fixture already derives from ::testing::Test;
// TestWithParam would bring in a second Test base.
class SqliteStoreDamage : public SqliteStoreTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(SqliteStoreDamage, IsSetAsideAndAFreshStoreStarts) {
  {
    auto store = Open();
    store->SetInt("Stars", 6);
    // About 20,000 bytes of filler spread the data over several pages, so that damage beyond the
    // first page has something to hit.
    for (int i = 0; i < 200; ++i) store->SetString("Filler_" + std::to_string(i), std::string(100, 'x'));
    ASSERT_TRUE(store->Flush());
  }
  // Runs after the store has closed, when the flushed data is in the main file and no connection
  // is open on it.
  GetParam().damage(file);
  // Taken after the damage and before the opening, as the file set aside must equal the damaged
  // one, not the original.
  const std::string damagedBytes = ReadBytes(file);
  log.Clear();

  auto store = Open();
  ASSERT_NE(store, nullptr);
  EXPECT_FALSE(store->HasKey("Stars"));
  const std::vector<fs::path> aside = AsideFiles();
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(ReadBytes(aside[0]), damagedBytes);

  const std::vector<LogRecord> records = log.records();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].level, LogLevel::Warning);
  const std::string& message = records[0].message;
  const std::string head = "Key-value store " + file.string() + " could not be read (";
  const std::string tail = "); moved it to " + aside[0].string() + " and started a fresh store";
  // The reason between head and tail differs with the kind of damage, so only the two ends are
  // compared.
  EXPECT_EQ(message.rfind(head, 0), 0u) << message;
  // Guards the subtraction below: with a shorter message the unsigned difference would wrap and
  // substr would throw.
  ASSERT_GE(message.size(), tail.size());
  EXPECT_EQ(message.substr(message.size() - tail.size()), tail) << message;
}

// Two cases break the bytes of the file, and two leave a valid SQLite database without the store's
// table, which can be noticed only by looking at the schema. Truncating to half plus 100 bytes
// makes the cut fall inside a page instead of on a boundary.
INSTANTIATE_TEST_SUITE_P(
    Kinds, SqliteStoreDamage,
    ::testing::Values(
        DamageCase{"Truncated", [](const fs::path& f) { fs::resize_file(f, fs::file_size(f) / 2 + 100); }},
        DamageCase{"PagesOverwritten",
                   [](const fs::path& f) {
                     std::string bytes = ReadBytes(f);
                     // Starting at byte 4096 spares the first page, so the header still names a
                     // SQLite database and the fault lies deeper. Every seventh byte gets the low
                     // 8 bits of i * 31: 0 at index 4096, 217 at index 4103.
                     for (std::size_t i = 4096; i < bytes.size(); i += 7) bytes[i] = static_cast<char>(i * 31);
                     WriteBytes(f, bytes);
                   }},
        DamageCase{"MissingTable", [](const fs::path& f) { RunSql(f, "DROP TABLE entries; CREATE TABLE other (x)"); }},
        DamageCase{"ForeignDatabase",
                   [](const fs::path& f) {
                     // The store's file goes first; RunSql then creates an unrelated database
                     // under the same path.
                     fs::remove(f);
                     RunSql(f, "CREATE TABLE scores (name TEXT, points INTEGER)");
                   }}),
    [](const ::testing::TestParamInfo<DamageCase>& tested) { return std::string(tested.param.name); });

TEST_F(SqliteStoreTest, AnEmptyFileBecomesAStoreWithAWarning) {
  // A save that lost every byte is news to the player, not a first run.
  WriteBytes(file, "");
  auto store = Open();
  ASSERT_NE(store, nullptr);
  ASSERT_EQ(log.records().size(), 1u);
  EXPECT_EQ(log.records()[0].level, LogLevel::Warning);
  EXPECT_EQ(log.records()[0].message,
            "Key-value store " + file.string() + " is an empty file (no bytes); a fresh store is made in it");
  store->SetInt("Stars", 2);
  ASSERT_TRUE(store->Flush());
  // There are no bytes worth keeping, so the file is used in place instead of being moved away.
  EXPECT_TRUE(AsideFiles().empty());
  store.reset();
  log.Clear();
  // Once something has been saved, the same path opens without a word.
  EXPECT_EQ(Open()->GetInt("Stars"), 2);
  ExpectNoWarningsOrErrors();
}

TEST_F(SqliteStoreTest, LockedFileIsNotMistakenForDamage) {
  {
    auto store = Open();
    store->SetInt("Stars", 3);
    ASSERT_TRUE(store->Flush());
  }
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
  // Takes the write lock and keeps it until the ROLLBACK below, standing in for another process
  // that is busy with the file.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

  // Waits a little for the other writer, not the game's full two seconds.
  EXPECT_EQ(SqliteKeyValueStore::Open(file, 50), nullptr);
  // A busy file is healthy. Moving it away would part the other writer from its data, so opening
  // must fail without touching it.
  EXPECT_TRUE(AsideFiles().empty());
  ASSERT_EQ(log.records().size(), 1u);
  EXPECT_EQ(log.records()[0].level, LogLevel::Error);
  EXPECT_EQ(log.records()[0].message.rfind("Key-value store " + file.string() + " cannot be opened: ", 0), 0u);

  // The lock has to be gone before the last opening, which must find the value untouched.
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  log.Clear();
  EXPECT_EQ(Open()->GetInt("Stars"), 3);
  ExpectNoWarningsOrErrors();
}

TEST_F(SqliteStoreTest, FailedFlushLogsAnErrorAndKeepsTheChanges) {
  auto store = Open();
  store->SetInt("Stars", 1);
  // This flush succeeds and leaves a write-ahead log beside the file, whose size is taken as the
  // limit below.
  ASSERT_TRUE(store->Flush());

  // A disk with no room left: no file may grow past its size now.
  const auto ignoreSignal = ::signal(SIGXFSZ, SIG_IGN);
  // SIGXFSZ would by default end the process when a write passes the limit; ignored, the write
  // fails with an error that the store can report.
  rlimit limit{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
  // The limit equals the present size of the log, so a commit that must append to it fails. Only
  // the soft limit is lowered; keeping the hard one allows it to be raised again.
  const rlimit full{static_cast<rlim_t>(fs::file_size(fs::path(file.string() + "-wal"))), limit.rlim_max};
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &full), 0);
  store->SetInt("Stars", 2);
  store->SetString("CurrentSkin", "Light");
  EXPECT_FALSE(store->Flush());
  EXPECT_TRUE(store->hasPendingChanges());
  EXPECT_EQ(store->failedFlushCount(), 1);
  // Reads are served from the changes in memory, so the unsaved 2 is seen and not the saved 1.
  EXPECT_EQ(store->GetInt("Stars"), 2);
  ASSERT_EQ(log.records().size(), 1u);
  const LogRecord failure = log.records()[0];
  EXPECT_EQ(failure.level, LogLevel::Error);
  const std::string head = "Key-value store " + file.string() + " could not be saved: ";
  const std::string tail = "; the changes are kept for the next flush";
  EXPECT_EQ(failure.message.rfind(head, 0), 0u) << failure.message;
  // Strictly greater, so at least one character of reason stands between the fixed ends.
  EXPECT_GT(failure.message.size(), head.size() + tail.size()) << "the reason is named";
  EXPECT_EQ(failure.message.substr(failure.message.size() - tail.size()), tail) << failure.message;

  // The limit holds for the whole process and has to be lifted before the retry. Nothing is set
  // again: the second flush must write the changes the first one kept.
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
  ::signal(SIGXFSZ, ignoreSignal);
  EXPECT_TRUE(store->Flush());
  EXPECT_FALSE(store->hasPendingChanges());
  EXPECT_EQ(store->failedFlushCount(), 1) << "a failure stays counted after a later flush caught up";
  store.reset();
  auto reopened = Open();
  EXPECT_EQ(reopened->GetInt("Stars"), 2);
  EXPECT_EQ(reopened->GetString("CurrentSkin"), "Light");
  EXPECT_TRUE(AsideFiles().empty());
}

// Runs `child` in a forked process that ends by SIGKILL; false when it did not.
bool RunKilledChild(const std::function<void()>& child) {
  // The child works on a copy of the parent's memory, so a test assertion failing there would not
  // reach the parent. Children report trouble by their exit status instead.
  const pid_t pid = fork();
  if (pid == 0) {
    child();
    // SIGKILL cannot be caught, so no exit handlers and no static destructors run in the child.
    raise(SIGKILL);
    // Reached only if the signal could not be raised. _exit skips the test framework's shutdown,
    // which belongs to the parent.
    _exit(3);
  }
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return false;
  // A child that left early through _exit(1) or _exit(2) was not signalled, so the caller gets
  // false and its ASSERT fails.
  return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

TEST_F(SqliteStoreTest, KilledProcessLosesOnlyUnflushedChanges) {
  // Copied into a local so that the lambda captures a value and not the fixture.
  const fs::path path = file;
  ASSERT_TRUE(RunKilledChild([path] {
    auto store = SqliteKeyValueStore::Open(path);
    if (!store) _exit(1);
    store->SetInt("Stars", 10);
    store->SetString("OwnedSkins", "Default");
    if (!store->Flush()) _exit(2);
    // An overwrite, a new key and a deletion, none of them flushed. The parent must find 10, the
    // old "OwnedSkins" and no "CurrentSkin".
    store->SetInt("Stars", 11);
    store->SetString("CurrentSkin", "Default");
    store->DeleteKey("OwnedSkins");
  }));

  auto store = Open();
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->GetInt("Stars"), 10);
  EXPECT_EQ(store->GetString("OwnedSkins"), "Default");
  EXPECT_FALSE(store->HasKey("CurrentSkin"));
  EXPECT_TRUE(AsideFiles().empty());
  ExpectNoWarningsOrErrors();
}

TEST_F(SqliteStoreTest, AFreshStoreKilledRightAfterOpeningIsAStoreOnTheNextRun) {
  // A first run that dies before its first save: what it made of the file
  // (its table, in the write-ahead log) is there for the next run.
  const fs::path path = file;
  ASSERT_TRUE(RunKilledChild([path] {
    if (!SqliteKeyValueStore::Open(path)) _exit(1);
  }));
  // Each answer is compared as text, because sqlite3_column_text converts integer results. The
  // version 1 is the format number that the newer-format test raises to 2.
  const struct {
    const char* query;
    const char* answer;
  } checks[] = {{"PRAGMA journal_mode", "wal"}, {"PRAGMA user_version", "1"}, {"SELECT count(*) FROM entries", "0"}};
  for (const auto& check : checks) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, check.query, -1, &statement, nullptr), SQLITE_OK) << check.query;
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW) << check.query;
    // The text belongs to the statement and is gone after sqlite3_finalize, so it is compared
    // first. The statement in turn must be finalized before sqlite3_close can succeed.
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)), check.answer) << check.query;
    sqlite3_finalize(statement);
    sqlite3_close(db);
  }
  auto store = Open();
  ASSERT_NE(store, nullptr);
  store->SetInt("Stars", 3);
  ASSERT_TRUE(store->Flush());
  store.reset();
  EXPECT_EQ(Open()->GetInt("Stars"), 3);
  EXPECT_TRUE(AsideFiles().empty());
  ExpectNoWarningsOrErrors();
}

TEST_F(SqliteStoreTest, KillDuringRepeatedFlushesKeepsEachFlushWhole) {
  // The pipe carries a single byte, by which the child says that its 20th flush is done.
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const fs::path path = file;
  const pid_t pid = fork();
  if (pid == 0) {
    close(ready[0]);
    auto store = SqliteKeyValueStore::Open(path);
    if (!store) _exit(1);
    // Has no end of its own; the child leaves by the kill or by _exit after a failure.
    for (int i = 1;; ++i) {
      // Two keys that every flush writes together.
      store->SetInt("Counter", i);
      store->SetString("Mirror", std::to_string(i));
      if (!store->Flush()) _exit(2);
      if (i == 20 && write(ready[1], "x", 1) != 1) _exit(4);
    }
  }
  // The parent gives up its write end, or the read below would wait forever if the child died
  // early instead of returning 0 at end of file.
  close(ready[1]);
  char signal = 0;
  const ssize_t got = read(ready[0], &signal, 1);
  close(ready[0]);
  // Let it flush on for a while, so the kill lands at an arbitrary point of a flush.
  if (got == 1) usleep(20000);
  // Sent whatever the read gave, and the child is reaped before `got` is asserted, so a failing
  // test leaves no process behind.
  kill(pid, SIGKILL);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_EQ(got, 1) << "the child stopped before its 20th flush";
  ASSERT_TRUE(WIFSIGNALED(status));

  auto store = Open();
  ASSERT_NE(store, nullptr);
  const int counter = store->GetInt("Counter");
  // The byte was sent after flush 20 had returned, so a lower counter would mean that a finished
  // flush was lost.
  EXPECT_GE(counter, 20);
  // Both keys were set before the same flush; a mismatch would mean that half of a flush reached
  // the file.
  EXPECT_EQ(store->GetString("Mirror"), std::to_string(counter));
  EXPECT_TRUE(AsideFiles().empty());
  ExpectNoWarningsOrErrors();
}

// Sets environment variables for one test and puts the old values back.
class EnvironmentOverride {
public:
  // A null value removes the variable, which differs from setting it to an empty string.
  void Set(const char* name, const char* value) {
    const char* old = std::getenv(name);
    // The old value is copied, since the pointer from getenv may go stale once the variable
    // changes.
    saved_.push_back({name, old != nullptr ? std::optional<std::string>(old) : std::nullopt});
    if (value != nullptr)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~EnvironmentOverride() {
    // Goes backwards so that the first value saved is restored last. For a variable changed from a
    // to b to c, it puts back b and then a.
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      if (it->second)
        setenv(it->first.c_str(), it->second->c_str(), 1);
      else
        unsetenv(it->first.c_str());
    }
  }

private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(SqliteStoreTest, OneOddValueIsReadAsAbsentAndTheRestOfTheStoreIsKept) {
  struct Case {
    const char* what;
    const char* sql;  // on a store holding "Stars" = 6 and "OwnedSkins" = "Default,Light"
    // Left empty for the entry whose key is not text; the loop below takes its own branch for it.
    std::string key;
    std::string why;
  };
  // 4294967296 is 2^32, which cut to 32 bits would pass for 0, and -2147483649 is one below the
  // lowest 32-bit integer. The key x'41' is the single byte that prints as "A".
  const std::vector<Case> cases = {
      {"real number", "UPDATE entries SET int_value = 2.5 WHERE key = 'Stars'", "Stars", "it holds a real number"},
      {"bytes", "UPDATE entries SET text_value = x'00ff' WHERE key = 'OwnedSkins'", "OwnedSkins", "it holds bytes"},
      {"nothing", "UPDATE entries SET int_value = NULL WHERE key = 'Stars'", "Stars", "it holds nothing"},
      {"both kinds", "UPDATE entries SET text_value = 'x' WHERE key = 'Stars'", "Stars",
       "it holds both an integer and a text"},
      {"past 32 bits", "UPDATE entries SET int_value = 4294967296 WHERE key = 'Stars'", "Stars",
       "the integer 4294967296 is not 32-bit"},
      {"below 32 bits", "UPDATE entries SET int_value = -2147483649 WHERE key = 'Stars'", "Stars",
       "the integer -2147483649 is not 32-bit"},
      {"a key of bytes", "INSERT INTO entries VALUES (x'41', 1, NULL)", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(file);
    {
      auto store = Open();
      store->SetInt("Stars", 6);
      store->SetString("OwnedSkins", "Default,Light");
      ASSERT_TRUE(store->Flush());
    }
    // Switches off CHECK constraints so that the odd row can be written. The setting belongs to a
    // connection, so it has to share one RunSql call with the statement.
    RunSql(file, (std::string("PRAGMA ignore_check_constraints = ON; ") + c.sql).c_str());
    log.Clear();
    auto store = Open();
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(AsideFiles().empty()) << "the store is not set aside";
    ASSERT_EQ(log.records().size(), 1u) << ::testing::PrintToString(log.messages());
    EXPECT_EQ(log.records()[0].level, LogLevel::Warning);
    if (c.key.empty()) {
      EXPECT_EQ(log.records()[0].message,
                "Key-value store " + file.string() + ": an entry whose key \"A\" is not a text is left out");
      // Both proper entries are read; only the added row is missing.
      EXPECT_EQ(store->size(), 2u);
      continue;
    }
    EXPECT_EQ(log.records()[0].message, "Key-value store " + file.string() + ": the value of \"" + c.key +
                                            "\" reads as absent (" + c.why +
                                            ", where an integer of 32 bits or a text belongs); the rest of the store "
                                            "is read");
    EXPECT_FALSE(store->HasKey(c.key));
    EXPECT_EQ(store->size(), 1u) << "the other key is kept";
    // The next save of the key replaces the odd value.
    if (c.key == "Stars")
      store->SetInt("Stars", 7);
    else
      store->SetString(c.key, "Default");
    // The row must be replaced whole. In the "both kinds" case a leftover text beside the new
    // integer would make the key absent again.
    ASSERT_TRUE(store->Flush());
    store.reset();
    log.Clear();
    EXPECT_TRUE(Open()->HasKey(c.key));
    ExpectNoWarningsOrErrors();
  }
}

TEST_F(SqliteStoreTest, AStoreOfANewerFormatIsRefusedAndLeftExactlyAsItIs) {
  {
    auto store = Open();
    store->SetInt("Stars", 6);
    ASSERT_TRUE(store->Flush());
  }
  RunSql(file, "PRAGMA user_version = 2");
  // Taken after the version was raised, so that any later difference comes from the refused
  // opening.
  const std::string bytes = ReadBytes(file);
  const auto changed = fs::last_write_time(file);
  log.Clear();
  SqliteKeyValueStore::OpenFailure failure{};
  // The timeout is spelled out only because the pointer for the failure reason comes after it.
  EXPECT_EQ(SqliteKeyValueStore::Open(file, SqliteKeyValueStore::kDefaultBusyTimeoutMs, &failure), nullptr);
  EXPECT_EQ(failure, SqliteKeyValueStore::OpenFailure::NewerFormat);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Key-value store " + file.string() +
                                                " cannot be opened: it is of format 2, newer than the 1 this build "
                                                "writes"))
      << ::testing::PrintToString(log.messages());
  EXPECT_EQ(ReadBytes(file), bytes);
  EXPECT_EQ(fs::last_write_time(file), changed);
  EXPECT_TRUE(AsideFiles().empty());
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
  // An opening that had started to write could have left "-wal" or "-shm" files, so the whole
  // folder listing is compared.
  EXPECT_EQ(names, std::vector<std::string>{"progress.sqlite"}) << "no log or index is left beside it";
}

TEST_F(SqliteStoreTest, AFlushAfterTheFileWasReplacedKeepsTheNewFileAsideAndWritesEverything) {
  auto store = Open();
  store->SetInt("Stars", 6);
  store->SetString("OwnedSkins", "Default");
  ASSERT_TRUE(store->Flush());
  // Another file put in its place while the store is open (a backup restored by hand).
  fs::remove(file);
  WriteBytes(file, "someone else's file");
  store->SetInt("Stars", 7);
  ASSERT_TRUE(store->Flush());
  const std::vector<fs::path> replaced = [&] {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir))
      if (entry.path().filename().string().rfind("progress.sqlite.replaced-", 0) == 0) found.push_back(entry.path());
    return found;
  }();
  ASSERT_EQ(replaced.size(), 1u);
  EXPECT_EQ(ReadBytes(replaced[0]), "someone else's file");
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Key-value store " + file.string() +
                                                  ": the file put in its place is moved to " + replaced[0].string()));
  store.reset();
  auto reopened = Open();
  EXPECT_EQ(reopened->GetInt("Stars"), 7);
  // Only "Stars" changed since the last flush. Writing just the changes would lose "OwnedSkins",
  // as the new file starts out empty.
  EXPECT_EQ(reopened->GetString("OwnedSkins"), "Default") << "keys not changed since are written too";
}

TEST_F(SqliteStoreTest, AFirstRunKilledAtAnyMomentLeavesNoEmptyFileToWarnAbout) {
  // Killed at the moment the file exists and nothing is in it yet, or right
  // after: either no file is there, or a whole empty store.
  const fs::path path = file;
  for (int run = 0; run < 2; ++run) {
    // Each run has to begin without a store, or the second would open the one made by the first.
    fs::remove(file);
    ASSERT_TRUE(RunKilledChild([path, run] {
      if (run == 0) {
        // As far as SQLite itself gets before its first commit.
        sqlite3* db = nullptr;
        // Creates the file under the ".new" name and writes nothing to it, so the store's own path
        // does not exist when the child dies.
        sqlite3_open_v2((path.string() + ".new").c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        return;
      }
      if (!SqliteKeyValueStore::Open(path)) _exit(1);
    }));
    log.Clear();
    auto store = Open();
    ASSERT_NE(store, nullptr);
    ExpectNoWarningsOrErrors();
    // What a dead run left under the temporary name must be gone after the next successful
    // opening.
    EXPECT_FALSE(fs::exists(path.string() + ".new"));
  }
}

TEST(SaveDir, FollowsTheDataHomeOfTheUser) {
  struct Case {
    const char* xdgDataHome;
    const char* home;
    const char* expected;
  };
  // An absolute XDG_DATA_HOME wins. Unset, empty and relative values all fall back to .local/share
  // under HOME.
  for (const Case& c : {Case{"/data/alice", "/home/alice", "/data/alice/slicefield"},
                        Case{nullptr, "/home/alice", "/home/alice/.local/share/slicefield"},
                        Case{"", "/home/alice", "/home/alice/.local/share/slicefield"},
                        Case{"relative/data", "/home/alice", "/home/alice/.local/share/slicefield"}}) {
    // Declared inside the loop, so the old environment is back before the next case starts.
    EnvironmentOverride environment;
    environment.Set("XDG_DATA_HOME", c.xdgDataHome);
    environment.Set("HOME", c.home);
    EXPECT_EQ(DefaultSaveDir(), fs::path(c.expected))
        << "XDG_DATA_HOME=" << (c.xdgDataHome ? c.xdgDataHome : "(unset)");
  }
}

TEST(SaveDir, WithoutHomeUsesTheAccountsHomeFolder) {
  EnvironmentOverride environment;
  environment.Set("XDG_DATA_HOME", nullptr);
  environment.Set("HOME", nullptr);
  // The account's home differs between machines, so only the shape of the path is checked:
  // absolute and ending in share/slicefield.
  const fs::path dir = DefaultSaveDir();
  EXPECT_TRUE(dir.is_absolute()) << dir;
  EXPECT_EQ(dir.filename(), "slicefield");
  EXPECT_EQ(dir.parent_path().filename(), "share");
}

TEST(SaveDir, SaveFileIsProgressSqliteInTheFolder) {
  EXPECT_EQ(SaveFilePath("/tmp/saves"), fs::path("/tmp/saves/progress.sqlite"));
}

}  // namespace
}  // namespace engine
