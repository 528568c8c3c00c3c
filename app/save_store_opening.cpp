#include "app/save_store_opening.h"

#include <string>

#include <fmt/format.h>

#include "engine/platform/save_dir.h"
#include "engine/platform/save_dir_lock.h"
#include "engine/platform/sqlite_key_value_store.h"

namespace slicefield {

SaveStoreOpening OpenSaveStore(const std::filesystem::path& saveDir, std::unique_ptr<engine::SaveDirLock>& lock,
                               std::unique_ptr<engine::SqliteKeyValueStore>& store) {
  engine::LogHold hold;
  SaveStoreOpening opened;
  std::string lockReason;
  switch (engine::SaveDirLock::Acquire(saveDir, lock, lockReason)) {
    case engine::SaveDirLock::Outcome::Locked: break;
    case engine::SaveDirLock::Outcome::InUse: opened.inUse = true; return opened;
    case engine::SaveDirLock::Outcome::Failed:
      // A folder that cannot hold a lock file cannot take a save either; the
      // store's failed saves say so when it matters.
      engine::Log::Warning(
          fmt::format("The save folder {} cannot be locked against a second copy: {}", saveDir.string(), lockReason));
      break;
  }
  // A folder that takes no store at all still lets the player play; every
  // save then fails, which the notice on screen and the exit status report.
  engine::SqliteKeyValueStore::OpenFailure failure{};
  store = engine::SqliteKeyValueStore::Open(engine::SaveFilePath(saveDir),
                                            engine::SqliteKeyValueStore::kDefaultBusyTimeoutMs, &failure);
  if (failure == engine::SqliteKeyValueStore::OpenFailure::NewerFormat) {
    opened.newer = true;
    return opened;
  }
  if (!store)
    engine::Log::Error(fmt::format("The saved progress in {} cannot be opened; this run's progress will not be kept",
                                   saveDir.string()));
  // A save folder deleted while the game runs is made again at the next
  // save, and locked again first, so a copy started on it since is not
  // written over.
  if (store)
    store->beforeRemaking([&saveDir, &lock] {
      std::string reason;
      switch (engine::SaveDirLock::Acquire(saveDir, lock, reason)) {
        case engine::SaveDirLock::Outcome::Locked: return true;
        case engine::SaveDirLock::Outcome::InUse:
          engine::Log::Error(fmt::format(
              "The save folder {} is in use by another copy of the game; this copy's progress is not written there",
              saveDir.string()));
          return false;
        case engine::SaveDirLock::Outcome::Failed:
          engine::Log::Warning(
              fmt::format("The save folder {} cannot be locked against a second copy: {}", saveDir.string(), reason));
          return true;
      }
      return false;
    });
  opened.messages = hold.Take();
  return opened;
}

}  // namespace slicefield
