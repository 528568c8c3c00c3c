#pragma once
// A key-value store whose values live in a map in memory, marked pending
// whenever they change: what a store that writes its whole state at once
// (to memory, to one snapshot value) keeps between flushes. Subclasses say
// how a flush writes the map.

#include <map>
#include <string>
#include <string_view>

#include "engine/platform/key_value_store.h"

namespace engine {

class MapKeyValueStore : public KeyValueStore {
public:
  using Values = std::map<std::string, KeyValue, std::less<>>;

  std::size_t size() const override { return values_.size(); }
  // True when something changed since the last successful flush.
  bool hasPendingChanges() const { return pending_; }

protected:
  const KeyValue* Find(std::string_view key) const override;
  void Put(std::string_view key, KeyValue value) override;
  void Erase(std::string_view key) override;
  void EraseAll() override;

  Values values_;
  bool pending_ = false;
};

}  // namespace engine
