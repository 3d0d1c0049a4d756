/*
 * Keeps strings and integers in one SQLite table and takes the commits off the calling thread.
 * Setters only change pending_; HandOver moves that batch to handed_, WriterLoop commits it, and
 * Collect takes the result back on the caller's side, either dropping the batch or merging it
 * under newer writes. The mutex guards the handshake flags and the result, not the batches, so
 * setters, reads and flushes belong on one thread. HandOver may run only after Collect has taken
 * in the previous result.
 */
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

// The handle is null when SQLite could not even allocate a connection, so there is nothing to ask
// for a message.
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
  // The message is copied before the reset, because later calls on the connection may replace it.
  if (!ok) error = DbError(db);
  sqlite3_reset(stmt);
  // Commit binds pointers into the batch without copying, so none may stay bound once the batch is
  // gone.
  sqlite3_clear_bindings(stmt);
  return ok;
}

}  // namespace

KeyValueStore::KeyValueStore(std::string path, KeyValueStoreOptions options)
    : path_(std::move(path)), options_(options) {
  // The thread starts last: it uses db_ and the prepared statements, and if Open throws there is
  // no running thread left to join.
  Open();
  writer_ = std::thread([this] { WriterLoop(); });
}

KeyValueStore::KeyValueStore(Runtime& runtime, std::string path, KeyValueStoreOptions options)
    : KeyValueStore(std::move(path), options) {
  runtime_ = &runtime;
  hookId_ = runtime.AddHook(Phase::Destroys, [this] { FlushInBackground(); }, "KeyValueStore.Flush", kFlushOrder);
}

KeyValueStore::~KeyValueStore() {
  if (runtime_) runtime_->RemoveHook(hookId_);
  // Takes in a commit under way before counting, so writes that come back from a failed one are
  // counted and get one more try in Flush.
  WaitUntilWritten();
  const std::size_t waiting = PendingCount();
  if (!Flush()) {
    Log::Error("Key-value store " + Quoted(path_) + ": closing with " + std::to_string(waiting) +
               " writes that could not be committed; they are lost: " + lastError_);
  }
  {
    // Set under the mutex so the writer cannot miss it between testing its condition and going to
    // sleep.
    std::lock_guard<std::mutex> lock(mutex_);
    quit_ = true;
  }
  wake_.notify_all();
  // The writer must have ended before Close finalizes the statements it uses.
  if (writer_.joinable()) writer_.join();
  Close();
}

void KeyValueStore::FailOpen(const std::string& reason) {
  // Open runs inside the constructor, where a throw means the destructor never runs, so handles
  // opened so far are released here.
  Close();
  std::string msg = "Key-value store " + Quoted(path_) + ": cannot open: " + reason;
  Log::Error(msg);
  throw KeyValueStoreError(msg);
}

sqlite3* KeyValueStore::OpenConnection() {
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    // A failed open usually still yields a handle. It holds the error text and is in no member
    // yet, so it is read and closed here, where Close could not reach it.
    std::string reason = DbError(db);
    sqlite3_close(db);
    FailOpen(reason);
  }
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, options_.busyTimeoutMs < 0 ? 0 : options_.busyTimeoutMs);
  return db;
}

void KeyValueStore::Open() {
  if (path_.empty()) FailOpen("no file path given");

  // SQLite would create the file with the process umask (usually world
  // readable); the player's data is private, so the file is made here first.
  // The WAL and shared-memory files SQLite adds later copy this file's mode.
  int fd = ::open(path_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd >= 0) {
    // The mode given to open is reduced by the umask, so it is set again exactly. A file that
    // already existed keeps its mode, since O_EXCL makes open fail with EEXIST.
    int chmodRc = ::fchmod(fd, 0600);
    // Saved at once, as close may overwrite errno.
    int chmodErr = errno;
    ::close(fd);
    if (chmodRc != 0) FailOpen(std::string("cannot set the file mode: ") + std::strerror(chmodErr));
  } else if (errno != EEXIST) {
    FailOpen(std::string("cannot create the file: ") + std::strerror(errno));
  }

  db_ = OpenConnection();

  // journal_mode answers with the mode in force; anything but "wal" means the
  // file system refused it, and the rollback journal (equally crash-safe, only
  // slower, and reads then wait for a commit) stays in use.
  std::string mode;
  char* msg = nullptr;
  int rc = sqlite3_exec(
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
  // This setting belongs to a connection, and only db_ writes, so reader_ does not need it.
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

  auto prepare = [this](sqlite3* db, const char* sql, sqlite3_stmt** stmt) {
    if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr) != SQLITE_OK) {
      FailOpen(DbError(db));
    }
  };
  // Replacing the whole row also replaces its kind, so a key can change from integer to string and
  // back.
  prepare(db_, "INSERT OR REPLACE INTO kv (key, kind, value) VALUES (?1, ?2, ?3)", &upsert_);
  prepare(db_, "DELETE FROM kv WHERE key = ?1", &erase_);
  prepare(db_, "DELETE FROM kv", &eraseAll_);

  // Opened after the table exists, since preparing the SELECT fails without it.
  reader_ = OpenConnection();
  prepare(reader_, "SELECT kind, value FROM kv WHERE key = ?1", &select_);
}

