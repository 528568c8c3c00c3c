#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include "engine/platform/save_dir_lock.h"
#include "engine/platform/sqlite_key_value_store.h"
#include "run_program.h"

namespace {

namespace fs = std::filesystem;

bool Has(const e2e::ProgramRun& run, const std::string& text) { return run.output.find(text) != std::string::npos; }

// Every file of the folder with its size and time of last change.
std::map<std::string, std::pair<std::uintmax_t, fs::file_time_type>> Snapshot(const fs::path& dir) {
  std::map<std::string, std::pair<std::uintmax_t, fs::file_time_type>> files;
  for (const auto& entry : fs::directory_iterator(dir))
    files[entry.path().filename().string()] = {entry.file_size(), entry.last_write_time()};
  return files;
}

// A copy of the game that plays on until it is stopped.
class RunningCopy {
public:
  explicit RunningCopy(const std::string& saveDir) {
    pid_ = fork();
    if (pid_ == 0) {
      execl(SLICEFIELD_BIN, SLICEFIELD_BIN, "--headless", "--frames", "2000000000", "--save-dir", saveDir.c_str(),
            static_cast<char*>(nullptr));
      _exit(127);
    }
  }
  ~RunningCopy() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  RunningCopy(const RunningCopy&) = delete;
  RunningCopy& operator=(const RunningCopy&) = delete;

private:
  pid_t pid_ = -1;
};

// Waits until the copy on the folder has saved its first-run progress and
// finished that save (the store holds "Stars" and no journal is left).
bool WaitUntilSaved(const fs::path& saveDir) {
  for (int i = 0; i < 800; ++i) {
    std::error_code ignored;
    if (fs::exists(saveDir / "progress.sqlite") && !fs::exists(saveDir / "progress.sqlite-journal", ignored)) {
      sqlite3* db = nullptr;
      bool saved = false;
      if (sqlite3_open_v2((saveDir / "progress.sqlite").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* query = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT count(*) FROM entries WHERE key = 'Stars'", -1, &query, nullptr) ==
                SQLITE_OK &&
            sqlite3_step(query) == SQLITE_ROW)
          saved = sqlite3_column_int(query, 0) == 1;
        sqlite3_finalize(query);
      }
      sqlite3_close(db);
      if (saved) return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
  return false;
}

// Waits until some process holds the folder's lock.
bool WaitUntilLocked(const std::string& saveDir) {
  for (int i = 0; i < 400; ++i) {
    std::unique_ptr<engine::SaveDirLock> probe;
    std::string reason;
    if (engine::SaveDirLock::Acquire(saveDir, probe, reason) == engine::SaveDirLock::Outcome::InUse) return true;
    probe.reset();
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
  return false;
}

TEST(SaveFolder, ASecondCopyOnTheSameFolderIsRefusedAndTouchesNothing) {
  const std::string saves = e2e::MakeTempDir("two-copies");
  RunningCopy first(saves);
  ASSERT_TRUE(WaitUntilLocked(saves));
  // After its first-run save the first copy, idle in the menu, writes nothing more.
  ASSERT_TRUE(WaitUntilSaved(saves));
  const auto before = Snapshot(saves);
  ASSERT_TRUE(before.count("progress.sqlite"));

  auto second = e2e::RunSlicefield({"--headless", "--frames", "5", "--save-dir", saves});
  EXPECT_EQ(second.exitCode, 1) << second.output;
  EXPECT_TRUE(Has(second, "slicefield: the save folder " + saves + " is in use by another copy of the game\n"))
      << second.output;
  EXPECT_EQ(Snapshot(saves), before);
}

TEST(SaveFolder, TheFolderIsFreeAgainOnceTheFirstCopyHasGone) {
  const std::string saves = e2e::MakeTempDir("one-after-another");
  {
    RunningCopy first(saves);
    ASSERT_TRUE(WaitUntilLocked(saves));
  }
  auto next = e2e::RunSlicefield({"--headless", "--frames", "5", "--save-dir", saves});
  EXPECT_EQ(next.exitCode, 0) << next.output;
}

TEST(SaveFolder, AFailedSaveKeepsThePlayGoingAndEndsInAFailureStatus) {
  const std::string saves = e2e::MakeTempDir("full-disk");
  const fs::path file = fs::path(saves) / "progress.sqlite";
  // A store with its table and no progress: the game's first-run save is the
  // first write it makes, and a disk with no room left refuses it.
  ASSERT_TRUE(engine::SqliteKeyValueStore::Open(file));
  // Saves go to the store's write-ahead log first, which starts empty: a
  // limit below one page of it refuses every save, as a full disk would.
  const long long size = 2048;
  ASSERT_GT(static_cast<long long>(fs::file_size(file)), size);

  auto run = e2e::RunSlicefieldWithFileSizeLimit(size, {"--headless", "--level", "1", "--seconds", "46", "--save-dir", saves});
  EXPECT_NE(run.exitCode, 0) << run.output;
  EXPECT_TRUE(Has(run, "could not be saved")) << run.output;
  EXPECT_TRUE(Has(run, "[info] Game Over!")) << "the level is played to its end\n" << run.output;
  EXPECT_TRUE(Has(run, " of the progress in " + saves + " failed (see the log above); the last changes are lost\n"))
      << run.output;

  {
    // The store keeps its file to itself while open, so it is closed before the next run.
    auto store = engine::SqliteKeyValueStore::Open(file);
    ASSERT_TRUE(store);
    EXPECT_FALSE(store->HasKey("Stars"));
  }

  auto later = e2e::RunSlicefield({"--headless", "--frames", "5", "--save-dir", saves});
  EXPECT_EQ(later.exitCode, 0) << "with room again, the next run saves\n" << later.output;
}

}  // namespace
