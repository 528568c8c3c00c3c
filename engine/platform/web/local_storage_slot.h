#pragma once
// The page's storage (localStorage) as the slot of a SnapshotKeyValueStore.
// One value holds the whole store: setItem replaces it at once or throws
// (storage full, or refused in a private window), so a flush is whole or
// absent. It is read and written synchronously, which Flush() needs in order
// to say whether the progress was kept; the whole progress is a few
// kilobytes, well within what a page may store.

#include <memory>
#include <string>

#include "engine/platform/snapshot_key_value_store.h"

namespace engine {

std::unique_ptr<ValueSlot> MakeLocalStorageSlot(std::string key);

}  // namespace engine
