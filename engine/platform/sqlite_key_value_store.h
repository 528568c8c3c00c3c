#pragma once
// The key-value store on disk: one SQLite file. Every value is cached in
// memory when the store opens and reads never touch the file; Flush() writes
// the changes since the last flush in one transaction, synced to disk, so a
// crash keeps either all of a flush or none of it.

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/platform/key_value_store.h"

namespace engine {

class SqliteKeyValueStore : public KeyValueStore {
public:
  // Why Open gave no store.
  enum class OpenFailure {
    None,
    // No store can be had at the path (no permission and no file to read,
    // locked, or a damaged file that cannot be moved aside).
    Unavailable,
    // The file is a store of a later format than this build writes: it is
    // left exactly as it is, for the build that made it.
    NewerFormat,
  };

  // Opens the store, creating it and its folders when missing. A file that is
  // not a usable store (not a database, corrupted, another schema) is renamed
  // to "<file>.damaged-<UTC time>", with a warning, and a fresh store is made
  // in its place; a single value the store cannot hold (a real number, bytes,
  // an integer past 32 bits) is read as absent, with a warning naming its key.
  // Returns nullptr, having logged an error and set `failure`, when no store
  // can be had at that path; a file is never replaced. A file that can be read
  // but not written (a read-only folder) opens read-only: its values are there
  // and every flush fails. A new file is made under a temporary name and
  // moved into place once it holds its table, so a run killed on the way
  // leaves no file; a file of no bytes is taken as an empty store, with a
  // warning. A file another connection is writing is waited for up to
  // `busyTimeoutMs`, then taken as locked.
  //
  // Saves go through a write-ahead log ("<file>-wal"): a flush appends the
  // changed pages and syncs once, and the log is folded into the file from
  // time to time and when the store closes. Either way a flush is whole or
  // absent after a crash. While open the store keeps the file locked to
  // itself; other connections wait, then fail as on a locked file.
  static constexpr int kDefaultBusyTimeoutMs = 2000;
  static std::unique_ptr<SqliteKeyValueStore> Open(const std::filesystem::path& file,
                                                   int busyTimeoutMs = kDefaultBusyTimeoutMs,
                                                   OpenFailure* failure = nullptr);

  // Changes that were not flushed are dropped with the store.
  ~SqliteKeyValueStore() override;
  SqliteKeyValueStore(const SqliteKeyValueStore&) = delete;
  SqliteKeyValueStore& operator=(const SqliteKeyValueStore&) = delete;

  const std::filesystem::path& file() const { return file_; }
  // True when something changed since the last successful flush.
  bool hasPendingChanges() const { return cleared_ || !dirty_.empty(); }
  bool canSave() const override { return !readOnly_; }
  std::size_t size() const override { return values_.size(); }
  std::optional<std::filesystem::path> KeepCopyAside(std::string_view label, std::string& reason) override;
  // After a failed flush: whether the file (with its log) holds every value
  // as memory does, which happens when the changes were written and only the
  // disk's confirmation (a sync) failed. The log is then kept on closing, so
  // the next open finds them.
  bool ChangesReachedTheFile() const;

  // A flush finds out when the file it writes is no longer at its path (its
  // folder or the file deleted, or another file put there while the game
  // ran), and writes the whole state into a new file there. This is called
  // first; returning false, having logged why, fails the flush instead (the
  // game takes its folder's lock again here).
  void beforeRemaking(std::function<bool()> check) { beforeRemaking_ = std::move(check); }

protected:
  bool WriteChanges() override;
  const KeyValue* Find(std::string_view key) const override;
  void Put(std::string_view key, KeyValue value) override;
  void Erase(std::string_view key) override;
  void EraseAll() override;

private:
  class Connection;
  using Values = std::map<std::string, KeyValue, std::less<>>;

  SqliteKeyValueStore(std::filesystem::path file, std::unique_ptr<Connection> connection, Values values, bool readOnly);

  bool WritePending();
  // Whether the file at the path is still the one this store opened.
  bool StillInPlace() const;
  void RememberIdentity();
  // Makes a new file at the path and writes every value into it.
  bool Remake();

  std::filesystem::path file_;
  std::unique_ptr<Connection> connection_;
  Values values_;
  // Keys changed or deleted since the last flush; after DeleteAll, only the
  // keys set since then.
  std::set<std::string, std::less<>> dirty_;
  bool cleared_ = false;
  bool readOnly_ = false;
  // A sync failed since the last flush that succeeded.
  bool unconfirmed_ = false;
  // The file this store writes, as the file system knows it.
  dev_t device_ = 0;
  ino_t inode_ = 0;
  dev_t logDevice_ = 0;
  ino_t logInode_ = 0;
  std::function<bool()> beforeRemaking_;
};

}  // namespace engine
