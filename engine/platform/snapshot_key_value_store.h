#pragma once
// A key-value store kept whole as one text in a slot that is written at once
// (the browser's storage, where a value is replaced whole or not at all).
// Every value is held in memory; Flush() writes all of them as one text, so
// the slot holds either the last flush or the one before, never a mix.
//
// The text is JSON: {"version": 1, "values": {"key": 3, "name": "text"}}.
// A slot whose text is not a store of this kind is set aside (its text kept
// under the slot's aside name, with a warning) and the store starts empty.

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/platform/map_key_value_store.h"

namespace engine {

// Where the store's text lives.
class ValueSlot {
public:
  virtual ~ValueSlot() = default;
  // The text, nullopt when the slot is empty; false (with the reason) when
  // the slot cannot be read at all.
  virtual bool Read(std::optional<std::string>& text, std::string& error) = 0;
  // Replaces the text whole; false (with the reason) when it was refused.
  virtual bool Write(const std::string& text, std::string& error) = 0;
  // Keeps a text that could not be read as a store beside the slot.
  virtual bool SetAside(const std::string& text, std::string& error) = 0;
  // Names the slot in messages.
  virtual std::string name() const = 0;
};

class SnapshotKeyValueStore : public MapKeyValueStore {
public:
  // Reads the slot. A slot that cannot be read gives a store whose every
  // flush fails (having logged why), so that nothing is overwritten.
  explicit SnapshotKeyValueStore(std::unique_ptr<ValueSlot> slot);

  // The store's text for these values, and the values of a text (nullopt,
  // with the reason, when the text is not a store).
  static std::string Encode(const Values& values);
  static std::optional<Values> Decode(const std::string& text, std::string& error);

protected:
  bool WriteChanges() override;

private:
  std::unique_ptr<ValueSlot> slot_;
  bool unreadable_ = false;
};

}  // namespace engine
