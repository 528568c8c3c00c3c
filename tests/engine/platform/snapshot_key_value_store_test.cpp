/*
 * Tests how the snapshot store saves to and loads from a slot that can refuse either step. Storage
 * stands for the lasting text and its failure switches, StorageSlot passes the store's calls to
 * it, and Open builds a new store over it. Opening a second store on the same Storage plays the
 * part of a reload, so a test can compare what was flushed with what comes back.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/core/log_sinks.h"
#include "engine/platform/snapshot_key_value_store.h"

namespace engine {
namespace {

// The browser's storage as the store meets it: one text that outlives the
// store (a reload), which can refuse writes (a full or private-mode storage)
// or reads (storage blocked altogether).
struct Storage {
  std::optional<std::string> text;
  // Stays empty unless the store hands over a text it could not use.
  std::optional<std::string> setAside;
  bool refuseWrites = false;
  bool refuseReads = false;
  // Counts accepted writes only; a refused one returns before the increment.
  int writes = 0;
};

class StorageSlot : public ValueSlot {
public:
  explicit StorageSlot(Storage& storage) : s_(storage) {}
  bool Read(std::optional<std::string>& text, std::string& error) override {
    if (s_.refuseReads) {
      // The store is expected to carry a slot's error text into its log message, as the
      // refused-write test checks for the write error.
      error = "SecurityError";
      return false;
    }
    text = s_.text;
    return true;
  }
  bool Write(const std::string& text, std::string& error) override {
    if (s_.refuseWrites) {
      error = "QuotaExceededError";
      return false;
    }
    s_.text = text;
    ++s_.writes;
    return true;
  }
  bool SetAside(const std::string& text, std::string&) override {
    s_.setAside = text;
    return true;
  }
  std::string name() const override { return "the page's storage"; }

private:
  // Held by reference, so the Storage must outlive every store opened on it; the tests declare it
  // first for that reason.
  Storage& s_;
};

std::unique_ptr<SnapshotKeyValueStore> Open(Storage& storage) {
  return std::make_unique<SnapshotKeyValueStore>(std::make_unique<StorageSlot>(storage));
}

TEST(SnapshotKeyValueStore, AFlushIsThereAfterAReloadAndUnflushedChangesAreNot) {
  Storage storage;
  {
    // The inner scope destroys the first store before the reload, which also shows that
    // destruction does not flush: Stars_1 must be gone afterwards.
    auto store = Open(storage);
    store->SetInt("Stars_0", 2);
    // The quotes and the accented letter check that the text's escaping survives the round trip.
    store->SetString("CurrentSkin", "Ember \"flame\" é");
    // Written as a subtraction because 2147483648 does not fit a 32-bit int, so negating that
    // literal would not give an int expression.
    store->SetInt("Min", -2147483647 - 1);
    ASSERT_TRUE(store->Flush());
    store->SetInt("Stars_1", 3);  // never flushed
  }
  auto reloaded = Open(storage);
  EXPECT_EQ(reloaded->GetInt("Stars_0"), 2);
  EXPECT_EQ(reloaded->GetString("CurrentSkin"), "Ember \"flame\" é");
  EXPECT_EQ(reloaded->GetInt("Min"), -2147483647 - 1);
  EXPECT_FALSE(reloaded->HasKey("Stars_1"));
  EXPECT_EQ(reloaded->HoldsInt("CurrentSkin"), false);
}

TEST(SnapshotKeyValueStore, ARefusedWriteFailsTheFlushKeepsTheLastTextAndCatchesUpLater) {
  Storage storage;
  LogCapture log;
  auto store = Open(storage);
  store->SetInt("Stars_0", 1);
  ASSERT_TRUE(store->Flush());
  // Safe to dereference because the asserted flush has just filled the text.
  const std::string before = *storage.text;

  storage.refuseWrites = true;
  store->SetInt("Stars_0", 3);
  EXPECT_FALSE(store->Flush());
  EXPECT_EQ(store->failedFlushCount(), 1);
  EXPECT_TRUE(store->hasPendingChanges());
  EXPECT_EQ(*storage.text, before);
  ASSERT_FALSE(log.messages().empty());
  EXPECT_NE(log.messages().back().find("QuotaExceededError"), std::string::npos) << log.messages().back();

  storage.refuseWrites = false;
  // Nothing is set between the two flushes, so success here has to come from the change the failed
  // one kept pending.
  EXPECT_TRUE(store->Flush());
  EXPECT_FALSE(store->hasPendingChanges());
  EXPECT_EQ(Open(storage)->GetInt("Stars_0"), 3);
}

TEST(SnapshotKeyValueStore, StorageThatCannotBeReadIsNeverWrittenOver) {
  Storage storage;
  // The text is a valid one holding 3, so a flush that went through would replace real progress
  // with 1.
  storage.text = SnapshotKeyValueStore::Encode({{"Stars_0", 3}});
  storage.refuseReads = true;
  LogCapture log;
  auto store = Open(storage);
  store->SetInt("Stars_0", 1);
  // Writes are not refused here: the flush must fail because the earlier read did, without the
  // slot's Write being reached, hence a count of 0.
  EXPECT_FALSE(store->Flush());
  EXPECT_EQ(storage.writes, 0);
  EXPECT_EQ(store->failedFlushCount(), 1);
  EXPECT_EQ(store->GetInt("Stars_0"), 1);  // the run plays on with its own progress
}

// Texts that are not a store: each is set aside whole and play starts afresh.
TEST(SnapshotKeyValueStore, ADamagedTextIsSetAsideAndTheStoreStartsEmpty) {
  // The entries fail at different depths: broken JSON, a wrong version, a wrong value, a wrong
  // container. 4294967296 is 2 to the power 32, so cutting it to 32 bits would quietly give 0
  // instead of an error.
  const char* damaged[] = {
      "{\"version\": 1, \"values\": {\"Stars_0\": 3",             // cut off mid-write
      "{\"version\": 2, \"values\": {}}",                         // another version
      "{\"version\": 1, \"values\": {\"Stars_0\": 2.5}}",         // not an integer
      "{\"version\": 1, \"values\": {\"Stars_0\": 4294967296}}",  // beyond 32 bits
      "{\"version\": 1, \"values\": [1, 2]}",
      "[]",
      "",
  };
  for (const char* text : damaged) {
    // Adds the text to any failure message, since the loop shares its expectations between the
    // cases.
    SCOPED_TRACE(text);
    Storage storage;
    storage.text = text;
    LogCapture log;
    auto store = Open(storage);
    // Nothing is salvaged: the cut-off text already shows Stars_0 as 3, yet the key must be
    // absent.
    EXPECT_FALSE(store->HasKey("Stars_0"));
    ASSERT_TRUE(storage.setAside.has_value());
    EXPECT_EQ(*storage.setAside, text);
    // Fatal on a mismatch, so front() below has a record to read.
    ASSERT_EQ(log.records().size(), 1u);
    EXPECT_NE(log.messages().front().find("set aside"), std::string::npos) << log.messages().front();
    // Unlike storage that could not be read, a damaged text that was set aside leaves the store
    // free to write, and the new text loads normally.
    store->SetInt("Stars_0", 1);
    EXPECT_TRUE(store->Flush());
    EXPECT_EQ(Open(storage)->GetInt("Stars_0"), 1);
  }
}

}  // namespace
}  // namespace engine
