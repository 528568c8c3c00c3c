#include "engine/platform/sqlite_key_value_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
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
  bool newer = false;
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

// "<file>.<label>-<stamp>", then "-2", "-3"... until the name is free.
std::filesystem::path FreeAsideName(const std::filesystem::path& file, std::string_view label = "damaged") {
  const std::string base = file.string() + "." + std::string(label) + "-" + UtcStamp();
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

// The format number a store file's header gives (a database header keeps it
// big-endian at byte 60), read without opening it as a database, so a file of
// a later format is not changed by the look; nullopt for anything else.
std::optional<std::uint32_t> HeaderFormat(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::array<unsigned char, 64> header{};
  if (!in.read(reinterpret_cast<char*>(header.data()), header.size())) return std::nullopt;
  constexpr std::string_view kMagic("SQLite format 3\0", 16);
  if (std::string_view(reinterpret_cast<const char*>(header.data()), kMagic.size()) != kMagic) return std::nullopt;
  return (std::uint32_t{header[60]} << 24) | (std::uint32_t{header[61]} << 16) | (std::uint32_t{header[62]} << 8) |
         std::uint32_t{header[63]};
}

std::string NewerFormatReason(std::int64_t version) {
  return fmt::format("it is of format {}, newer than the {} this build writes", version, kSchemaVersion);
}

// A failed open that a read-only copy may get around: the file is there and
// readable, but it or its folder cannot be written.
bool MayBeReadOnly(const std::filesystem::path& file, const OpenError& error) {
  if (error.damaged || error.newer) return false;
  const int primary = error.code & 0xFF;
  if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) return false;
  std::error_code ec;
  return std::filesystem::is_regular_file(file, ec) && ::access(file.c_str(), R_OK) == 0;
}

