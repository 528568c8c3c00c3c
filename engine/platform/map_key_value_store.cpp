/*
 * Edits the map in memory and raises pending_ when an entry is written or removed; erasing what is
 * not there leaves the flag alone.
 */
#include "engine/platform/map_key_value_store.h"

#include <utility>

namespace engine {

const KeyValue* MapKeyValueStore::Find(std::string_view key) const {
  auto it = values_.find(key);
  return it != values_.end() ? &it->second : nullptr;
}

void MapKeyValueStore::Put(std::string_view key, KeyValue value) {
  auto it = values_.find(key);
  if (it != values_.end())
    it->second = std::move(value);
  else
    values_.emplace(std::string(key), std::move(value));
  // Set even when the new value equals the old one, as the two are not compared.
  pending_ = true;
}

void MapKeyValueStore::Erase(std::string_view key) {
  auto it = values_.find(key);
  if (it == values_.end()) return;
  values_.erase(it);
  pending_ = true;
}

void MapKeyValueStore::EraseAll() {
  if (values_.empty()) return;
  values_.clear();
  pending_ = true;
}

}  // namespace engine
