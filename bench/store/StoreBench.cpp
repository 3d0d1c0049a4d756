// One frame's record saves through the key-value store, against the same
// bytes written straight into SQLite with the same settings, measured
// alternately in the same run. The counter "vs_raw" is the store's time over
// the raw time: what the pending map, the coalescing and the bookkeeping cost
// on top of the disk work both must do.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/store/KeyValueStore.h"

namespace {

using Clock = std::chrono::steady_clock;

// Owns a fresh directory for one benchmark run. Each benchmark declares it ahead of its databases,
// so it is destroyed after them and the files are closed before they are deleted.
class TempDir {
 public:
  TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "sl_bench_store_XXXXXX").string();
    // mkdtemp replaces the trailing X's in place, so it needs a writable string, and the path is
    // valid only after the call succeeds.
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    path_ = tmpl;
  }
  ~TempDir() {
    // The error_code overload reports a failed removal without throwing, which matters in a
    // destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  std::string File(const char* name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

// Ten JSON texts of the sizes of a returning player's ten records (about
// 3 KB together; bench_game saves the real ones).
std::vector<std::string> Records(int generation) {
  // Entry i is the target size for key i of Keys(), so both lists must keep the same order and
  // length.
  static constexpr std::size_t kSizes[10] = {954, 231, 303, 664, 112, 115, 192, 136, 192, 158};
  std::vector<std::string> out;
  for (std::size_t size : kSizes) {
    std::string json = "{\"Version\":" + std::to_string(generation) + ",\"StrInt\":\"";
    // Whole entries are added until the text plus its two closing characters reaches the target,
    // so a record can end a few bytes over. For generation 1 and target 112, the text is 109 bytes
    // after n = 10, one more entry makes it 117, and the closing makes 119.
    for (int n = 0; json.size() + 2 < size; ++n) json += std::to_string(1000 + n) + "," + std::to_string(n * 7 + generation) + "|";
    json += "\"}";
    out.push_back(std::move(json));
  }
  return out;
}

std::vector<std::string> Keys() {
  std::vector<std::string> keys;
  for (const char* type : {"PlayerProfile", "AVGProfile", "MQHProfile", "ScheduleProfile", "NPCFavorProfile",
                           "PlotPropsBPProfile", "TaskProfile", "SuitProfile", "FriendCircleProfile",
                           "FriendListProfile"}) {
    keys.push_back(std::string("5301.") + type);
  }
  return keys;
}

// The baseline: a plain connection with the store's pragmas and table.
class RawDb {
 public:
  // The table must exist before the statements are prepared, since SQLite compiles them against
  // the schema. WAL with synchronous=FULL syncs the log at each commit, so the baseline pays for
  // durable writes.
  explicit RawDb(const std::string& path) {
    if (sqlite3_open(path.c_str(), &db_) != SQLITE_OK) throw std::runtime_error("open failed");
    Exec("PRAGMA journal_mode=WAL");
    Exec("PRAGMA synchronous=FULL");
    Exec("CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value BLOB)");
    sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO kv (key, kind, value) VALUES (?1, 1, ?2)", -1, &upsert_, nullptr);
    sqlite3_prepare_v2(db_, "SELECT value FROM kv WHERE key = ?1", -1, &select_, nullptr);
  }
  // Statements go first: sqlite3_close refuses to close a connection that still has unfinalized
  // ones.
  ~RawDb() {
    sqlite3_finalize(upsert_);
    sqlite3_finalize(select_);
    sqlite3_close(db_);
  }
  void Exec(const char* sql) {
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) throw std::runtime_error(sqlite3_errmsg(db_));
  }
  // All rows share one transaction and so one commit. Values are indexed by key position, so there
  // must be at least as many values as keys.
  void WriteAll(const std::vector<std::string>& keys, const std::vector<std::string>& values) {
    Exec("BEGIN IMMEDIATE");
    for (std::size_t i = 0; i < keys.size(); ++i) {
      // SQLITE_STATIC makes SQLite keep the pointer without copying, so the caller's strings must
      // stay unchanged until the step is done.
      sqlite3_bind_text(upsert_, 1, keys[i].data(), static_cast<int>(keys[i].size()), SQLITE_STATIC);
      sqlite3_bind_blob64(upsert_, 2, values[i].data(), values[i].size(), SQLITE_STATIC);
      if (sqlite3_step(upsert_) != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db_));
      // A stepped statement must be reset before the next row's values can be bound.
      sqlite3_reset(upsert_);
    }
    Exec("COMMIT");
  }
  std::size_t ReadAll(const std::vector<std::string>& keys) {
    std::size_t bytes = 0;
    for (const auto& key : keys) {
      sqlite3_bind_text(select_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
      if (sqlite3_step(select_) == SQLITE_ROW) {
        const void* data = sqlite3_column_blob(select_, 0);
        // The column pointer dies at the reset below, so the bytes are copied out first. A key
        // with no row adds nothing to the total.
        std::string value(static_cast<const char*>(data), static_cast<std::size_t>(sqlite3_column_bytes(select_, 0)));
        bytes += value.size();
      }
      sqlite3_reset(select_);
    }
    return bytes;
  }

 private:
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* select_ = nullptr;
};

