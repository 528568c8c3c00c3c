#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>

#include "engine/platform/save_dir_lock.h"
#include "engine/platform/sqlite_key_value_store.h"
#include "engine/testing/temp_dir.h"
#include "run_program.h"

namespace {

namespace fs = std::filesystem;

// Every file of the folder with its size and time of last change.
std::map<std::string, std::pair<std::uintmax_t, fs::file_time_type>> Snapshot(const fs::path& dir) {
  std::map<std::string, std::pair<std::uintmax_t, fs::file_time_type>> files;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    // A file may go between the listing and the look at it.
    std::error_code gone;
    files[entry.path().filename().string()] = {entry.file_size(gone), entry.last_write_time(gone)};
  }
  return files;
}

// Whether process `pid` holds an flock on `file`, as the kernel lists it in
// /proc/locks ("1: FLOCK  ADVISORY  WRITE <pid> <major>:<minor>:<inode> 0 EOF").
// Looked up, not tried: trying the lock would take it for a moment and could
// turn away the very copy being waited for.
bool HoldsFlock(pid_t pid, const fs::path& file) {
  struct stat info {};
  if (::stat(file.c_str(), &info) != 0) return false;
  const std::string inode = ":" + std::to_string(info.st_ino);
  std::ifstream locks("/proc/locks");
  for (std::string line; std::getline(locks, line);) {
    std::istringstream fields(line);
    std::string number, kind, mode, access, where;
    long owner = 0;
    if (!(fields >> number >> kind >> mode >> access >> owner >> where)) continue;
    if (kind == "FLOCK" && owner == pid && where.size() > inode.size() &&
        where.compare(where.size() - inode.size(), inode.size(), inode) == 0)
      return true;
  }
  return false;
}

