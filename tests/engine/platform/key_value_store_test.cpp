/*
 * Runs one set of typed tests against a memory, an SQLite and a snapshot key-value store, so that
 * the three answer alike through the KeyValueStore interface. A maker type builds each store, and
 * the fixture opens it before a test body and afterwards checks that nothing was logged. Two plain
 * tests at the end cover what the memory store adds for use in tests: flush counts, flushes made
 * to fail, and a query for the kind of a value.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <climits>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/log_sinks.h"
#include "engine/platform/memory_key_value_store.h"
#include "engine/platform/snapshot_key_value_store.h"
#include "engine/platform/sqlite_key_value_store.h"
#include "engine/testing/temp_dir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// The contract every store keeps, whatever it stores to.
struct MemoryStoreMaker {
  std::unique_ptr<KeyValueStore> Make() { return std::make_unique<MemoryKeyValueStore>(); }
};

// The directory belongs to the maker, so the database file has a place for as long as the maker
// lives. Open can yield null, which the fixture's SetUp turns into a fatal failure.
struct SqliteStoreMaker {
  std::unique_ptr<KeyValueStore> Make() { return SqliteKeyValueStore::Open(dir / "progress.sqlite"); }
  testing::TempDir dir{"kv"};
};

template <class Maker>
class KeyValueStoreContract : public ::testing::Test {
protected:
  // A fatal failure here makes GoogleTest skip the test body, so the bodies can dereference made
  // without a check of their own.
  void SetUp() override {
    made = maker.Make();
    ASSERT_NE(made, nullptr);
  }
  // The streamed message is evaluated only when the expectation fails, so front() is not called on
  // an empty list.
  void TearDown() override { EXPECT_TRUE(log.records().empty()) << log.messages().front(); }

  // Order matters: members are destroyed in reverse, so the store goes first, then the maker with
  // its directory, and the log capture last.
  LogCapture log;
  Maker maker;
  std::unique_ptr<KeyValueStore> made;
};

// A slot that holds its text in memory, as the browser's storage would.
class HeldSlot : public ValueSlot {
public:
  // An empty optional with a true result means that nothing has been saved yet, which is not a
  // read failure. A new store starts from that state.
  bool Read(std::optional<std::string>& text, std::string&) override {
    text = held;
    return true;
  }
  bool Write(const std::string& text, std::string&) override {
    held = text;
    return true;
  }
  bool SetAside(const std::string&, std::string&) override { return true; }
  std::string name() const override { return "memory"; }
  std::optional<std::string> held;
};

struct SnapshotStoreMaker {
  std::unique_ptr<KeyValueStore> Make() {
    return std::make_unique<SnapshotKeyValueStore>(std::make_unique<HeldSlot>());
  }
};

using Makers = ::testing::Types<MemoryStoreMaker, SqliteStoreMaker, SnapshotStoreMaker>;
class MakerNames {
public:
  template <class T>
  static std::string GetName(int) {
    // The returned name replaces the index in the test's full name. A maker added to the list
    // needs its own branch, or it will also be reported as Snapshot.
    if constexpr (std::is_same_v<T, MemoryStoreMaker>) return "Memory";
    if constexpr (std::is_same_v<T, SqliteStoreMaker>) return "Sqlite";
    return "Snapshot";
  }
};
// Each typed test below is instantiated once per maker, so four tests over three makers give
// twelve runs.
TYPED_TEST_SUITE(KeyValueStoreContract, Makers, MakerNames);

TYPED_TEST(KeyValueStoreContract, AbsentKeysReadAsDefaults) {
  // The fixture is a dependent base class here, so its members are found only through this->.
  KeyValueStore& store = *this->made;
  EXPECT_FALSE(store.HasKey("Stars"));
  EXPECT_EQ(store.GetInt("Stars"), 0);
  EXPECT_EQ(store.GetInt("Stars", 12), 12);
  EXPECT_EQ(store.GetString("CurrentSkin"), "");
  EXPECT_EQ(store.GetString("CurrentSkin", "Default"), "Default");
  // Deleting an absent key must do nothing, and quietly too, since TearDown fails on any log
  // record.
  store.DeleteKey("Stars");
  EXPECT_FALSE(store.HasKey("Stars"));
}

TYPED_TEST(KeyValueStoreContract, ValuesReadBackAsWritten) {
  KeyValueStore& store = *this->made;
  // The explicit length keeps all three bytes; built from the bare literal, the string would stop
  // at the NUL and hold just "a".
  const std::string withNul("a\0b", 3);
  store.SetInt("Stars", 7);
  store.SetInt("Min", INT_MIN);
  store.SetInt("Max", INT_MAX);
  store.SetString("OwnedSkins", "Default,Light");
  store.SetString("Empty", "");
  store.SetString("Accents", "étoilé 漢字");
  store.SetString(withNul, withNul);
  store.SetString("", "empty key");

  EXPECT_EQ(store.GetInt("Stars"), 7);
  // The fallback of 1 differs from the stored value, so a lost entry cannot pass for INT_MIN.
  EXPECT_EQ(store.GetInt("Min", 1), INT_MIN);
  EXPECT_EQ(store.GetInt("Max"), INT_MAX);
  EXPECT_EQ(store.GetString("OwnedSkins"), "Default,Light");
  EXPECT_TRUE(store.HasKey("Empty"));
  // An empty string is a stored value, not a missing one, so the fallback must not be used.
  EXPECT_EQ(store.GetString("Empty", "fallback"), "");
  EXPECT_EQ(store.GetString("Accents"), "étoilé 漢字");
  EXPECT_EQ(store.GetString(withNul), withNul);
  EXPECT_FALSE(store.HasKey("a")) << "a key is not cut at a NUL";
  EXPECT_EQ(store.GetString(""), "empty key");

  store.SetInt("Stars", 8);
  EXPECT_EQ(store.GetInt("Stars"), 8);
  EXPECT_TRUE(store.Flush());
}

TYPED_TEST(KeyValueStoreContract, OtherKindReadsAsDefaultUntilOverwritten) {
  KeyValueStore& store = *this->made;
  store.SetInt("LevelBestScore_0", 120);
  store.SetString("LevelStarsCollected_0", "110");

  EXPECT_TRUE(store.HasKey("LevelBestScore_0"));
  EXPECT_EQ(store.GetString("LevelBestScore_0"), "");
  EXPECT_EQ(store.GetString("LevelBestScore_0", "none"), "none");
  EXPECT_EQ(store.GetInt("LevelStarsCollected_0"), 0);
  // With -1 as fallback, a store that converted the text would return 110 and one that ignored the
  // fallback would return 0; both would fail.
  EXPECT_EQ(store.GetInt("LevelStarsCollected_0", -1), -1);

  // Writing the other kind replaces the value and its kind.
  store.SetString("LevelBestScore_0", "120");
  EXPECT_EQ(store.GetInt("LevelBestScore_0", -1), -1);
  EXPECT_EQ(store.GetString("LevelBestScore_0"), "120");
}

TYPED_TEST(KeyValueStoreContract, DeleteKeyAndDeleteAll) {
  KeyValueStore& store = *this->made;
  store.SetInt("Stars", 3);
  store.SetString("CurrentSkin", "Light");
  store.DeleteKey("Stars");
  EXPECT_FALSE(store.HasKey("Stars"));
  EXPECT_EQ(store.GetInt("Stars", 5), 5);
  EXPECT_TRUE(store.HasKey("CurrentSkin"));

  store.DeleteAll();
  EXPECT_FALSE(store.HasKey("CurrentSkin"));
  // The store must still take writes after being emptied.
  store.SetInt("Stars", 1);
  EXPECT_EQ(store.GetInt("Stars"), 1);
  EXPECT_TRUE(store.Flush());
}

TEST(MemoryKeyValueStore, CountsFlushesAndCanBeMadeToFail) {
  LogCapture log;
  MemoryKeyValueStore store;
  EXPECT_FALSE(store.hasPendingChanges());
  store.SetInt("Stars", 2);
  EXPECT_TRUE(store.hasPendingChanges());
  EXPECT_TRUE(store.Flush());
  EXPECT_EQ(store.flushCount(), 1);
  EXPECT_FALSE(store.hasPendingChanges());

  store.failFlushes(true);
  store.SetInt("Stars", 3);
  // A failed flush logs the reason, leaves the change pending and the value readable, and adds to
  // failedFlushCount but not to flushCount. The next successful flush therefore brings flushCount
  // from 1 to 2.
  EXPECT_FALSE(store.Flush());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Key-value store flush failed: memory store set to fail"));
  EXPECT_TRUE(store.hasPendingChanges());
  EXPECT_EQ(store.flushCount(), 1);
  EXPECT_EQ(store.GetInt("Stars"), 3);

  store.failFlushes(false);
  EXPECT_TRUE(store.Flush());
  EXPECT_EQ(store.flushCount(), 2);
  EXPECT_FALSE(store.hasPendingChanges());
  EXPECT_EQ(store.failedFlushCount(), 1);
}

TEST(MemoryKeyValueStore, TellsTheKindOfAStoredValue) {
  MemoryKeyValueStore store;
  store.SetInt("Stars", 2);
  store.SetString("OwnedSkins", "Default");
  // Compared with true rather than tested by EXPECT_TRUE, because an optional holding false also
  // counts as true in a condition. An absent key gives the third answer, nullopt.
  EXPECT_EQ(store.HoldsInt("Stars"), true);
  EXPECT_EQ(store.HoldsInt("OwnedSkins"), false);
  EXPECT_EQ(store.HoldsInt("Absent"), std::nullopt);
}

}  // namespace
}  // namespace engine