// Syncs a folder, so a file renamed into it stays there after a crash.
void SyncFolder(const std::filesystem::path& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Log lines are one line each and never carry raw bytes of a stored key.
std::string ShownKey(std::string_view key) {
  constexpr std::size_t kLongest = 60;
  std::string shown = key.size() > kLongest ? std::string(key.substr(0, kLongest)) + "..." : std::string(key);
  return fmt::format("{:?}", shown);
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

  // Makes a new, empty store file at `file` without a moment in which a
  // half-made one stands there: the table is made in "<file>.new", which is
  // synced and renamed into place. False, with `error`, when it cannot be.
  static bool MakeFile(const std::filesystem::path& file, OpenError& error) {
    const std::filesystem::path draft = WithSuffix(file, ".new");
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) std::filesystem::remove(WithSuffix(draft, suffix), ec);
    {
      Connection connection;
      if (!connection.OpenFile(draft, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, 0, error) ||
          !connection.RunFixed("PRAGMA locking_mode = EXCLUSIVE", error) ||
          !connection.RunFixed("PRAGMA synchronous = FULL", error) || !connection.UseWriteAheadLog(error) ||
          !connection.CreateSchema(error)) {
        connection.Close();
        std::filesystem::remove(draft, ec);
        std::filesystem::remove(WithSuffix(draft, "-wal"), ec);
        return false;
      }
      // Closing folds the log into the file and syncs it.
      if (!connection.Close()) {
        error = {false, "the new file could not be closed"};
        return false;
      }
    }
    std::filesystem::rename(draft, file, ec);
    if (ec) {
      error = {false, "the new file could not be moved into place: " + ec.message()};
      std::filesystem::remove(draft, ec);
      return false;
    }
    SyncFolder(file.parent_path());
    return true;
  }

  // Opens and reads a store once, closing it again.
  static bool ReadOnce(const std::filesystem::path& file, int busyTimeoutMs, Values& values, OpenError& error) {
    Connection connection;
    const bool ok = connection.OpenAndLoad(file, busyTimeoutMs, values, error);
    connection.Close();
    return ok;
  }

  // Reads a store that cannot be written where it lies: a copy of the file and
  // its log in a private temporary folder is opened (and its log folded in)
  // instead, so nothing of the original is touched.
  static bool ReadCopy(const std::filesystem::path& file, int busyTimeoutMs, Values& values, OpenError& error) {
    std::string pattern = (std::filesystem::temp_directory_path() / "slicefield-read-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
      error = {false, "no temporary folder to read a copy in"};
      return false;
    }
    const std::filesystem::path folder(pattern);
    const std::filesystem::path copy = folder / file.filename();
    std::error_code ec;
    // The copies are this process's own, to write as reading needs.
    const auto own = std::filesystem::perms::owner_read | std::filesystem::perms::owner_write;
    std::filesystem::copy_file(file, copy, ec);
    if (!ec) std::filesystem::permissions(copy, own, ec);
    if (!ec && std::filesystem::exists(WithSuffix(file, "-wal"), ec)) {
      std::filesystem::copy_file(WithSuffix(file, "-wal"), WithSuffix(copy, "-wal"), ec);
      if (!ec) std::filesystem::permissions(WithSuffix(copy, "-wal"), own, ec);
    }
    bool ok = false;
    if (ec) {
      error = {false, "the file could not be copied to be read: " + ec.message()};
    } else {
      // A version check on the copy alone: it is never set aside, being a copy.
      ok = ReadOnce(copy, busyTimeoutMs, values, error);
    }
    std::filesystem::remove_all(folder, ec);
    return ok;
  }

  // A whole copy of the store, its log included, in a new file.
  bool CopyTo(const std::filesystem::path& to, std::string& reason) {
    Statement copy;
    OpenError error;
    copy = Prepare("VACUUM INTO ?1", error);
    if (copy) {
      BindText(copy.get(), 1, to.string());
      if (Step(copy.get())) return true;
      reason = lastError();
    } else {
      reason = error.reason;
    }
    return false;
  }

  void KeepLogOnClose() { sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr); }

  std::string lastError() const { return sqlite3_errmsg(db_); }
  int lastErrorCode() const { return sqlite3_extended_errcode(db_); }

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

  bool OpenFile(const std::filesystem::path& file, int flags, int busyTimeoutMs, OpenError& error) {
    const int rc = sqlite3_open_v2(file.c_str(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) {
      error = {false, db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(rc), rc};
      return false;
    }
    sqlite3_extended_result_codes(db_, 1);
    // Another copy of the game may hold the file briefly; wait rather than fail.
    sqlite3_busy_timeout(db_, busyTimeoutMs);
    return true;
  }

  // False when the connection would not close (it is dropped all the same).
  bool Close() {
    begin_.reset();
    commit_.reset();
    rollback_.reset();
    upsert_.reset();
    erase_.reset();
    eraseAll_.reset();
    if (db_ == nullptr) return true;
    const int rc = sqlite3_close(db_);
    if (rc != SQLITE_OK) sqlite3_close_v2(db_);
    db_ = nullptr;
    return rc == SQLITE_OK;
  }

  bool OpenAndLoad(const std::filesystem::path& file, int busyTimeoutMs, Values& values, OpenError& error) {
    file_ = file.string();
    if (!OpenFile(file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, busyTimeoutMs, error)) return false;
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
    } else if (*version > kSchemaVersion) {
      // Left for the build that wrote it, exactly as it is: no fold of its log on closing.
      sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
      error = {false, NewerFormatReason(*version), SQLITE_OK, true};
      return false;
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
    // An entry against the table's kind rule is one odd value, which loading
    // reports on its own; only damage to the file itself fails the check.
    if (!RunFixed("PRAGMA ignore_check_constraints = ON", error)) return false;
    const bool sound = CheckPages(error);
    OpenError ignored;
    RunFixed("PRAGMA ignore_check_constraints = OFF", ignored);
    return sound;
  }

  bool CheckPages(OpenError& error) {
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

  // A value the store cannot hold is read as absent, with a warning naming
  // its key: one odd entry costs that entry, not the whole store.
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
      // Asked before the text is read: reading it as text converts it.
      const int keyType = sqlite3_column_type(statement, 0);
      const int intType = sqlite3_column_type(statement, 1);
      const int textType = sqlite3_column_type(statement, 2);
      const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
      std::string key = keyText != nullptr
                            ? std::string(keyText, static_cast<std::size_t>(sqlite3_column_bytes(statement, 0)))
                            : std::string();
      if (keyType != SQLITE_TEXT) {
        Log::Warning(
            fmt::format("Key-value store {}: an entry whose key {} is not a text is left out", file_, ShownKey(key)));
        continue;
      }
      std::string odd;
      if (intType == SQLITE_INTEGER && textType == SQLITE_NULL) {
        const std::int64_t number = sqlite3_column_int64(statement, 1);
        if (number >= std::numeric_limits<std::int32_t>::min() && number <= std::numeric_limits<std::int32_t>::max()) {
          values.insert_or_assign(std::move(key),
                                  KeyValue(std::in_place_type<std::int32_t>, static_cast<std::int32_t>(number)));
          continue;
        }
        odd = fmt::format("the integer {} is not 32-bit", number);
      } else if (intType == SQLITE_NULL && textType == SQLITE_TEXT) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 2));
        values.insert_or_assign(std::move(key), KeyValue(std::in_place_type<std::string>, text,
                                                         static_cast<std::size_t>(sqlite3_column_bytes(statement, 2))));
        continue;
      } else {
        const auto kind = [](int type) {
          switch (type) {
            case SQLITE_INTEGER: return "an integer";
            case SQLITE_FLOAT: return "a real number";
            case SQLITE_TEXT: return "a text";
            case SQLITE_BLOB: return "bytes";
            default: return "nothing";
          }
        };
        odd = intType != SQLITE_NULL && textType != SQLITE_NULL
                  ? fmt::format("it holds both {} and {}", kind(intType), kind(textType))
                  : fmt::format("it holds {}", kind(intType != SQLITE_NULL ? intType : textType));
      }
      Log::Warning(
          fmt::format("Key-value store {}: the value of {} reads as absent ({}, where an integer of 32 bits "
                      "or a text belongs); the rest of the store is read",
                      file_, ShownKey(key), odd));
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
  std::string file_;
  Statement begin_, commit_, rollback_, upsert_, erase_, eraseAll_;
};

