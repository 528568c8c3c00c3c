#include "engine/platform/sqlite_key_value_store.h"

#include <sqlite3.h>

#include <algorithm>
#include <ctime>
#include <limits>
#include <optional>
#include <system_error>
#include <utility>

#include <fmt/format.h>

#include "engine/core/log.h"

namespace engine {
namespace {

constexpr int kSchemaVersion = 1;

constexpr const char* kCreateSchema =
    "CREATE TABLE entries ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " int_value INTEGER,"
    " text_value TEXT,"
    " CHECK ((int_value IS NULL) <> (text_value IS NULL))"
    ") WITHOUT ROWID";

struct StatementDeleter {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

// Resets a statement when a step sequence ends, whichever way it ends.
class StatementUse {
public:
  explicit StatementUse(sqlite3_stmt* statement) : statement_(statement) {}
  ~StatementUse() {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
  }
  StatementUse(const StatementUse&) = delete;
  StatementUse& operator=(const StatementUse&) = delete;

private:
  sqlite3_stmt* statement_;
};

// Why opening failed, and whether that makes the file one to set aside.
struct OpenError {
  bool damaged = false;
  std::string reason;
  int code = SQLITE_OK;
};

bool IsDamage(int resultCode) {
  const int primary = resultCode & 0xFF;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

std::string UtcStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
  return text;
}

bool PathTaken(const std::filesystem::path& path) {
  std::error_code ignored;
  return std::filesystem::exists(std::filesystem::symlink_status(path, ignored));
}

// "<file>.damaged-<stamp>", then "-2", "-3"... until the name is free.
std::filesystem::path FreeAsideName(const std::filesystem::path& file) {
  const std::string base = file.string() + ".damaged-" + UtcStamp();
  for (int n = 1;; ++n) {
    std::filesystem::path candidate = n == 1 ? base : base + "-" + std::to_string(n);
    if (!PathTaken(candidate)) return candidate;
  }
}

std::filesystem::path WithSuffix(const std::filesystem::path& file, const char* suffix) {
  return std::filesystem::path(file.string() + suffix);
}

void SetLogAside(const std::filesystem::path& file, const std::filesystem::path& aside) {
  std::error_code ec;
  const std::filesystem::path log = WithSuffix(file, "-wal");
  if (std::filesystem::exists(log, ec)) {
    if (std::filesystem::file_size(log, ec) > 0 && !ec)
      std::filesystem::rename(log, WithSuffix(aside, "-wal"), ec);
    else
      std::filesystem::remove(log, ec);
  }
  std::filesystem::remove(WithSuffix(file, "-shm"), ec);
}

}  // namespace

class SqliteKeyValueStore::Connection {
public:
  ~Connection() {
    // Statements first: a connection with live statements does not close.
    begin_.reset();
    commit_.reset();
    rollback_.reset();
    upsert_.reset();
    erase_.reset();
    eraseAll_.reset();
    if (db_ != nullptr) sqlite3_close_v2(db_);
  }

  // Opens, checks and loads the store. On failure the connection is closed
  // before returning, so the file can be renamed.
  static std::unique_ptr<Connection> Open(const std::filesystem::path& file, int busyTimeoutMs, Values& values,
                                          OpenError& error) {
    auto connection = std::unique_ptr<Connection>(new Connection);
    if (!connection->OpenAndLoad(file, busyTimeoutMs, values, error)) return nullptr;
    return connection;
  }

  std::string lastError() const { return sqlite3_errmsg(db_); }

  bool Begin() { return Run(begin_.get()); }
  bool Commit() { return Run(commit_.get()); }
  void Rollback() {
    if (sqlite3_get_autocommit(db_) == 0) Run(rollback_.get());
  }
  bool EraseAll() { return Run(eraseAll_.get()); }

  bool Erase(std::string_view key) {
    StatementUse use(erase_.get());
    BindText(erase_.get(), 1, key);
    return Step(erase_.get());
  }

