/*
 * Keeps the values in a map and imitates a persistent store's flush: changes set a pending mark,
 * which a successful flush clears.
 */
#include "engine/platform/memory_key_value_store.h"

#include "engine/core/log.h"

namespace engine {

bool MemoryKeyValueStore::WriteChanges() {
  // Returns before the mark is cleared, so the changes still count as pending afterwards.
  if (failFlushes_) {
    Log::Error("Key-value store flush failed: memory store set to fail");
    return false;
  }
  pending_ = false;
  ++flushCount_;
  return true;
}

const KeyValue* MemoryKeyValueStore::Find(std::string_view key) const {
  auto it = values_.find(key);
  return it != values_.end() ? &it->second : nullptr;
}

void MemoryKeyValueStore::Put(std::string_view key, KeyValue value) {
  auto it = values_.find(key);
  if (it != values_.end())
    it->second = std::move(value);
  else
    values_.emplace(std::string(key), std::move(value));
  // Set even when the new value equals the old one.
  pending_ = true;
}

void MemoryKeyValueStore::Erase(std::string_view key) {
  auto it = values_.find(key);
  // Erasing an absent key leaves the pending mark as it was.
  if (it == values_.end()) return;
  values_.erase(it);
  pending_ = true;
}

void MemoryKeyValueStore::EraseAll() {
  if (values_.empty()) return;
  values_.clear();
  pending_ = true;
}

}  // namespace engine
