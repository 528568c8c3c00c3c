// Kills a program at every I/O call it makes on the progress store while a
// user action is saved, and checks the store after each kill: it opens
// without being set aside or a warning, passes SQLite's integrity check, and
// holds the whole state from before the action or the whole state after it
// (or, where the action starts from no store or deletes it, no state).

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/log_sinks.h"
#include "engine/platform/sqlite_key_value_store.h"
#include "engine/testing/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Every entry of a store file, in key order: key, integer, text ("-" for none).
using Entries = std::vector<std::tuple<std::string, std::string, std::string>>;

std::optional<Entries> ReadEntries(const fs::path& file, std::string& integrity) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return std::nullopt;
  }
  sqlite3_stmt* check = nullptr;
  sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr);
  integrity.clear();
  while (check && sqlite3_step(check) == SQLITE_ROW)
    integrity += reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
  sqlite3_finalize(check);
  Entries entries;
  sqlite3_stmt* select = nullptr;
  sqlite3_prepare_v2(db, "SELECT key, int_value, text_value FROM entries ORDER BY key", -1, &select, nullptr);
  while (select && sqlite3_step(select) == SQLITE_ROW) {
    auto column = [&](int i) {
      const auto* text = sqlite3_column_text(select, i);
      return text ? std::string(reinterpret_cast<const char*>(text)) : std::string("-");
    };
    entries.emplace_back(column(0), column(1), column(2));
  }
  sqlite3_finalize(select);
  sqlite3_close(db);
  return entries;
}

std::string Describe(const Entries& entries) {
  std::string out;
  for (const auto& [key, number, text] : entries) out += key + "=" + (number != "-" ? number : text) + " ";
  return out;
}

struct Outcome {
  bool killed = false;
  int exitCode = -1;
};