  bool Upsert(std::string_view key, const KeyValue& value) {
    StatementUse use(upsert_.get());
    BindText(upsert_.get(), 1, key);
    if (const auto* number = std::get_if<std::int32_t>(&value)) {
      sqlite3_bind_int(upsert_.get(), 2, *number);
      sqlite3_bind_null(upsert_.get(), 3);
    } else {
      sqlite3_bind_null(upsert_.get(), 2);
      BindText(upsert_.get(), 3, std::get<std::string>(value));
    }
    return Step(upsert_.get());
  }

private:
  Connection() = default;

  static bool Step(sqlite3_stmt* statement) {
    const int rc = sqlite3_step(statement);
    return rc == SQLITE_DONE || rc == SQLITE_ROW;
  }

  static void BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
  }

  bool Run(sqlite3_stmt* statement) {
    StatementUse use(statement);
    return Step(statement);
  }

  Statement Prepare(const char* sql, OpenError& error) {
    sqlite3_stmt* statement = nullptr;
    const int rc = sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr);
    if (rc != SQLITE_OK) {
      error = {IsDamage(rc), sqlite3_errmsg(db_), rc};
      sqlite3_finalize(statement);
      return nullptr;
    }
    return Statement(statement);
  }

  // Runs a statement that takes no parameters and returns at most one integer.
  std::optional<std::int64_t> RunFixed(const char* sql, OpenError& error) {
    Statement statement = Prepare(sql, error);
    if (!statement) return std::nullopt;
    const int rc = sqlite3_step(statement.get());
    if (rc == SQLITE_ROW) return sqlite3_column_int64(statement.get(), 0);
    if (rc == SQLITE_DONE) return 0;
    error = {IsDamage(rc), sqlite3_errmsg(db_), rc};
    return std::nullopt;
  }

  bool OpenAndLoad(const std::filesystem::path& file, int busyTimeoutMs, Values& values, OpenError& error) {
    const int rc = sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
      error = {false, db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(rc)};
      return false;
    }
    sqlite3_extended_result_codes(db_, 1);
    // Another copy of the game may hold the file briefly; wait rather than fail.
    sqlite3_busy_timeout(db_, busyTimeoutMs);
    // The game is the file's one user while it plays (one copy per save
    // folder), so the store keeps the file locked to itself: the log then
    // needs no shared-memory index beside it, which also keeps a store
    // readable on a disk with no room left.
    if (!RunFixed("PRAGMA locking_mode = EXCLUSIVE", error)) return false;

    // The first statement that reads the file: a file that is no database fails here.
    const std::optional<std::int64_t> version = RunFixed("PRAGMA user_version", error);
    if (!version) return false;
    if (!RunFixed("PRAGMA synchronous = FULL", error)) return false;

    if (*version == 0) {
      const std::optional<std::int64_t> tables = RunFixed("SELECT count(*) FROM sqlite_schema", error);
      if (!tables) return false;
      if (*tables != 0) {
        error = {true, "a database of another program"};
        return false;
      }
      // A fresh file goes over to the log before its table is made: the
      // switch then writes the header alone, and the table is one commit to
      // the log instead of a rollback journal's several syncs.
      if (!UseWriteAheadLog(error) || !CreateSchema(error)) return false;
    } else if (*version != kSchemaVersion) {
      error = {true, fmt::format("schema version {} where {} was expected", *version, kSchemaVersion)};
      return false;
    }

