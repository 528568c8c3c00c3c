#pragma once
// A key-value store that lives in memory only, for tests. It counts flushes
// and can be told to fail them, so callers' save paths can be checked.

#include <functional>
#include <map>
#include <string>

#include "engine/platform/key_value_store.h"

namespace engine {

class MemoryKeyValueStore : public KeyValueStore {
public:
  std::size_t size() const override { return values_.size(); }
  // Successful flushes so far.
  int flushCount() const { return flushCount_; }
  // True when something changed since the last successful flush.
  bool hasPendingChanges() const { return pending_; }
  // While set, Flush() logs an error and fails, like a store whose disk is gone.
  void failFlushes(bool fail) { failFlushes_ = fail; }

protected:
  bool WriteChanges() override;
  const KeyValue* Find(std::string_view key) const override;
  void Put(std::string_view key, KeyValue value) override;
  void Erase(std::string_view key) override;
  void EraseAll() override;

private:
  std::map<std::string, KeyValue, std::less<>> values_;
  int flushCount_ = 0;
  bool pending_ = false;
  bool failFlushes_ = false;
};

}  // namespace engine
