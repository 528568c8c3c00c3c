#pragma once
// The key-value store on disk: one SQLite file. Every value is cached in
// memory when the store opens and reads never touch the file; Flush() writes
// the changes since the last flush in one transaction, synced to disk, so a
// crash keeps either all of a flush or none of it.

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/platform/key_value_store.h"

namespace engine {

class SqliteKeyValueStore : public KeyValueStore {
public:
  // Opens the store, creating it and its folders when missing. A file that is
  // not a usable store (not a database, corrupted, another schema) is renamed
  // to "<file>.damaged-<UTC time>", with a warning, and a fresh store is made
  // in its place. Returns nullptr, having logged an error, when no store can be
  // had at that path (no permission, locked, or the damaged file cannot be
  // moved aside); a file is never replaced. A file of no bytes is taken as an
  // empty store, with a warning. A file another connection is writing is
  // waited for up to `busyTimeoutMs`, then taken as locked.
  //
  // Saves go through a write-ahead log ("<file>-wal"): a flush appends the
  // changed pages and syncs once, and the log is folded into the file from
  // time to time and when the store closes. Either way a flush is whole or
  // absent after a crash. While open the store keeps the file locked to
  // itself; other connections wait, then fail as on a locked file.
  static constexpr int kDefaultBusyTimeoutMs = 2000;
  static std::unique_ptr<SqliteKeyValueStore> Open(const std::filesystem::path& file,
                                                   int busyTimeoutMs = kDefaultBusyTimeoutMs);

  // Changes that were not flushed are dropped with the store.
  ~SqliteKeyValueStore() override;
  SqliteKeyValueStore(const SqliteKeyValueStore&) = delete;
  SqliteKeyValueStore& operator=(const SqliteKeyValueStore&) = delete;

  const std::filesystem::path& file() const { return file_; }
  // True when something changed since the last successful flush.
  bool hasPendingChanges() const { return cleared_ || !dirty_.empty(); }

protected:
  bool WriteChanges() override;
  const KeyValue* Find(std::string_view key) const override;
  void Put(std::string_view key, KeyValue value) override;
  void Erase(std::string_view key) override;
  void EraseAll() override;

private:
  class Connection;
  using Values = std::map<std::string, KeyValue, std::less<>>;

  SqliteKeyValueStore(std::filesystem::path file, std::unique_ptr<Connection> connection, Values values);

  bool WritePending();

  std::filesystem::path file_;
  std::unique_ptr<Connection> connection_;
  Values values_;
  // Keys changed or deleted since the last flush; after DeleteAll, only the
  // keys set since then.
  std::set<std::string, std::less<>> dirty_;
  bool cleared_ = false;
};

}  // namespace engine
