#include "platform/store/KeyValueStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"

namespace sl {

namespace {

// The kind column: which of the two value kinds a row holds.
constexpr int kKindInt = 0;
constexpr int kKindString = 1;

std::string Quoted(std::string_view s) { return "'" + std::string(s) + "'"; }

std::string DbError(sqlite3* db) {
  if (!db) return "out of memory";
  return std::string(sqlite3_errmsg(db)) + " (code " + std::to_string(sqlite3_extended_errcode(db)) + ")";
}

bool Exec(sqlite3* db, const char* sql, std::string& error) {
  char* msg = nullptr;
  int rc = sqlite3_exec(db, sql, nullptr, nullptr, &msg);
  if (rc == SQLITE_OK) return true;
  error = std::string(msg ? msg : sqlite3_errstr(rc)) + " (code " + std::to_string(sqlite3_extended_errcode(db)) + ")";
  sqlite3_free(msg);
  return false;
}

// Steps a statement that returns no rows and resets it for the next use.
bool StepDone(sqlite3* db, sqlite3_stmt* stmt, std::string& error) {
  int rc = sqlite3_step(stmt);
  bool ok = rc == SQLITE_DONE;
  if (!ok) error = DbError(db);
  sqlite3_reset(stmt);
  sqlite3_clear_bindings(stmt);
  return ok;
}

}  // namespace

KeyValueStore::KeyValueStore(std::string path, KeyValueStoreOptions options)
    : path_(std::move(path)), options_(options) {
  Open();
}

KeyValueStore::KeyValueStore(Runtime& runtime, std::string path, KeyValueStoreOptions options)
    : KeyValueStore(std::move(path), options) {
  runtime_ = &runtime;
  hookId_ = runtime.AddHook(Phase::Destroys, [this] { Flush(); }, "KeyValueStore.Flush", kFlushOrder);
}

KeyValueStore::~KeyValueStore() {
  if (runtime_) runtime_->RemoveHook(hookId_);
  const std::size_t waiting = PendingCount();
  if (!Flush()) {
    Log::Error("Key-value store " + Quoted(path_) + ": closing with " + std::to_string(waiting) +
               " writes that could not be committed; they are lost: " + lastError_);
  }
  Close();
}

void KeyValueStore::FailOpen(const std::string& reason) {
  Close();
  std::string msg = "Key-value store " + Quoted(path_) + ": cannot open: " + reason;
  Log::Error(msg);
  throw KeyValueStoreError(msg);
}

void KeyValueStore::Open() {
  if (path_.empty()) FailOpen("no file path given");

  // SQLite would create the file with the process umask (usually world
  // readable); the player's data is private, so the file is made here first.
  // The WAL and shared-memory files SQLite adds later copy this file's mode.
  int fd = ::open(path_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd >= 0) {
    int chmodRc = ::fchmod(fd, 0600);
    int chmodErr = errno;
    ::close(fd);
    if (chmodRc != 0) FailOpen(std::string("cannot set the file mode: ") + std::strerror(chmodErr));
  } else if (errno != EEXIST) {
    FailOpen(std::string("cannot create the file: ") + std::strerror(errno));
  }

  int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) FailOpen(DbError(db_));
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, options_.busyTimeoutMs < 0 ? 0 : options_.busyTimeoutMs);

  // journal_mode answers with the mode in force; anything but "wal" means the
  // file system refused it, and the rollback journal (equally crash-safe, only
  // slower) stays in use.
  std::string mode;
  char* msg = nullptr;
  rc = sqlite3_exec(
      db_, "PRAGMA journal_mode=WAL",
      [](void* out, int n, char** values, char**) {
        if (n > 0 && values[0]) *static_cast<std::string*>(out) = values[0];
        return 0;
      },
      &mode, &msg);
  if (rc != SQLITE_OK) {
    std::string reason = msg ? msg : sqlite3_errstr(rc);
    sqlite3_free(msg);
    FailOpen(reason);
  }
  if (mode != "wal") {
    Log::Warning("Key-value store " + Quoted(path_) + ": write-ahead log unavailable, journal mode is " + mode);
  }

  std::string error;
  const char* sync = options_.fullSync ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL";
  if (!Exec(db_, sync, error)) FailOpen(error);
  if (!Exec(db_,
            "CREATE TABLE IF NOT EXISTS kv ("
            " key TEXT PRIMARY KEY NOT NULL,"
            " kind INTEGER NOT NULL,"
            " value BLOB)",
            error)) {
    FailOpen(error);
  }

  auto prepare = [this](const char* sql, sqlite3_stmt** stmt) {
    if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr) != SQLITE_OK) {
      FailOpen(DbError(db_));
    }
  };
  prepare("SELECT kind, value FROM kv WHERE key = ?1", &select_);
  prepare("INSERT OR REPLACE INTO kv (key, kind, value) VALUES (?1, ?2, ?3)", &upsert_);
  prepare("DELETE FROM kv WHERE key = ?1", &erase_);
  prepare("DELETE FROM kv", &eraseAll_);
}