std::unique_ptr<SqliteKeyValueStore> SqliteKeyValueStore::Open(const std::filesystem::path& file, int busyTimeoutMs,
                                                               OpenFailure* failure) {
  const std::string name = file.string();
  const auto fail = [&](OpenFailure why) -> std::unique_ptr<SqliteKeyValueStore> {
    if (failure) *failure = why;
    return nullptr;
  };
  if (failure) *failure = OpenFailure::None;
  if (file.has_parent_path()) {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) {
      Log::Error(fmt::format("Key-value store {} cannot be opened: cannot create its folder: {}", name, ec.message()));
      return fail(OpenFailure::Unavailable);
    }
  }

  // A draft a run stopped on its way to making the file.
  for (const char* suffix : {".new", ".new-wal", ".new-journal"}) {
    std::error_code ignored;
    std::filesystem::remove(WithSuffix(file, suffix), ignored);
  }

  // A store of a later format is not even opened: opening may fold its log in.
  if (const std::optional<std::uint32_t> format = HeaderFormat(file); format && *format > kSchemaVersion) {
    Log::Error(fmt::format("Key-value store {} cannot be opened: {}", name, NewerFormatReason(*format)));
    return fail(OpenFailure::NewerFormat);
  }

  // SQLite takes a file of no bytes for an empty database; a store that lost
  // its contents is worth a word before it is written over. A new store never
  // stands at its path empty (it is made aside and moved in), so this is not
  // a first run that was stopped.
  std::error_code sizeError;
  const bool present = std::filesystem::exists(std::filesystem::symlink_status(file, sizeError));
  if (present && std::filesystem::is_regular_file(file, sizeError) &&
      std::filesystem::file_size(file, sizeError) == 0 && !sizeError)
    Log::Warning(fmt::format("Key-value store {} is an empty file (no bytes); a fresh store is made in it", name));

  Values values;
  OpenError error;
  std::unique_ptr<Connection> connection;
  if (!present && !Connection::MakeFile(file, error)) {
    Log::Error(fmt::format("Key-value store {} cannot be opened: {}", name, error.reason));
    return fail(OpenFailure::Unavailable);
  }
  connection = Connection::Open(file, busyTimeoutMs, values, error);
  if (!connection && error.newer) {
    Log::Error(fmt::format("Key-value store {} cannot be opened: {}", name, error.reason));
    return fail(OpenFailure::NewerFormat);
  }
  if (!connection && MayBeReadOnly(file, error)) {
    const std::string reason = error.reason;
    values.clear();
    OpenError readError;
    if (Connection::ReadCopy(file, busyTimeoutMs, values, readError)) {
      Log::Warning(
          fmt::format("Key-value store {} can be read but not written ({}); its progress is played with "
                      "and nothing of this run can be kept",
                      name, reason));
      auto store =
          std::unique_ptr<SqliteKeyValueStore>(new SqliteKeyValueStore(file, nullptr, std::move(values), true));
      return store;
    }
    if (readError.newer) {
      Log::Error(fmt::format("Key-value store {} cannot be opened: {}", name, readError.reason));
      return fail(OpenFailure::NewerFormat);
    }
    values.clear();
  }
  if (!connection && error.damaged) {
    const std::filesystem::path aside = FreeAsideName(file);
    // A rollback journal beside the file has already been replayed or
    // discarded by SQLite while the file was read.
    std::error_code ec;
    std::filesystem::rename(file, aside, ec);
    if (ec) {
      Log::Error(fmt::format("Key-value store {} is damaged ({}) and cannot be moved to {}: {}", name, error.reason,
                             aside.string(), ec.message()));
      return fail(OpenFailure::Unavailable);
    }
    // A write-ahead log belongs to its file: left here it would be replayed
    // into the fresh store. It goes with the file (its index is rebuilt from it).
    SetLogAside(file, aside);
    Log::Warning(fmt::format("Key-value store {} could not be read ({}); moved it to {} and started a fresh store",
                             name, error.reason, aside.string()));
    values.clear();
    error = {};
    if (Connection::MakeFile(file, error)) connection = Connection::Open(file, busyTimeoutMs, values, error);
  }
  if (!connection) {
    Log::Error(fmt::format("Key-value store {} cannot be opened: {}", name, error.reason));
    return fail(OpenFailure::Unavailable);
  }
  return std::unique_ptr<SqliteKeyValueStore>(
      new SqliteKeyValueStore(file, std::move(connection), std::move(values), false));
}

