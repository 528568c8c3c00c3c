/*
 * Implements the typed public calls on top of five hooks that a derived store supplies, so each
 * kind of store differs only in how it looks up, changes and writes its values. Setters wrap the
 * value in the variant; getters ask for one kind and fall back to the default when the key is
 * absent or holds the other.
 */
#include "engine/platform/key_value_store.h"

namespace engine {

int KeyValueStore::GetInt(std::string_view key, int defaultValue) const {
  const KeyValue* value = Find(key);
  const auto* number = value != nullptr ? std::get_if<std::int32_t>(value) : nullptr;
  return number != nullptr ? *number : defaultValue;
}

void KeyValueStore::SetInt(std::string_view key, int value) {
  Put(key, KeyValue(std::in_place_type<std::int32_t>, value));
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view defaultValue) const {
  const KeyValue* value = Find(key);
  const auto* text = value != nullptr ? std::get_if<std::string>(value) : nullptr;
  return text != nullptr ? *text : std::string(defaultValue);
}

void KeyValueStore::SetString(std::string_view key, std::string_view value) {
  Put(key, KeyValue(std::in_place_type<std::string>, value));
}

// A text gives false inside an engaged optional, so testing the result itself as a bool only asks
// whether the key exists.
std::optional<bool> KeyValueStore::HoldsInt(std::string_view key) const {
  const KeyValue* value = Find(key);
  if (value == nullptr) return std::nullopt;
  return std::holds_alternative<std::int32_t>(*value);
}

bool KeyValueStore::Flush() {
  if (WriteChanges()) return true;
  ++failedFlushes_;
  return false;
}

std::optional<std::filesystem::path> KeyValueStore::KeepCopyAside(std::string_view, std::string& reason) {
  reason = "the store is kept in memory only";
  return std::nullopt;
}

bool KeyValueStore::HasKey(std::string_view key) const { return Find(key) != nullptr; }

void KeyValueStore::DeleteKey(std::string_view key) { Erase(key); }

void KeyValueStore::DeleteAll() { EraseAll(); }

}  // namespace engine
