/*
 * A flush here writes nothing: success clears pending_ and is counted, failure leaves both as they
 * were.
 */
#include "engine/platform/memory_key_value_store.h"

#include "engine/core/log.h"

namespace engine {

bool MemoryKeyValueStore::WriteChanges() {
  if (failFlushes_) {
    Log::Error("Key-value store flush failed: memory store set to fail");
    return false;
  }
  pending_ = false;
  ++flushCount_;
  return true;
}

}  // namespace engine