double Since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Only the store's time is reported as the iteration time; the raw time enters through vs_raw
// alone.
void BM_FrameOfRecordSaves(benchmark::State& state) {
  sl::Log::SetConsoleEnabled(false);
  TempDir dir;
  sl::KeyValueStore store(dir.File("store.db"));
  RawDb raw(dir.File("raw.db"));
  const auto keys = Keys();
  double storeTotal = 0;
  double rawTotal = 0;
  int generation = 0;
  int64_t bytes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // A new generation changes the numbers in every record, so no iteration saves the same texts
    // as the one before.
    const auto values = Records(++generation);
    for (const auto& v : values) bytes += static_cast<int64_t>(v.size());
    state.ResumeTiming();

    auto runStore = [&] {
      auto t = Clock::now();
      for (std::size_t i = 0; i < keys.size(); ++i) store.SetString(keys[i], values[i]);
      // The flush belongs inside the timed span, as the raw side's COMMIT is inside its own.
      if (!store.Flush()) state.SkipWithError("flush failed");
      return Since(t);
    };
    auto runRaw = [&] {
      auto t = Clock::now();
      raw.WriteAll(keys, values);
      return Since(t);
    };
    // Alternate which goes first so neither always meets a warm or a cold disk.
    double s = 0;
    double r = 0;
    // Generation is 1 in the first iteration, so odd rounds run the store first and even rounds
    // the raw write.
    if (generation % 2) {
      s = runStore();
      r = runRaw();
    } else {
      r = runRaw();
      s = runStore();
    }
    storeTotal += s;
    rawTotal += r;
    state.SetIterationTime(s);
  }
  // A ratio of totals, so long iterations weigh more: 30 ms against 20 ms gives 1.5.
  state.counters["vs_raw"] = rawTotal > 0 ? storeTotal / rawTotal : 0;
  // Counts one set of records per iteration, matching the store's time and leaving out the raw
  // copy.
  state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_FrameOfRecordSaves)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Both databases are filled with the same records before the loop, so only reads are timed.
void BM_ReadRecordsBack(benchmark::State& state) {
  sl::Log::SetConsoleEnabled(false);
  TempDir dir;
  sl::KeyValueStore store(dir.File("store.db"));
  RawDb raw(dir.File("raw.db"));
  const auto keys = Keys();
  const auto values = Records(1);
  for (std::size_t i = 0; i < keys.size(); ++i) store.SetString(keys[i], values[i]);
  store.Flush();
  raw.WriteAll(keys, values);
  double storeTotal = 0;
  double rawTotal = 0;
  std::size_t sink = 0;
  for (auto _ : state) {
    auto t = Clock::now();
    for (const auto& key : keys) sink += store.GetString(key).size();
    double s = Since(t);
    t = Clock::now();
    sink += raw.ReadAll(keys);
    rawTotal += Since(t);
    storeTotal += s;
    state.SetIterationTime(s);
  }
  // Using the summed sizes keeps the compiler from discarding the reads.
  benchmark::DoNotOptimize(sink);
  state.counters["vs_raw"] = rawTotal > 0 ? storeTotal / rawTotal : 0;
}
BENCHMARK(BM_ReadRecordsBack)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
