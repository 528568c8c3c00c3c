/*
 * Loads a whole key-value map from one JSON text at construction and writes the whole map back on
 * each flush. The constructor passes the slot's text through Decode into values_, and WriteChanges
 * sends values_ through Encode to the slot. The two share unreadable_: once the constructor sets
 * it, no flush of this object reaches the slot.
 */
#include "engine/platform/snapshot_key_value_store.h"

#include <limits>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"

namespace engine {

namespace {
// Encode writes this number and Decode accepts no other, so raising it alone makes existing texts
// count as damaged and be set aside.
constexpr int kVersion = 1;
}  // namespace

SnapshotKeyValueStore::SnapshotKeyValueStore(std::unique_ptr<ValueSlot> slot) : slot_(std::move(slot)) {
  std::optional<std::string> text;
  std::string error;
  if (!slot_->Read(text, error)) {
    unreadable_ = true;
    Log::Error(fmt::format("The saved progress in {} cannot be read ({}); this run's progress will not be kept",
                           slot_->name(), error));
    return;
  }
  // An empty slot is no failure: the store starts empty and may be flushed.
  if (!text) return;
  std::optional<Values> values = Decode(*text, error);
  if (values) {
    values_ = std::move(*values);
    return;
  }
  // Kept apart from `error`, which still holds Decode's reason for both messages below.
  std::string asideError;
  if (!slot_->SetAside(*text, asideError)) {
    // Writing over it would lose what may still be rescued.
    unreadable_ = true;
    Log::Error(
        fmt::format("The saved progress in {} is damaged ({}) and cannot be set aside ({}); this run's "
                    "progress will not be kept",
                    slot_->name(), error, asideError));
    return;
  }
  Log::Warning(fmt::format("The saved progress in {} was damaged ({}); it was set aside and play starts afresh",
                           slot_->name(), error));
}

std::string SnapshotKeyValueStore::Encode(const Values& values) {
  nlohmann::json held = nlohmann::json::object();
  for (const auto& [key, value] : values) {
    if (const auto* i = std::get_if<std::int32_t>(&value))
      held[key] = *i;
    else
      held[key] = std::get<std::string>(value);
  }
  return nlohmann::json{{"version", kVersion}, {"values", std::move(held)}}.dump();
}

std::optional<SnapshotKeyValueStore::Values> SnapshotKeyValueStore::Decode(const std::string& text,
                                                                           std::string& error) {
  // With exceptions turned off, malformed text comes back as a discarded value instead of
  // throwing.
  const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded()) {
    error = "not JSON";
    return std::nullopt;
  }
  // The contains() test must come first, since operator[] on a const object requires the key to
  // exist.
  if (!doc.is_object() || !doc.contains("version") || doc["version"] != kVersion) {
    error = fmt::format("not a store of version {}", kVersion);
    return std::nullopt;
  }
  if (!doc.contains("values") || !doc["values"].is_object()) {
    error = "no values";
    return std::nullopt;
  }
  Values values;
  for (const auto& [key, value] : doc["values"].items()) {
    if (value.is_string()) {
      values.emplace(key, value.get<std::string>());
    } else if (value.is_number_integer() && value.get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min() &&
               value.get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max()) {
      values.emplace(key, static_cast<std::int32_t>(value.get<std::int64_t>()));
    } else {
      // One bad value refuses the whole text: 2147483648 is one past the range, and 3.0 parses as
      // a float.
      error = fmt::format("the value of \"{}\" is neither a 32-bit integer nor a text", key);
      return std::nullopt;
    }
  }
  return values;
}

bool SnapshotKeyValueStore::WriteChanges() {
  if (unreadable_) {
    Log::Error(fmt::format("Key-value store flush failed: the saved progress in {} could not be read", slot_->name()));
    return false;
  }
  std::string error;
  if (!slot_->Write(Encode(values_), error)) {
    Log::Error(fmt::format("Key-value store flush failed: {} refused the write ({})", slot_->name(), error));
    return false;
  }
  // Reached only after an accepted write; a refused one leaves pending_ as it was.
  pending_ = false;
  return true;
}

}  // namespace engine