SqliteKeyValueStore::SqliteKeyValueStore(std::filesystem::path file, std::unique_ptr<Connection> connection,
                                         Values values, bool readOnly)
    : file_(std::move(file)), connection_(std::move(connection)), values_(std::move(values)), readOnly_(readOnly) {
  RememberIdentity();
}

SqliteKeyValueStore::~SqliteKeyValueStore() {
  // Changes whose sync failed are in the log beyond what the connection
  // counts as saved; folding the log in on closing would drop them with it.
  // Left as it is, the log gives them to the next open.
  if (unconfirmed_ && connection_) connection_->KeepLogOnClose();
}

void SqliteKeyValueStore::RememberIdentity() {
  struct stat info {};
  if (::stat(file_.c_str(), &info) == 0) {
    device_ = info.st_dev;
    inode_ = info.st_ino;
  }
  // The log is made when the store opens and kept while it is open.
  if (::stat(WithSuffix(file_, "-wal").c_str(), &info) == 0) {
    logDevice_ = info.st_dev;
    logInode_ = info.st_ino;
  }
}

bool SqliteKeyValueStore::StillInPlace() const {
  struct stat info {};
  return connection_ && ::stat(file_.c_str(), &info) == 0 && info.st_dev == device_ && info.st_ino == inode_;
}

bool SqliteKeyValueStore::ChangesReachedTheFile() const {
  if (!connection_ || readOnly_) return false;
  Values onDisk;
  OpenError error;
  return Connection::ReadCopy(file_, kDefaultBusyTimeoutMs, onDisk, error) && onDisk == values_;
}

