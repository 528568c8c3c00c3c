#pragma once
// A persistent store of 32-bit integers and texts under text keys. Reads of an
// absent key, or of a key that holds the other kind of value, give the
// default. Changes are kept until Flush() writes them to storage.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

static_assert(sizeof(int) == sizeof(std::int32_t), "stored integers are 32-bit ints");

using KeyValue = std::variant<std::int32_t, std::string>;

class KeyValueStore {
public:
  virtual ~KeyValueStore() = default;

  int GetInt(std::string_view key, int defaultValue = 0) const;
  void SetInt(std::string_view key, int value);
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
  void SetString(std::string_view key, std::string_view value);
  // True for a key of either kind.
  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // The kind of value under the key: true for an integer, false for a text;
  // nullopt for an absent key.
  std::optional<bool> HoldsInt(std::string_view key) const;

  // Keys held, of either kind.
  virtual std::size_t size() const = 0;
  // False for a store whose flushes can never succeed (a read-only folder).
  virtual bool canSave() const { return true; }
  // Keeps a copy of the store as it is now beside it, named with `label`
  // ("<file>.<label>-<UTC time>"), and returns its path; nullopt with
  // `reason` when no copy can be made.
  virtual std::optional<std::filesystem::path> KeepCopyAside(std::string_view label, std::string& reason);

  // Writes every change since the last successful flush. On failure it logs an
  // error, returns false and keeps the changes for the next flush.
  bool Flush();
  // Flushes that failed so far, whether or not a later one caught up.
  int failedFlushCount() const { return failedFlushes_; }

protected:
  // Flush() without the bookkeeping.
  virtual bool WriteChanges() = 0;
  virtual const KeyValue* Find(std::string_view key) const = 0;
  virtual void Put(std::string_view key, KeyValue value) = 0;
  virtual void Erase(std::string_view key) = 0;
  virtual void EraseAll() = 0;

private:
  int failedFlushes_ = 0;
};

}  // namespace engine