void KeyValueStore::Close() {
  for (sqlite3_stmt** stmt : {&select_, &upsert_, &erase_, &eraseAll_}) {
    sqlite3_finalize(*stmt);
    *stmt = nullptr;
  }
  if (db_) {
    if (sqlite3_close(db_) != SQLITE_OK) {
      Log::Error("Key-value store " + Quoted(path_) + ": close failed: " + DbError(db_));
    }
    db_ = nullptr;
  }
}

KeyValueStore::Value KeyValueStore::ReadCommitted(std::string_view key) const {
  sqlite3_bind_text(select_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  Value result = Deleted{};
  int rc = sqlite3_step(select_);
  if (rc == SQLITE_ROW) {
    if (sqlite3_column_int(select_, 0) == kKindInt) {
      result = static_cast<int64_t>(sqlite3_column_int64(select_, 1));
    } else {
      const void* data = sqlite3_column_blob(select_, 1);
      int size = sqlite3_column_bytes(select_, 1);
      result = data ? std::string(static_cast<const char*>(data), static_cast<std::size_t>(size)) : std::string();
    }
  } else if (rc != SQLITE_DONE) {
    Log::Error("Key-value store " + Quoted(path_) + ": cannot read key " + Quoted(key) + ": " + DbError(db_));
  }
  sqlite3_reset(select_);
  sqlite3_clear_bindings(select_);
  return result;
}

KeyValueStore::Value KeyValueStore::Lookup(std::string_view key) const {
  auto it = pending_.find(key);
  if (it != pending_.end()) return it->second;
  if (clearPending_) return Deleted{};
  return ReadCommitted(key);
}

bool KeyValueStore::HasKey(std::string_view key) const {
  return !std::holds_alternative<Deleted>(Lookup(key));
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view defaultValue) const {
  Value v = Lookup(key);
  if (auto* s = std::get_if<std::string>(&v)) return std::move(*s);
  return std::string(defaultValue);
}

int64_t KeyValueStore::GetInt(std::string_view key, int64_t defaultValue) const {
  Value v = Lookup(key);
  if (auto* i = std::get_if<int64_t>(&v)) return *i;
  return defaultValue;
}

void KeyValueStore::SetString(std::string_view key, std::string_view value) {
  pending_.insert_or_assign(std::string(key), Value{std::string(value)});
}

void KeyValueStore::SetInt(std::string_view key, int64_t value) {
  pending_.insert_or_assign(std::string(key), Value{value});
}

void KeyValueStore::DeleteKey(std::string_view key) {
  pending_.insert_or_assign(std::string(key), Value{Deleted{}});
}

void KeyValueStore::DeleteAll() {
  pending_.clear();
  clearPending_ = true;
}

bool KeyValueStore::Commit(std::string& error) {
  if (!Exec(db_, "BEGIN IMMEDIATE", error)) return false;
  bool ok = true;
  if (clearPending_) ok = StepDone(db_, eraseAll_, error);
  for (auto it = pending_.begin(); ok && it != pending_.end(); ++it) {
    const std::string& key = it->first;
    const Value& value = it->second;
    if (std::holds_alternative<Deleted>(value)) {
      sqlite3_bind_text(erase_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
      ok = StepDone(db_, erase_, error);
      continue;
    }
    sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (auto* s = std::get_if<std::string>(&value)) {
      sqlite3_bind_int(upsert_, 2, kKindString);
      sqlite3_bind_blob64(upsert_, 3, s->data(), s->size(), SQLITE_STATIC);
    } else {
      sqlite3_bind_int(upsert_, 2, kKindInt);
      sqlite3_bind_int64(upsert_, 3, std::get<int64_t>(value));
    }
    ok = StepDone(db_, upsert_, error);
  }
  if (ok) ok = Exec(db_, "COMMIT", error);
  if (!ok && !sqlite3_get_autocommit(db_)) {
    std::string ignored;
    Exec(db_, "ROLLBACK", ignored);
  }
  return ok;
}

bool KeyValueStore::Flush() {
  if (pending_.empty() && !clearPending_) return true;
  std::string error;
  if (Commit(error)) {
    pending_.clear();
    clearPending_ = false;
    ++stats_.commits;
    if (!lastError_.empty()) {
      Log::Info("Key-value store " + Quoted(path_) + ": pending writes committed after earlier failures");
      lastError_.clear();
    }
    return true;
  }
  ++stats_.failedCommits;
  // A lasting fault (a full disk, a lock held by another process) would fail
  // every frame; the reason is logged when it first appears or changes.
  if (error != lastError_) {
    Log::Error("Key-value store " + Quoted(path_) + ": flush failed, " + std::to_string(PendingCount()) +
               " writes kept for the next flush: " + error);
  }
  lastError_ = error;
  return false;
}

}  // namespace sl