// Also works on a half-opened store, as finalizing a null statement does nothing. Statements go
// first because sqlite3_close refuses a connection that still has some.
void KeyValueStore::Close() {
  for (sqlite3_stmt** stmt : {&select_, &upsert_, &erase_, &eraseAll_}) {
    sqlite3_finalize(*stmt);
    *stmt = nullptr;
  }
  for (sqlite3** db : {&reader_, &db_}) {
    if (*db) {
      if (sqlite3_close(*db) != SQLITE_OK) {
        Log::Error("Key-value store " + Quoted(path_) + ": close failed: " + DbError(*db));
      }
      *db = nullptr;
    }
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
      // SQLite returns a null pointer for a zero-length blob, so null here reads as an empty
      // string, not as a missing key.
      const void* data = sqlite3_column_blob(select_, 1);
      int size = sqlite3_column_bytes(select_, 1);
      result = data ? std::string(static_cast<const char*>(data), static_cast<std::size_t>(size)) : std::string();
    }
  } else if (rc != SQLITE_DONE) {
    // A failed read is logged and then looks like an absent key, so the getters give their
    // default.
    Log::Error("Key-value store " + Quoted(path_) + ": cannot read key " + Quoted(key) + ": " + DbError(reader_));
  }
  // Ends the read transaction; left open, it would keep later reads on an old snapshot.
  sqlite3_reset(select_);
  sqlite3_clear_bindings(select_);
  return result;
}

KeyValueStore::Value KeyValueStore::Lookup(std::string_view key) const {
  // Newest first: pending, then handed to the writer, then the file. The
  // handed batch is never changed while the writer works, and a key it does
  // not hold is not touched by the commit under way.
  for (const Batch* batch : {&pending_, &handed_}) {
    auto it = batch->writes.find(key);
    if (it != batch->writes.end()) return it->second;
    // A cleared batch hides everything older. After DeleteAll and SetInt("a", 1), "a" gives 1
    // while "b" is Deleted without a look at the file.
    if (batch->clear) return Deleted{};
  }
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
  pending_.writes.insert_or_assign(std::string(key), Value{std::string(value)});
}

void KeyValueStore::SetInt(std::string_view key, int64_t value) {
  pending_.writes.insert_or_assign(std::string(key), Value{value});
}

void KeyValueStore::DeleteKey(std::string_view key) {
  // Stored as an entry rather than removed from the map, so that it hides a handed or committed
  // value until the DELETE is committed.
  pending_.writes.insert_or_assign(std::string(key), Value{Deleted{}});
}

void KeyValueStore::DeleteAll() {
  // Earlier pending writes would be erased anyway. The handed batch is left alone, as the writer
  // may be reading it; Lookup stops at the clear flag before reaching it.
  pending_.writes.clear();
  pending_.clear = true;
}

// Counts a key in both batches once, and a clear as one write: handed {a, b} with pending {b, c}
// gives 3. A pending clear makes the handed writes irrelevant, so they are left out.
std::size_t KeyValueStore::PendingCount() const {
  std::size_t n = pending_.writes.size() + (pending_.clear ? 1 : 0);
  if (pending_.clear) return n;
  n += handed_.clear ? 1 : 0;
  for (const auto& [key, value] : handed_.writes) {
    if (!pending_.writes.count(key)) ++n;
  }
  return n;
}