std::optional<std::filesystem::path> SqliteKeyValueStore::KeepCopyAside(std::string_view label, std::string& reason) {
  if (!connection_) {
    reason = "the store is not open for writing";
    return std::nullopt;
  }
  const std::filesystem::path aside = FreeAsideName(file_, label);
  if (!connection_->CopyTo(aside, reason)) return std::nullopt;
  return aside;
}

bool SqliteKeyValueStore::WriteChanges() {
  if (!hasPendingChanges()) return true;
  if (readOnly_) {
    Log::Error(fmt::format("Key-value store {} could not be saved: it can be read but not written", file_.string()));
    return false;
  }
  if (!StillInPlace()) return Remake();
  if (WritePending()) {
    dirty_.clear();
    cleared_ = false;
    unconfirmed_ = false;
    return true;
  }
  const std::string reason = connection_->lastError();
  const int code = connection_->lastErrorCode();
  connection_->Rollback();
  // A commit whose sync failed may have its changes in the log, where the
  // next open finds them, if the log is not folded in on closing.
  if (code == SQLITE_IOERR_FSYNC || code == SQLITE_IOERR_DIR_FSYNC) unconfirmed_ = true;
  Log::Error(fmt::format("Key-value store {} could not be saved: {}; the changes are kept for the next flush",
                         file_.string(), reason));
  return false;
}

bool SqliteKeyValueStore::Remake() {
  const std::string name = file_.string();
  if (connection_) {
    Log::Warning(
        fmt::format("Key-value store {} is no longer in its folder (deleted or replaced while the game ran); "
                    "the whole progress is written into a new one there",
                    name));
    // What the old file had goes with it; closing it touches nothing at the path.
    connection_.reset();
  }
  if (beforeRemaking_ && !beforeRemaking_()) return false;
  std::error_code ec;
  // The old file's log, if it is still at the path, would be replayed into
  // the new file; another file's log goes aside with that file, below.
  const std::filesystem::path log = WithSuffix(file_, "-wal");
  struct stat info {};
  if (::stat(log.c_str(), &info) == 0 && info.st_dev == logDevice_ && info.st_ino == logInode_)
    std::filesystem::remove(log, ec);
  std::filesystem::remove(WithSuffix(file_, "-shm"), ec);
  if (std::filesystem::exists(std::filesystem::symlink_status(file_, ec))) {
    // Another file put in its place is kept, not written over.
    const std::filesystem::path aside = FreeAsideName(file_, "replaced");
    std::filesystem::rename(file_, aside, ec);
    if (ec) {
      Log::Error(
          fmt::format("Key-value store {} could not be saved: the file now in its place cannot be moved to {}: {}",
                      name, aside.string(), ec.message()));
      return false;
    }
    SetLogAside(file_, aside);
    Log::Warning(fmt::format("Key-value store {}: the file put in its place is moved to {}", name, aside.string()));
  }
  std::filesystem::create_directories(file_.parent_path(), ec);
  OpenError error;
  Values ignored;
  if (ec) {
    error = {false, "its folder cannot be made again: " + ec.message()};
  } else if (Connection::MakeFile(file_, error)) {
    connection_ = Connection::Open(file_, kDefaultBusyTimeoutMs, ignored, error);
  }
  if (!connection_) {
    Log::Error(
        fmt::format("Key-value store {} could not be saved: no new store could be made there ({}); the changes "
                    "are kept for the next flush",
                    name, error.reason));
    return false;
  }
  RememberIdentity();
  // Everything is written, not only what changed since the last flush.
  cleared_ = true;
  dirty_.clear();
  for (const auto& [key, value] : values_) dirty_.insert(key);
  if (WritePending()) {
    dirty_.clear();
    cleared_ = false;
    unconfirmed_ = false;
    return true;
  }
  const std::string reason = connection_->lastError();
  connection_->Rollback();
  Log::Error(
      fmt::format("Key-value store {} could not be saved: {}; the changes are kept for the next flush", name, reason));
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
