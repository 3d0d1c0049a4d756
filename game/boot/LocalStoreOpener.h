#pragma once
// Opens the local player store at start-up. A store file that cannot be
// opened (damaged, not a database) is never deleted and never stops the
// game: it is moved aside with its journal files, as
// "<file>.unreadable-<n>", a new store is opened in its place, and the
// player is told (StartupNotices). The identity file still names the same
// account, so the records come back from the game server's copy.
#include <string>

namespace sl {
class KeyValueStore;
class Runtime;
}  // namespace sl

namespace game {

class LocalStoreOpener {
 public:
  static constexpr const char* kMovedAsideNotice =
      "本机存档无法读取，已原样保留为 {0}。你的进度将从服务器恢复。";

  // The store, added to `runtime`; null (logged) when not even a new store
  // can be made there.
  static sl::KeyValueStore* Open(sl::Runtime& runtime, const std::string& path);
};

}  // namespace game
