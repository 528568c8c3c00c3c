#pragma once
// The save folder's lock and store, opened together: a second copy must be
// refused before the store so much as sets a damaged file aside. Runs on a
// thread of its own at start (opening waits on the disk's syncs); what it
// logs is held and handed back for the caller to write where it belongs.

#include <filesystem>
#include <memory>
#include <vector>

#include "engine/core/log.h"

namespace engine {
class SaveDirLock;
class SqliteKeyValueStore;
}  // namespace engine

namespace slicefield {

struct SaveStoreOpening {
  // Another copy holds the folder: nothing was opened.
  bool inUse = false;
  // The store comes from a newer build: it was left as it is.
  bool newer = false;
  std::vector<engine::LogRecord> messages;
};

// Locks `saveDir` into `lock` and opens its store into `store` (left empty
// when the folder takes none: play goes on and every save fails). The store
// locks the folder again before it remakes a folder deleted under it, so
// `saveDir` and `lock` must outlive it.
SaveStoreOpening OpenSaveStore(const std::filesystem::path& saveDir, std::unique_ptr<engine::SaveDirLock>& lock,
                               std::unique_ptr<engine::SqliteKeyValueStore>& store);

}  // namespace slicefield
