#include "game/boot/LocalStoreOpener.h"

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

}  // namespace

sl::KeyValueStore* LocalStoreOpener::Open(sl::Runtime& runtime, const std::string& path) {
  try {
    return &runtime.Emplace<sl::KeyValueStore>(runtime, path);
  } catch (const std::exception& e) {
    sl::Log::Error(std::string("LocalStoreOpener: the local player data cannot be opened: ") + e.what());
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
