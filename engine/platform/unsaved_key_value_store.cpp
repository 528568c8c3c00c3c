/*
 * Fails every flush with a logged error naming the place, leaving the in-memory values alone.
 */
#include "engine/platform/unsaved_key_value_store.h"

#include <fmt/format.h>

#include "engine/core/log.h"

namespace engine {

bool UnsavedKeyValueStore::WriteChanges() {
  Log::Error(fmt::format("Key-value store flush failed: no store could be opened in {}", where_));
  return false;
}

}  // namespace engine
