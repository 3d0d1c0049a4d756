#pragma once
// The local key-value store: strings and 64-bit integers by key, kept in one
// SQLite file. Writes land in an in-memory pending map first, so reads see
// them at once; a flush commits everything pending in one transaction, so a
// frame's writes reach the disk together or not at all. The game rewrites its
// player records several times a second, which is why writes are coalesced
// per frame rather than committed one by one.
//
// The commit itself runs on a writer thread that owns the database
// connection: a synchronous commit waits for the disk, a few milliseconds on
// a busy one, and the frame must not. At the end of a frame the pending
// writes are handed to the writer unless it is still busy with an earlier
// frame's; then they wait and go with the next frame's, so every commit holds
// whole frames. A killed process loses only what was not committed yet (the
// frames since the writer's last commit, normally the last frame) and never
// leaves a record half written. Reads see pending and handed writes first and
// go to the file through a reading connection of their own.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace sl {

class Runtime;

// Raised when the store file cannot be opened or set up; the message names
// the file and the reason.
class KeyValueStoreError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct KeyValueStoreOptions {
  // true: synchronous=FULL, a commit survives a power cut as well as a
  // process kill. false: synchronous=NORMAL, which in WAL mode still never
  // loses or tears a commit on a process kill, only possibly the last ones
  // on a power cut.
  bool fullSync = true;
  // How long a flush waits for another connection's write lock before it
  // gives up and keeps its writes for the next flush.
  int busyTimeoutMs = 250;
};

struct KeyValueStoreStats {
  int64_t commits = 0;        // flushes that reached the disk
  int64_t failedCommits = 0;  // flushes rolled back; their writes stayed pending
  int64_t handedOver = 0;     // batches of writes given to the writer thread
};

class KeyValueStore {
 public:
  // The frame order slot of the per-frame flush: last in the frame, after
  // every other deferred-destroy hook has had its chance to write.
  static constexpr int kFlushOrder = 1000000;

  // Opens the store, creating the file (mode 0600) when it does not exist.
  // Throws KeyValueStoreError, after logging it, when that fails.
  explicit KeyValueStore(std::string path, KeyValueStoreOptions options = {});
  // The same, and hands its writes to the writer thread once per frame of
  // `runtime` (FlushInBackground). The store must be destroyed before the
  // runtime (a service Emplace'd on it always is).
  KeyValueStore(Runtime& runtime, std::string path, KeyValueStoreOptions options = {});
  // Flushes what is pending and waits for it; a failure here is logged with
  // the number of writes that could not be kept.
  ~KeyValueStore();
  KeyValueStore(const KeyValueStore&) = delete;
  KeyValueStore& operator=(const KeyValueStore&) = delete;

  bool HasKey(std::string_view key) const;
  // A key that holds the other kind of value reads as the default.
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
  int64_t GetInt(std::string_view key, int64_t defaultValue = 0) const;

  void SetString(std::string_view key, std::string_view value);
  void SetInt(std::string_view key, int64_t value);
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // Commits every pending write in one transaction and waits for the disk.
  // Returns false when the commit failed; the writes then stay pending (and
  // readable) for the next flush. Nothing pending: returns true without
  // touching the disk.
  bool Flush();
  bool Save() { return Flush(); }
  // The frame's flush: hands what is pending to the writer thread and
  // returns at once. While the writer is still busy the writes stay pending
  // for the next call. A commit that failed puts its writes back under the
  // newer ones, logged as a failed flush.
  void FlushInBackground();
  // Waits until the writer has finished what it was handed, and takes in
  // the result (the stats and LastError then tell it).
  void WaitUntilWritten();
  bool CommitRunning() const;

  // Writes not yet committed: pending ones and those the writer holds.
  std::size_t PendingCount() const;
  const KeyValueStoreStats& Stats() const { return stats_; }
  // The reason of the last failed flush, empty after a successful one.
  const std::string& LastError() const { return lastError_; }
  const std::string& Path() const { return path_; }

 private:
  struct Deleted {};
  using Value = std::variant<Deleted, std::string, int64_t>;
  // Writes of one or more frames, committed together.
  struct Batch {
    std::map<std::string, Value, std::less<>> writes;
    bool clear = false;  // DeleteAll first
    bool Empty() const { return writes.empty() && !clear; }
  };

  void Open();
  void Close();
  sqlite3* OpenConnection();
  // Reads the committed value of a key from the file; Deleted when absent.
  Value ReadCommitted(std::string_view key) const;
  Value Lookup(std::string_view key) const;
  bool Commit(const Batch& batch, std::string& error);
  [[noreturn]] void FailOpen(const std::string& reason);
  void WriterLoop();
  void HandOver();
  // Takes in the writer's result once it has one; false while it works.
  bool Collect();

  std::string path_;
  KeyValueStoreOptions options_;
  Runtime* runtime_ = nullptr;
  int hookId_ = 0;
  sqlite3* db_ = nullptr;      // the writer's; used on the writer thread only while it runs
  sqlite3* reader_ = nullptr;  // the caller's reads
  sqlite3_stmt* select_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* erase_ = nullptr;
  sqlite3_stmt* eraseAll_ = nullptr;
  Batch pending_;
  // Handed to the writer: only read while it works, by both threads.
  Batch handed_;
  KeyValueStoreStats stats_;
  std::string lastError_;

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  bool working_ = false;   // handed_ is the writer's until it is done
  bool done_ = false;
  bool result_ = false;
  std::string resultError_;
  bool quit_ = false;
  std::thread writer_;
};

}  // namespace sl
