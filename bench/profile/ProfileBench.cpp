// One save of a full player profile through the player-data store (the four
// save strings, the record's JSON, the local store's commit), against
// writing the very same bytes straight into SQLite in one transaction with
// the local store's pragmas, measured alternately in the same run. The
// counter "vs_raw" is the save's time over the raw write's: what the
// profile's text building and the store cost on top of the disk work both
// must do.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "game/data/IdType.h"
#include "game/data/PlayerProfile.h"
#include "game/server/GetSvrDataComponent.h"
#include "platform/core/Log.h"
#include "platform/store/KeyValueStore.h"

namespace {

using Clock = std::chrono::steady_clock;

class TempDir {
 public:
  TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "sl_bench_profile_XXXXXX").string();
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    path_ = tmpl;
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  std::string File(const char* name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

// The baseline: a plain SQLite connection with the store's pragmas and table.
class RawDb {
 public:
  explicit RawDb(const std::string& path) {
    if (sqlite3_open(path.c_str(), &db_) != SQLITE_OK) throw std::runtime_error("open failed");
    Exec("PRAGMA journal_mode=WAL");
    Exec("PRAGMA synchronous=FULL");
    Exec("CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value BLOB)");
    sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO kv (key, kind, value) VALUES (?1, 1, ?2)", -1, &upsert_, nullptr);
  }
  ~RawDb() {
    sqlite3_finalize(upsert_);
    sqlite3_close(db_);
  }
  void Exec(const char* sql) {
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) throw std::runtime_error(sqlite3_errmsg(db_));
  }
  bool Write(const std::string& key, const std::string& value) {
    Exec("BEGIN IMMEDIATE");
    sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_blob64(upsert_, 2, value.data(), value.size(), SQLITE_STATIC);
    bool ok = sqlite3_step(upsert_) == SQLITE_DONE;
    sqlite3_reset(upsert_);
    Exec("COMMIT");
    return ok;
  }

 private:
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
};

double Since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// A profile as a player's is after a while: every attribute of a new player,
// a Chinese name, coins with many digits, and red-dot and title lists.
std::unique_ptr<game::PlayerProfile> FullProfile() {
  auto p = std::make_unique<game::PlayerProfile>();
  p->NewData();
  p->ChangeStringValue(game::IdType::Name, "林小雨的星光之路", false, false);
  p->ChangeStringValue(game::IdType::RedDot, "101|102|103|201|202|305|306|307|401|402|501|601|702", false, false);
  p->ChangeStringValue(game::IdType::AllTitle, "-1|3|5|8|13|21|34", false, false);
  p->ChangeStringValue(game::IdType::FragmentNum, "1,12|2,7|3,30|6,2", false, false);
  p->ChangeFloatValue(game::IdType::Coin1, 123.456787f, false, false);
  p->ChangeFloatValue(game::IdType::Coin2, 27.0f, false, false);
  p->ChangeFloatValue(game::IdType::SecondCoin1, 9.87654305f, false, false);
  p->ChangeFloatValue(game::IdType::SecondCoin2, 24.0f, false, false);
  for (int i = 0; i < 20; ++i) p->ChangeLongValue(static_cast<game::IdType>(5100 + i), 1767225600000LL + i * 7919, false, false);
  return p;
}

void BM_PlayerProfileSave(benchmark::State& state) {
  sl::Log::SetConsoleEnabled(false);
  TempDir dir;
  sl::KeyValueStore kv(dir.File("playerdata.db"));
  game::GetSvrDataOptions options;
  options.store = &kv;
  game::GetSvrDataComponent store(options);
  store.AccountId = 5301;
  auto* profile = static_cast<game::PlayerProfile*>(store.add(FullProfile()));
  const std::string key = store.LocalKey(game::UserDataType::PlayerProfile);
  RawDb raw(dir.File("raw.db"));

  double saveTotal = 0;
  double rawTotal = 0;
  int64_t bytes = 0;
  int round = 0;
  for (auto _ : state) {
    profile->AddIntValue(game::IdType::StarNum, 1, false, false);
    auto runSave = [&] {
      auto t = Clock::now();
      store.Save(game::UserDataType::PlayerProfile);
      if (!kv.Flush()) state.SkipWithError("flush failed");
      return Since(t);
    };
    auto runRaw = [&] {
      // The same bytes the save just wrote, straight into SQLite.
      const std::string text = store.SavedText(game::UserDataType::PlayerProfile);
      auto t = Clock::now();
      if (!raw.Write(key, text)) state.SkipWithError("raw write failed");
      return Since(t);
    };
    double s = 0;
    double r = 0;
    // Alternate which goes first; going first, the raw write takes the text
    // of the previous save, which has the same size.
    if (++round % 2) {
      s = runSave();
      r = runRaw();
    } else {
      r = runRaw();
      s = runSave();
    }
    bytes += static_cast<int64_t>(store.SavedText(game::UserDataType::PlayerProfile).size());
    saveTotal += s;
    rawTotal += r;
    state.SetIterationTime(s);
  }
  state.counters["vs_raw"] = rawTotal > 0 ? saveTotal / rawTotal : 0;
  state.counters["record_bytes"] = static_cast<double>(store.SavedText(game::UserDataType::PlayerProfile).size());
  state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_PlayerProfileSave)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The text part alone, against copying the same number of bytes: where the
// save's own time goes.
void BM_PlayerProfileText(benchmark::State& state) {
  sl::Log::SetConsoleEnabled(false);
  auto profile = FullProfile();
  double textTotal = 0;
  double copyTotal = 0;
  std::string sink;
  for (auto _ : state) {
    auto t = Clock::now();
    profile->BeforeSave();
    std::string text = profile->ToSaveString();
    double s = Since(t);
    t = Clock::now();
    std::string copy(text.data(), text.size());
    benchmark::DoNotOptimize(copy.data());
    copyTotal += Since(t);
    textTotal += s;
    sink.swap(text);
    state.SetIterationTime(s);
  }
  benchmark::DoNotOptimize(sink.data());
  state.counters["vs_copy"] = copyTotal > 0 ? textTotal / copyTotal : 0;
}
BENCHMARK(BM_PlayerProfileText)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
