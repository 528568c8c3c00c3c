#pragma once
// A key-value store that lives in memory only, for tests. It counts flushes
// and can be told to fail them, so callers' save paths can be checked.

#include "engine/platform/map_key_value_store.h"

namespace engine {

class MemoryKeyValueStore : public MapKeyValueStore {
public:
  // Successful flushes so far.
  int flushCount() const { return flushCount_; }
  // While set, Flush() logs an error and fails, like a store whose disk is gone.
  void failFlushes(bool fail) { failFlushes_ = fail; }

protected:
  bool WriteChanges() override;

private:
  int flushCount_ = 0;
  bool failFlushes_ = false;
};

}  // namespace engine
