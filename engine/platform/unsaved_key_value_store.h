#pragma once
// The progress of a run whose save folder cannot hold a store at all (a
// read-only folder, a path that is not a folder, a store another program
// holds): kept in memory so that the game plays on, while every flush fails
// and says why, so the player's notice and the exit status tell that nothing
// of the run was kept. The file, if there is one, is never touched.

#include <string>

#include "engine/platform/memory_key_value_store.h"

namespace engine {

class UnsavedKeyValueStore : public MemoryKeyValueStore {
public:
  explicit UnsavedKeyValueStore(std::string where) : where_(std::move(where)) {}
  bool canSave() const override { return false; }

protected:
  bool WriteChanges() override;

private:
  std::string where_;
};

}  // namespace engine