// A copy of the game that plays on until it is stopped.
class RunningCopy {
public:
  explicit RunningCopy(const std::string& saveDir) : saveDir_(saveDir) {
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

  // Freezes the copy where it stands: it keeps its lock and its files open,
  // but writes nothing more until it is killed. Returns once it has stopped
  // (a write it was making when the signal came has then landed).
  bool Freeze() {
    if (pid_ <= 0 || kill(pid_, SIGSTOP) != 0) return false;
    int status = 0;
    return waitpid(pid_, &status, WUNTRACED) == pid_ && WIFSTOPPED(status);
  }

  // Waits until the copy holds the folder's lock; false if it ended first.
  bool WaitUntilItHoldsTheLock() {
    const fs::path lockFile = engine::SaveDirLock::LockFilePath(saveDir_);
    // The deadline only ends a wait that failed; a busy machine may start the copy slowly.
    for (int i = 0; i < 2400; ++i) {
      if (HoldsFlock(pid_, lockFile)) return true;
      int status = 0;
      if (pid_ <= 0 || waitpid(pid_, &status, WNOHANG) != 0) {
        pid_ = -1;
        return false;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    return false;
  }

private:
  std::string saveDir_;
  pid_t pid_ = -1;
};

// Waits until the copy on the folder has made its store and then written
// nothing for half a second (the store keeps its file to itself while open, so
// its contents cannot be looked at from here).
bool WaitUntilQuiet(const fs::path& saveDir) {
  auto last = Snapshot(saveDir);
  int quietFor = 0;
  for (int i = 0; i < 2400; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
    const auto now = Snapshot(saveDir);
    quietFor = now == last ? quietFor + 1 : 0;
    last = now;
    if (quietFor >= 20 && now.count("progress.sqlite") > 0) return true;
  }
  return false;
}

TEST(SaveFolder, ASecondCopyOnTheSameFolderIsRefusedAndTouchesNothing) {
  const engine::testing::TempDir savesDir{"two-copies"};
  const std::string saves = savesDir.path().string();
  RunningCopy first(saves);
  ASSERT_TRUE(first.WaitUntilItHoldsTheLock());
  ASSERT_TRUE(WaitUntilQuiet(saves));
  // On a busy machine the first copy may still be on its way to its first-run
  // save; frozen, it cannot change the folder while the second copy runs.
  ASSERT_TRUE(first.Freeze());
  const auto before = Snapshot(saves);
  ASSERT_TRUE(before.count("progress.sqlite"));

  auto second = e2e::RunSlicefield({"--headless", "--frames", "5", "--save-dir", saves});
  EXPECT_EQ(second.exitCode, 1) << second.output;
  EXPECT_TRUE(second.Printed("slicefield: the save folder " + saves + " is in use by another copy of the game\n"))
      << second.output;
  EXPECT_EQ(Snapshot(saves), before);
}

TEST(SaveFolder, TheFolderIsFreeAgainOnceTheFirstCopyHasGone) {
  const engine::testing::TempDir savesDir{"one-after-another"};
  const std::string saves = savesDir.path().string();
  {
    RunningCopy first(saves);
    ASSERT_TRUE(first.WaitUntilItHoldsTheLock());
  }
  auto next = e2e::RunSlicefield({"--headless", "--frames", "5", "--save-dir", saves});
  EXPECT_EQ(next.exitCode, 0) << next.output;
}

TEST(SaveFolder, AFailedSaveKeepsThePlayGoingAndEndsInAFailureStatus) {
  const engine::testing::TempDir savesDir{"full-disk"};
  const std::string saves = savesDir.path().string();
  const fs::path file = fs::path(saves) / "progress.sqlite";
  // A store with its table and no progress: the game's first-run save is the
  // first write it makes, and a disk with no room left refuses it.
  ASSERT_TRUE(engine::SqliteKeyValueStore::Open(file));
  // Saves go to the store's write-ahead log first, which starts empty: a
  // limit below one page of it refuses every save, as a full disk would.
  const long long size = 2048;
  ASSERT_GT(static_cast<long long>(fs::file_size(file)), size);

  auto run =
      e2e::RunSlicefieldWithFileSizeLimit(size, {"--headless", "--level", "1", "--seconds", "46", "--save-dir", saves});
  EXPECT_NE(run.exitCode, 0) << run.output;
  EXPECT_TRUE(run.Printed("could not be saved")) << run.output;
  EXPECT_TRUE(run.Printed("[info] Game Over!")) << "the level is played to its end\n" << run.output;
  EXPECT_TRUE(run.Printed(" of the progress in " + saves + " failed (see the log above); the last changes are lost\n"))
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

// The program ends at once when it stops; the store is closed first, which
// folds its log into the file, so the file alone (a backup, a copy to another
// machine) holds every save.
TEST(SaveFolder, ARunThatEndsLeavesEverySaveInTheStoreFileAlone) {
  for (const bool windowed : {false, true}) {
    SCOPED_TRACE(windowed ? "windowed" : "headless");
    const engine::testing::TempDir savesDir{"whole-file"};
    const std::string saves = savesDir.path().string();
    const auto run = windowed ? e2e::RunSlicefield({"--frames", "5", "--save-dir", saves}, e2e::kOffscreenWindow)
                              : e2e::RunSlicefield({"--headless", "--frames", "5", "--save-dir", saves});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_FALSE(fs::exists(fs::path(saves) / "progress.sqlite-wal"));

    const fs::path copy = savesDir.path() / "copy" / "progress.sqlite";
    fs::create_directories(copy.parent_path());
    fs::copy_file(fs::path(saves) / "progress.sqlite", copy);
    auto store = engine::SqliteKeyValueStore::Open(copy);
    ASSERT_TRUE(store);
    EXPECT_TRUE(store->HasKey("Stars")) << "the first run's save is in the file";
  }
}

TEST(SaveFolder, AFolderThatTakesNoStorePlaysOnAndEndsInAFailureStatus) {
  const engine::testing::TempDir dir{"no-store"};
  // A save folder below a plain file can never be made, whoever runs the game.
  const fs::path blocker = dir.path() / "a-file";
  dir.Write("a-file", "not a folder");
  const std::string saves = (blocker / "saves").string();

  auto run = e2e::RunSlicefield({"--headless", "--level", "1", "--seconds", "46", "--save-dir", saves});
  EXPECT_NE(run.exitCode, 0) << run.output;
  EXPECT_TRUE(run.Printed("The saved progress in " + saves + " cannot be opened")) << run.output;
  EXPECT_TRUE(run.Printed("Key-value store flush failed: no store could be opened in " + saves)) << run.output;
  EXPECT_TRUE(run.Printed("[info] Game Over!")) << "the level is played to its end\n" << run.output;
  EXPECT_TRUE(run.Printed(" of the progress in " + saves + " failed (see the log above); the last changes are lost\n"))
      << run.output;
  EXPECT_TRUE(fs::is_regular_file(blocker)) << "nothing was made or moved in its place";
}

TEST(SaveFolder, AWindowedRunOnAFolderThatTakesNoStoreSaysSoFirstAndStillDraws) {
  // The folder is locked and the store opened while the renderer is made;
  // what they had to say still comes first, before the services' own lines.
  const engine::testing::TempDir dir{"no-store-window"};
  dir.Write("a-file", "not a folder");
  const std::string saves = (dir.path() / "a-file" / "saves").string();
  const std::string shot = (dir.path() / "shot.png").string();

  auto run = e2e::RunSlicefield({"--frames", "3", "--save-dir", saves, "--screenshot", shot}, e2e::kOffscreenWindow);
  EXPECT_EQ(run.exitCode, 1) << "its saves failed\n" << run.output;
  const auto lockWarning = run.output.find("[warning] The save folder " + saves + " cannot be locked");
  const auto storeError = run.output.find("[error] The saved progress in " + saves + " cannot be opened");
  const auto services = run.output.find("[info] Screen native frame rate");
  ASSERT_NE(lockWarning, std::string::npos) << run.output;
  ASSERT_NE(storeError, std::string::npos) << run.output;
  ASSERT_NE(services, std::string::npos) << run.output;
  EXPECT_LT(lockWarning, storeError) << run.output;
  EXPECT_LT(storeError, services) << run.output;
  EXPECT_TRUE(run.Printed("[info] Stopped after 3 frames")) << run.output;
  EXPECT_TRUE(fs::is_regular_file(shot)) << run.output;
}

// A run of the program in the background, its output in a file.
class BackgroundRun {
public:
  BackgroundRun(const std::vector<std::string>& args, const std::vector<std::string>& env, const fs::path& output) {
    pid_ = fork();
    if (pid_ == 0) {
      for (const std::string& e : env) putenv(const_cast<char*>(e.c_str()));
      if (!std::freopen(output.c_str(), "w", stdout) || dup2(fileno(stdout), fileno(stderr)) < 0) _exit(126);
      std::vector<char*> argv{const_cast<char*>(SLICEFIELD_BIN)};
      for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      execv(SLICEFIELD_BIN, argv.data());
      _exit(127);
    }
  }
  ~BackgroundRun() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  BackgroundRun(const BackgroundRun&) = delete;
  BackgroundRun& operator=(const BackgroundRun&) = delete;

  pid_t pid() const { return pid_; }
  int Wait() {
    int status = 0;
    if (pid_ <= 0 || waitpid(pid_, &status, 0) != pid_) return -1;
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

private:
  pid_t pid_ = -1;
};

std::string ReadWholeFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The menu's Shop button, then the first entry of the shop (1280 x 720 window
// pixels), from `at` seconds on.
void WriteShopPurchase(const fs::path& file, double at) {
  std::ofstream(file) << fmt::format(R"({{"t": {}, "type": "press", "x": 336, "y": 672}})"
                                     "\n",
                                     at)
                      << fmt::format(R"({{"t": {}, "type": "release", "x": 336, "y": 672}})"
                                     "\n",
                                     at + 0.1)
                      << fmt::format(R"({{"t": {}, "type": "press", "x": 448, "y": 287}})"
                                     "\n",
                                     at + 0.5)
                      << fmt::format(R"({{"t": {}, "type": "release", "x": 448, "y": 287}})"
                                     "\n",
                                     at + 0.6);
}

void SeedProgress(const fs::path& saves) {
  auto store = engine::SqliteKeyValueStore::Open(saves / "progress.sqlite");
  ASSERT_TRUE(store);
  store->SetInt("Stars", 1000);
  store->SetString("OwnedSkins", "Default");
  store->SetString("CurrentSkin", "Default");
  store->SetString("LevelStarsCollected_0", "100");
  store->SetInt("LevelBestScore_0", 123);
  ASSERT_TRUE(store->Flush());
}

TEST(SaveFolder, AFolderDeletedWhileTheGameRunsIsMadeAgainWithTheWholeProgress) {
  const engine::testing::TempDir dir{"deleted-folder"};
  const fs::path saves = dir / "saves";
  SeedProgress(saves);
  const fs::path input = dir / "shop.jsonl";
  // The purchase comes well after the folder is gone: a window's frames
  // follow the wall clock.
  WriteShopPurchase(input, 4.5);
  std::vector<std::string> env(e2e::kOffscreenWindow.begin(), e2e::kOffscreenWindow.end());
  BackgroundRun run({"--seconds", "5.5", "--input", input.string(), "--save-dir", saves.string()}, env,
                    dir / "output.txt");
  const fs::path lockFile = engine::SaveDirLock::LockFilePath(saves);
  bool locked = false;
  for (int i = 0; i < 400 && !locked; ++i) {
    locked = HoldsFlock(run.pid(), lockFile);
    if (!locked) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_TRUE(locked);
  // The store opens right after the lock is taken.
  std::this_thread::sleep_for(std::chrono::milliseconds(800));
  fs::remove_all(saves);
  const int exitCode = run.Wait();
  const std::string output = ReadWholeFile(dir / "output.txt");
  EXPECT_EQ(exitCode, 0) << output;
  EXPECT_NE(output.find("[info] Purchased skin: Mint"), std::string::npos) << output;
  EXPECT_NE(output.find("[warning] Key-value store " + (saves / "progress.sqlite").string() +
                        " is no longer in its folder (deleted or replaced while the game ran); the whole progress is "
                        "written into a new one there"),
            std::string::npos)
      << output;

  auto store = engine::SqliteKeyValueStore::Open(saves / "progress.sqlite");
  ASSERT_TRUE(store);
  EXPECT_EQ(store->GetString("OwnedSkins"), "Default,Mint");
  EXPECT_LT(store->GetInt("Stars"), 1000);
  EXPECT_EQ(store->GetInt("LevelBestScore_0"), 123) << "the progress from before the deletion is kept too";
  EXPECT_EQ(store->GetString("LevelStarsCollected_0"), "100");
}

TEST(SaveFolder, AReadOnlyFolderIsPlayedWithAndTheRunSaysNothingWasKept) {
  const engine::testing::TempDir dir{"read-only"};
  const fs::path saves = dir / "saves";
  SeedProgress(saves);
  const fs::path input = dir / "shop.jsonl";
  WriteShopPurchase(input, 0.5);
  const fs::path file = saves / "progress.sqlite";
  const std::string bytes = ReadWholeFile(file);
  // Readable by all, writable by none but root, who runs it as another user.
  fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
  fs::permissions(saves, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read | fs::perms::group_exec |
                             fs::perms::others_read | fs::perms::others_exec);
  fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);

  const auto run = e2e::RunSlicefieldUnprivileged(
      {"--headless", "--seconds", "1.5", "--input", input.string(), "--save-dir", saves.string()});
  fs::permissions(saves, fs::perms::owner_all);
  EXPECT_EQ(run.exitCode, 1) << run.output;
  EXPECT_TRUE(run.Printed("[warning] Key-value store " + file.string() + " can be read but not written")) << run.output;
  EXPECT_TRUE(run.Printed("[info] Purchased skin: Mint")) << "the stored balance pays for it\n" << run.output;
  EXPECT_TRUE(
      run.Printed("[error] Key-value store " + file.string() + " could not be saved: it can be read but not written"))
      << run.output;
  EXPECT_TRUE(
      run.Printed(" of the progress in " + saves.string() + " failed (see the log above); the last changes are lost\n"))
      << run.output;
  EXPECT_EQ(ReadWholeFile(file), bytes) << "the file is left as it is";
}

TEST(SaveFolder, AStoreOfANewerVersionStopsTheStartAndIsLeftAsItIs) {
  const engine::testing::TempDir dir{"newer"};
  const fs::path saves = dir / "saves";
  SeedProgress(saves);
  const fs::path file = saves / "progress.sqlite";
  // The format number a later build would write, in the file's header (byte 60, big-endian).
  {
    std::fstream header(file, std::ios::binary | std::ios::in | std::ios::out);
    header.seekp(60);
    header.write("\0\0\0\2", 4);
  }
  const std::string bytes = ReadWholeFile(file);
  const auto changed = fs::last_write_time(file);

  const auto run = e2e::RunSlicefield({"--headless", "--frames", "5", "--save-dir", saves.string()});
  EXPECT_EQ(run.exitCode, 1) << run.output;
  EXPECT_EQ(run.output, "slicefield: the saved progress in " + saves.string() +
                            " comes from a newer Slicefield; this one cannot read it and leaves it as it is\n");
  EXPECT_EQ(ReadWholeFile(file), bytes);
  EXPECT_EQ(fs::last_write_time(file), changed);
  EXPECT_FALSE(fs::exists(saves / "progress.sqlite-wal"));
}

}  // namespace
