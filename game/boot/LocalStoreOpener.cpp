#include "game/boot/LocalStoreOpener.h"

#include <sqlite3.h>

#include <filesystem>
#include <system_error>

#include "game/boot/StartupNotices.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/store/KeyValueStore.h"

namespace game {

namespace {

namespace fs = std::filesystem;

// Moves the store and its journal files to a free "<file>.unreadable-<n>";
// the new name, or empty when the move failed.
std::string MoveAside(const std::string& path) {
  std::error_code ec;
  std::string target;
  for (int n = 1; n < 1000; ++n) {
    target = path + ".unreadable-" + std::to_string(n);
    if (!fs::exists(target, ec)) break;
  }
  fs::rename(path, target, ec);
  if (ec) {
    sl::Log::Error("LocalStoreOpener: cannot move " + path + " aside: " + ec.message());
    return {};
  }
  for (const char* suffix : {"-wal", "-shm", "-journal"}) {
    if (fs::exists(path + suffix, ec)) fs::rename(path + suffix, target + suffix, ec);
  }
  return target;
}

// Empty when the file is a sound database (or not there yet); else what is wrong.
// A store whose pages cannot be read opens all the same, and every read of it
// would then quietly come back empty.
std::string CheckReadable(const std::string& path) {
  std::error_code ec;
  if (!fs::exists(path, ec) || fs::file_size(path, ec) == 0) return {};
  sqlite3* db = nullptr;
  std::string problem;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    problem = db ? sqlite3_errmsg(db) : "cannot open";
  } else {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA quick_check(1)", -1, &stmt, nullptr) != SQLITE_OK) {
      problem = sqlite3_errmsg(db);
    } else {
      int rc = sqlite3_step(stmt);
      if (rc != SQLITE_ROW) {
        problem = sqlite3_errmsg(db);
      } else {
        const unsigned char* text = sqlite3_column_text(stmt, 0);
        std::string verdict = text ? reinterpret_cast<const char*>(text) : "";
        if (verdict != "ok") problem = verdict.substr(0, 200);
      }
    }
    sqlite3_finalize(stmt);
  }
  sqlite3_close(db);
  return problem;
}

}  // namespace

sl::KeyValueStore* LocalStoreOpener::Open(sl::Runtime& runtime, const std::string& path) {
  const std::string problem = CheckReadable(path);
  if (problem.empty()) {
    try {
      return &runtime.Emplace<sl::KeyValueStore>(runtime, path);
    } catch (const std::exception& e) {
      sl::Log::Error(std::string("LocalStoreOpener: the local player data cannot be opened: ") + e.what());
    }
  } else {
    sl::Log::Error("LocalStoreOpener: the local player data cannot be read: " + problem);
  }
  const std::string aside = MoveAside(path);
  if (aside.empty()) return nullptr;
  sl::Log::Error("LocalStoreOpener: the unreadable local player data is kept as " + aside +
                 "; a new store is made and the records come from the game server.");
  try {
    auto& store = runtime.Emplace<sl::KeyValueStore>(runtime, path);
    if (!runtime.Find<StartupNotices>()) runtime.Emplace<StartupNotices>();
    runtime.Find<StartupNotices>()->Add(sl::Format(kMovedAsideNotice, {fs::path(aside).filename().string()}));
    return &store;
  } catch (const std::exception& e) {
    sl::Log::Fatal(std::string("LocalStoreOpener: not even a new local store can be made: ") + e.what());
    return nullptr;
  }
}

}  // namespace game