bool KeyValueStore::Commit(const Batch& batch, std::string& error) {
  // IMMEDIATE takes the write lock now, so waiting for another connection happens here, before any
  // row is changed.
  if (!Exec(db_, "BEGIN IMMEDIATE", error)) return false;
  bool ok = true;
  if (batch.clear) ok = StepDone(db_, eraseAll_, error);
  for (auto it = batch.writes.begin(); ok && it != batch.writes.end(); ++it) {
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
  // After some errors SQLite has already rolled back by itself, and autocommit is on again.
  // Otherwise the transaction is still open and would make the next BEGIN fail. The ROLLBACK's own
  // error is kept apart so the first reason survives.
  if (!ok && !sqlite3_get_autocommit(db_)) {
    std::string ignored;
    Exec(db_, "ROLLBACK", ignored);
  }
  return ok;
}

void KeyValueStore::WriterLoop() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    // The done_ test keeps the same batch from being committed twice while its result waits for
    // Collect. Handed work is finished even when quit_ is set.
    wake_.wait(lock, [this] { return quit_ || (working_ && !done_); });
    if (!working_ || done_) return;  // quit with nothing handed
    // Unlocked during the commit, so the caller can test the flags without waiting for the disk.
    lock.unlock();
    std::string error;
    const bool ok = Commit(handed_, error);
    lock.lock();
    result_ = ok;
    resultError_ = std::move(error);
    done_ = true;
    wake_.notify_all();
  }
}

void KeyValueStore::HandOver() {
  handed_ = std::move(pending_);
  // Moving copies the clear flag and does not reset it; without a fresh batch the next commit
  // would delete everything again.
  pending_ = Batch{};
  ++stats_.handedOver;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    working_ = true;
    done_ = false;
  }
  wake_.notify_all();
}

// True means the writer is free, not that the commit succeeded; a failure shows in the stats and
// lastError_.
bool KeyValueStore::Collect() {
  bool ok = false;
  std::string error;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!working_) return true;
    if (!done_) return false;
    working_ = false;
    done_ = false;
    ok = result_;
    error = std::move(resultError_);
  }
  if (ok) {
    handed_ = Batch{};
    ++stats_.commits;
    if (!lastError_.empty()) {
      Log::Info("Key-value store " + Quoted(path_) + ": pending writes committed after earlier failures");
      lastError_.clear();
    }
    return true;
  }
  // The writes go back under the newer ones that came meanwhile.
  if (!pending_.clear) {
    // try_emplace leaves existing keys alone: handed {a: 1, b: 2} under pending {a: 5} gives {a:
    // 5, b: 2}. With a pending clear the handed writes are dropped, as it would erase them.
    for (auto& [key, value] : handed_.writes) pending_.writes.try_emplace(key, std::move(value));
    pending_.clear = handed_.clear;
  }
  handed_ = Batch{};
  ++stats_.failedCommits;
  // A lasting fault (a full disk, a lock held by another process) would fail
  // every frame; the reason is logged when it first appears or changes.
  if (error != lastError_) {
    Log::Error("Key-value store " + Quoted(path_) + ": flush failed, " + std::to_string(PendingCount()) +
               " writes kept for the next flush: " + error);
  }
  lastError_ = error;
  return true;
}

bool KeyValueStore::CommitRunning() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return working_ && !done_;
}

void KeyValueStore::WaitUntilWritten() {
  {
    std::unique_lock<std::mutex> lock(mutex_);
    wake_.wait(lock, [this] { return !working_ || done_; });
  }
  Collect();
}

void KeyValueStore::FlushInBackground() {
  // Writes of a failed commit are back in pending_ by now, so they are handed over again in this
  // same call.
  if (!Collect()) return;  // the writer is still busy: these wait for the next frame
  if (!pending_.Empty()) HandOver();
}

bool KeyValueStore::Flush() {
  WaitUntilWritten();
  if (pending_.Empty()) return true;
  // Read after the first wait, so a failure of the earlier background batch does not count against
  // this flush, which retries its writes.
  const int64_t failedBefore = stats_.failedCommits;
  HandOver();
  WaitUntilWritten();
  return stats_.failedCommits == failedBefore;
}

}  // namespace sl