// Runs a program with the kill library preloaded; killAt < 0 only logs.
// The program's output goes to `output` when one is given.
Outcome RunWatched(const std::vector<std::string>& args, long killAt, const fs::path& log, const fs::path& output = {},
                   const char* failSyncsFrom = nullptr) {
  const pid_t pid = fork();
  if (pid == 0) {
    setenv("LD_PRELOAD", STORE_KILL_PRELOAD, 1);
    setenv("STORE_KILL_LOG", log.c_str(), 1);
    if (killAt >= 0) setenv("STORE_KILL_AT", std::to_string(killAt).c_str(), 1);
    if (failSyncsFrom) setenv("STORE_FAIL_SYNCS", failSyncsFrom, 1);
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // Under the address sanitizer the preloaded library comes before its runtime.
    setenv("ASAN_OPTIONS", "verify_asan_link_order=0", 1);
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // The program's own output would only clutter the test's.
    const std::string to = output.empty() ? std::string("/dev/null") : output.string();
    if (std::freopen(to.c_str(), "w", stderr) == nullptr) _exit(126);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  Outcome outcome;
  outcome.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return outcome;
}

std::vector<std::string> Lines(const fs::path& file) {
  std::vector<std::string> lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class StoreCrash : public ::testing::Test {
protected:
  // A fresh save folder holding a copy of `from`'s store.
  fs::path SaveDirFrom(const fs::path& from, const std::string& name) {
    const fs::path dir = root / name;
    fs::create_directories(dir);
    if (!from.empty() && fs::exists(from / "progress.sqlite"))
      fs::copy_file(from / "progress.sqlite", dir / "progress.sqlite");
    return dir;
  }

  // The entries of the folder's store; none for a folder without one.
  static std::optional<Entries> StateOf(const fs::path& dir, std::string& integrity) {
    if (!fs::exists(dir / "progress.sqlite")) {
      integrity = "ok";
      return Entries{};
    }
    return ReadEntries(dir / "progress.sqlite", integrity);
  }

  // Kills `program` (args with SAVE_DIR replaced by the folder) at every
  // kill point of the store's I/O and checks the store after each kill.
  // Returns the number of kill points tried.
  // `mayBeEmpty`: a store with no entries at all (or none) is a third
  // allowed state, for an action that starts from nothing or deletes it.
  int KillAtEveryPoint(const std::string& what, const std::vector<std::string>& program, const fs::path& before,
                       bool mayBeEmpty = false) {
    auto argsFor = [&](const fs::path& dir) {
      std::vector<std::string> args = program;
      for (auto& a : args)
        if (a == "SAVE_DIR") a = dir.string();
      return args;
    };
    std::string integrity;
    const std::optional<Entries> oldState = StateOf(before, integrity);
    EXPECT_TRUE(oldState && integrity == "ok");
    if (!oldState) return 0;

    // A run that is not killed: the state after the action, and every call it makes.
    const fs::path full = SaveDirFrom(before, what + "-full");
    const Outcome unkilled = RunWatched(argsFor(full), -1, root / (what + "-calls.log"));
    EXPECT_EQ(unkilled.exitCode, 0) << what;
    const std::vector<std::string> calls = Lines(root / (what + "-calls.log"));
    const std::optional<Entries> newState = ReadEntries(full / "progress.sqlite", integrity);
    EXPECT_TRUE(newState && integrity == "ok");
    if (!newState) return 0;
    EXPECT_NE(*newState, *oldState) << what << ": the action changes the store";
    EXPECT_FALSE(calls.empty());
    bool sawOpen = false, sawWrite = false, sawSync = false, sawUnlink = false;
    for (const std::string& call : calls) {
      sawOpen = sawOpen || call.find(" open ") != std::string::npos;
      sawWrite = sawWrite || call.find(" write ") != std::string::npos;
      sawSync = sawSync || call.find(" sync ") != std::string::npos;
      sawUnlink = sawUnlink || call.find(" unlink ") != std::string::npos;
    }
    EXPECT_TRUE(sawOpen && sawWrite && sawSync && sawUnlink) << what << ": every kind of call is covered";

    const long points = 2 * static_cast<long>(calls.size());
    for (long point = 0; point < points; ++point) {
      const std::string call = calls[static_cast<std::size_t>(point / 2)];
      SCOPED_TRACE(what + ": killed " + (point % 2 == 0 ? "before" : "after") + " call " + call);
      const fs::path dir = SaveDirFrom(before, what + "-" + std::to_string(point));
      const Outcome outcome = RunWatched(argsFor(dir), point, dir / "calls.log");
      EXPECT_TRUE(outcome.killed) << "the kill point is reached (exit " << outcome.exitCode << ")";

      engine::LogCapture log;
      {
        auto store = engine::SqliteKeyValueStore::Open(dir / "progress.sqlite");
        EXPECT_TRUE(store);
      }
      EXPECT_TRUE(log.records().empty()) << "the store opens without a warning: "
                                         << (log.records().empty() ? "" : log.records()[0].message);
      const std::optional<Entries> after = ReadEntries(dir / "progress.sqlite", integrity);
      EXPECT_TRUE(after);
      if (!after) continue;
      EXPECT_EQ(integrity, "ok");
      EXPECT_TRUE(*after == *oldState || *after == *newState || (mayBeEmpty && after->empty()))
          << "holds " << Describe(*after);
      EXPECT_FALSE(fs::exists(dir / "progress.sqlite.new")) << "a draft left by the kill is cleared";
      std::error_code ignored;
      fs::remove_all(dir, ignored);
    }
    RecordProperty(what + "_kill_points", static_cast<int>(points));
    std::printf("%s: %ld kill points over %zu store calls\n", what.c_str(), points, calls.size());
    return static_cast<int>(points);
  }

  engine::testing::TempDir root{"crash"};
};

TEST_F(StoreCrash, APurchaseIsSavedWholeOrNotAtAllWhereverItIsKilled) {
  const fs::path before = SaveDirFrom({}, "before");
  ASSERT_EQ(RunWatched({STORE_ACTION_BIN, before.string(), "prepare"}, -1, root / "prepare.log").exitCode, 0);
  EXPECT_GT(KillAtEveryPoint("purchase", {STORE_ACTION_BIN, "SAVE_DIR", "purchase"}, before), 0);
}

TEST_F(StoreCrash, ALevelsEndIsSavedWholeOrNotAtAllWhereverItIsKilled) {
  const fs::path before = SaveDirFrom({}, "before");
  ASSERT_EQ(RunWatched({STORE_ACTION_BIN, before.string(), "prepare"}, -1, root / "prepare.log").exitCode, 0);
  EXPECT_GT(KillAtEveryPoint("level-end", {STORE_ACTION_BIN, "SAVE_DIR", "level-end"}, before), 0);
}

TEST_F(StoreCrash, ALevelsEndInTheRealGameIsSavedWholeOrNotAtAll) {
  const fs::path before = SaveDirFrom({}, "before");
  // A first run writes the defaults; then the bot plays the second level to its end, which sets a best
  // score and credits stars, and goes back to the menu.
  ASSERT_EQ(RunWatched({SLICEFIELD_BIN, "--headless", "--frames", "5", "--save-dir", before.string()}, -1,
                       root / "first-run.log")
                .exitCode,
            0);
  EXPECT_GT(KillAtEveryPoint("level",
                             {SLICEFIELD_BIN, "--headless", "--autoplay", "--level", "1", "--seconds", "60", "--seed",
                              "3", "--save-dir", "SAVE_DIR"},
                             before),
            0);
}

TEST_F(StoreCrash, APurchaseInTheShopOfTheRealGameIsSavedWholeOrNotAtAll) {
  const fs::path before = SaveDirFrom({}, "before");
  {
    auto store = engine::SqliteKeyValueStore::Open(before / "progress.sqlite");
    ASSERT_TRUE(store);
    store->SetInt("Stars", 1000);
    store->SetString("OwnedSkins", "Default");
    store->SetString("CurrentSkin", "Default");
    ASSERT_TRUE(store->Flush());
  }
  // The menu's Shop button, then the first entry of the shop (1280 x 720 window pixels).
  const fs::path input = root / "shop.jsonl";
  std::ofstream(input) << R"({"t": 0.5, "type": "press", "x": 336, "y": 672})"
                          "\n"
                       << R"({"t": 0.6, "type": "release", "x": 336, "y": 672})"
                          "\n"
                       << R"({"t": 1.0, "type": "press", "x": 448, "y": 287})"
                          "\n"
                       << R"({"t": 1.1, "type": "release", "x": 448, "y": 287})"
                          "\n";
  EXPECT_GT(KillAtEveryPoint(
                "shop",
                {SLICEFIELD_BIN, "--headless", "--seconds", "1.5", "--input", input.string(), "--save-dir", "SAVE_DIR"},
                before),
            0);
}

TEST_F(StoreCrash, ASaveFolderDeletedWhileTheGameRunsIsMadeAgainWholeOrNotAtAll) {
  const fs::path before = SaveDirFrom({}, "before");
  ASSERT_EQ(RunWatched({STORE_ACTION_BIN, before.string(), "prepare"}, -1, root / "prepare.log").exitCode, 0);
  // Kills before the deletion find the old store; kills while the folder and
  // its store are made again find no store, an empty one, or the whole state.
  EXPECT_GT(KillAtEveryPoint("remake", {STORE_ACTION_BIN, "SAVE_DIR", "remake"}, before, true), 0);
}

TEST_F(StoreCrash, AFirstRunOfTheRealGameKilledAnywhereLeavesNothingToWarnAbout) {
  const fs::path before = SaveDirFrom({}, "before");
  EXPECT_GT(KillAtEveryPoint("first-run", {SLICEFIELD_BIN, "--headless", "--frames", "5", "--save-dir", "SAVE_DIR"},
                             before, true),
            0);
}

// Syncs that fail: a purchase written to the store's log before the disk
// stopped confirming is said to have reached the file, and the next start
// finds it; one that never got there is said to be lost, and is.
TEST_F(StoreCrash, APurchaseWhoseSyncsFailIsCalledLostOnlyWhenItIs) {
  // Two purchases in the shop: the first and the second entry (1280 x 720 window pixels).
  const fs::path input = root / "two-purchases.jsonl";
  std::ofstream(input) << R"({"t": 0.5, "type": "press", "x": 336, "y": 672})"
                          "\n"
                       << R"({"t": 0.6, "type": "release", "x": 336, "y": 672})"
                          "\n"
                       << R"({"t": 1.0, "type": "press", "x": 448, "y": 287})"
                          "\n"
                       << R"({"t": 1.1, "type": "release", "x": 448, "y": 287})"
                          "\n"
                       << R"({"t": 1.5, "type": "press", "x": 640, "y": 287})"
                          "\n"
                       << R"({"t": 1.6, "type": "release", "x": 640, "y": 287})"
                          "\n";
  const struct {
    const char* what;
    const char* failFrom;  // the first sync that fails, counted from 0
    const char* owned;     // what the next start finds
    const char* said;
  } cases[] = {
      // The first save starts the log afresh and syncs its header before any change is written.
      {"every sync fails", "0", "Default", "; the last changes are lost\n"},
      // The second purchase goes after the first in the log, and stays there.
      {"the first purchase is synced, the second is not", "2", "Default,Mint,Ember",
       "; the last changes reached the file, but the disk did not confirm them\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path saves = SaveDirFrom({}, std::string("unsynced-") + c.failFrom);
    {
      auto store = engine::SqliteKeyValueStore::Open(saves / "progress.sqlite");
      ASSERT_TRUE(store);
      store->SetInt("Stars", 1000);
      store->SetString("OwnedSkins", "Default");
      store->SetString("CurrentSkin", "Default");
      ASSERT_TRUE(store->Flush());
    }
    const fs::path output = root / (std::string("unsynced-") + c.failFrom + ".out");
    const Outcome run = RunWatched(
        {SLICEFIELD_BIN, "--headless", "--seconds", "2", "--input", input.string(), "--save-dir", saves.string()}, -1,
        saves / "calls.log", output, c.failFrom);
    std::ifstream in(output);
    const std::string printed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(run.exitCode, 1) << printed;
    EXPECT_NE(printed.find("[info] Purchased skin: Ember"), std::string::npos) << printed;
    EXPECT_NE(printed.find(c.said), std::string::npos) << printed;

    auto store = engine::SqliteKeyValueStore::Open(saves / "progress.sqlite");
    ASSERT_TRUE(store);
    EXPECT_EQ(store->GetString("OwnedSkins"), c.owned) << "the store holds what the run said";
  }
}

}  // namespace