    return CheckIntegrity(error) && Load(values, error) && UseWriteAheadLog(error) && CanWrite(error) &&
           PrepareWrites(error);
  }

  bool CreateSchema(OpenError& error) {
    if (!RunFixed("BEGIN IMMEDIATE", error)) return false;
    if (!RunFixed(kCreateSchema, error) ||
        !RunFixed(fmt::format("PRAGMA user_version = {}", kSchemaVersion).c_str(), error) ||
        !RunFixed("COMMIT", error)) {
      OpenError ignored;
      RunFixed("ROLLBACK", ignored);
      return false;
    }
    return true;
  }

  bool CheckIntegrity(OpenError& error) {
    Statement check = Prepare("PRAGMA quick_check", error);
    if (!check) return false;
    const int rc = sqlite3_step(check.get());
    if (rc != SQLITE_ROW) {
      error = {IsDamage(rc), sqlite3_errmsg(db_), rc};
      return false;
    }
    const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
    if (verdict == nullptr || std::string_view(verdict) != "ok") {
      // The report spans lines; a log record is one line.
      std::string report = verdict != nullptr ? verdict : "no answer";
      std::replace(report.begin(), report.end(), '\n', ' ');
      error = {true, "integrity check: " + report};
      return false;
    }
    return true;
  }

  bool Load(Values& values, OpenError& error) {
    Statement select = Prepare("SELECT key, int_value, text_value FROM entries", error);
    if (!select) {
      // A plain SQL error here means the table or a column is missing: another schema.
      error.damaged = error.damaged || (error.code & 0xFF) == SQLITE_ERROR;
      return false;
    }
    int rc;
    while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
      auto* statement = select.get();
      if (sqlite3_column_type(statement, 0) != SQLITE_TEXT) {
        error = {true, "an entry whose key is not text"};
        return false;
      }
      std::string key(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)),
                      static_cast<std::size_t>(sqlite3_column_bytes(statement, 0)));
      const int intType = sqlite3_column_type(statement, 1);
      const int textType = sqlite3_column_type(statement, 2);
      if (intType == SQLITE_INTEGER && textType == SQLITE_NULL) {
        const std::int64_t number = sqlite3_column_int64(statement, 1);
        if (number < std::numeric_limits<std::int32_t>::min() || number > std::numeric_limits<std::int32_t>::max()) {
          error = {true, "the integer of \"" + key + "\" is not 32-bit"};
          return false;
        }
        values.insert_or_assign(std::move(key), KeyValue(std::in_place_type<std::int32_t>, static_cast<std::int32_t>(number)));
      } else if (intType == SQLITE_NULL && textType == SQLITE_TEXT) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 2));
        values.insert_or_assign(std::move(key), KeyValue(std::in_place_type<std::string>, text,
                                                         static_cast<std::size_t>(sqlite3_column_bytes(statement, 2))));
      } else {
        error = {true, "the value of \"" + key + "\" is neither an integer nor a text"};
        return false;
      }
    }
    if (rc != SQLITE_DONE) {
      error = {IsDamage(rc), sqlite3_errmsg(db_), rc};
      return false;
    }
    return true;
  }

  // Only a file known to be this store is switched (the switch writes its
  // header). Where shared memory cannot be had the mode stays as it was,
  // which keeps every guarantee too, at the cost of more syncs.
  bool UseWriteAheadLog(OpenError& error) { return RunFixed("PRAGMA journal_mode = WAL", error).has_value(); }

  // Reading goes on beside another connection's writing under the log, so a
  // store someone else is writing is found out here, as a locked one.
  bool CanWrite(OpenError& error) {
    if (!RunFixed("BEGIN IMMEDIATE", error)) return false;
    return RunFixed("COMMIT", error).has_value();
  }

  bool PrepareWrites(OpenError& error) {
    begin_ = Prepare("BEGIN IMMEDIATE", error);
    commit_ = Prepare("COMMIT", error);
    rollback_ = Prepare("ROLLBACK", error);
    upsert_ = Prepare(
        "INSERT INTO entries (key, int_value, text_value) VALUES (?1, ?2, ?3)"
        " ON CONFLICT (key) DO UPDATE SET int_value = excluded.int_value, text_value = excluded.text_value",
        error);
    erase_ = Prepare("DELETE FROM entries WHERE key = ?1", error);
    eraseAll_ = Prepare("DELETE FROM entries", error);
    return begin_ && commit_ && rollback_ && upsert_ && erase_ && eraseAll_;
  }

  sqlite3* db_ = nullptr;
  Statement begin_, commit_, rollback_, upsert_, erase_, eraseAll_;
};

std::unique_ptr<SqliteKeyValueStore> SqliteKeyValueStore::Open(const std::filesystem::path& file, int busyTimeoutMs) {
  const std::string name = file.string();
  if (file.has_parent_path()) {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) {
      Log::Error(fmt::format("Key-value store {} cannot be opened: cannot create its folder: {}", name, ec.message()));
      return nullptr;
    }
  }

  // SQLite takes a file of no bytes for an empty database; a store that lost
  // its contents is worth a word before it is written over.
  std::error_code sizeError;
  if (std::filesystem::is_regular_file(file, sizeError) && std::filesystem::file_size(file, sizeError) == 0 &&
      !sizeError)
    Log::Warning(fmt::format("Key-value store {} is an empty file (no bytes); a fresh store is made in it", name));

  Values values;
  OpenError error;
  std::unique_ptr<Connection> connection = Connection::Open(file, busyTimeoutMs, values, error);
  if (!connection && error.damaged) {
    const std::filesystem::path aside = FreeAsideName(file);
    // A rollback journal beside the file has already been replayed or
    // discarded by SQLite while the file was read.
    std::error_code ec;
    std::filesystem::rename(file, aside, ec);
    if (ec) {
      Log::Error(fmt::format("Key-value store {} is damaged ({}) and cannot be moved to {}: {}", name,
                             error.reason, aside.string(), ec.message()));
      return nullptr;
    }
    // A write-ahead log belongs to its file: left here it would be replayed
    // into the fresh store. It goes with the file (its index is rebuilt from it).
    SetLogAside(file, aside);
    Log::Warning(fmt::format("Key-value store {} could not be read ({}); moved it to {} and started a fresh store",
                             name, error.reason, aside.string()));
    values.clear();
    error = {};
    connection = Connection::Open(file, busyTimeoutMs, values, error);
  }
  if (!connection) {
    Log::Error(fmt::format("Key-value store {} cannot be opened: {}", name, error.reason));
    return nullptr;
  }
  return std::unique_ptr<SqliteKeyValueStore>(
      new SqliteKeyValueStore(file, std::move(connection), std::move(values)));
}

SqliteKeyValueStore::SqliteKeyValueStore(std::filesystem::path file, std::unique_ptr<Connection> connection,
                                         Values values)
    : file_(std::move(file)), connection_(std::move(connection)), values_(std::move(values)) {}

SqliteKeyValueStore::~SqliteKeyValueStore() = default;

bool SqliteKeyValueStore::WriteChanges() {
  if (!hasPendingChanges()) return true;
  if (WritePending()) {
    dirty_.clear();
    cleared_ = false;
    return true;
  }
  const std::string reason = connection_->lastError();
  connection_->Rollback();
  Log::Error(fmt::format("Key-value store {} could not be saved: {}; the changes are kept for the next flush",
                         file_.string(), reason));
  return false;
}

bool SqliteKeyValueStore::WritePending() {
  if (!connection_->Begin()) return false;
  if (cleared_ && !connection_->EraseAll()) return false;
  for (const std::string& key : dirty_) {
    auto it = values_.find(key);
    const bool written = it != values_.end() ? connection_->Upsert(key, it->second) : connection_->Erase(key);
    if (!written) return false;
  }
  return connection_->Commit();
}

const KeyValue* SqliteKeyValueStore::Find(std::string_view key) const {
  auto it = values_.find(key);
  return it != values_.end() ? &it->second : nullptr;
}

void SqliteKeyValueStore::Put(std::string_view key, KeyValue value) {
  auto it = values_.find(key);
  if (it != values_.end())
    it->second = std::move(value);
  else
    values_.emplace(std::string(key), std::move(value));
  dirty_.emplace(key);
}

void SqliteKeyValueStore::Erase(std::string_view key) {
  auto it = values_.find(key);
  if (it == values_.end()) return;
  values_.erase(it);
  dirty_.emplace(key);
}

void SqliteKeyValueStore::EraseAll() {
  values_.clear();
  dirty_.clear();
  cleared_ = true;
}

}  // namespace engine
