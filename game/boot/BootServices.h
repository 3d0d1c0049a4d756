#pragma once
// What the start-up procedures call of the other parts of the game: the form
// layer and the loading screen, the device component, the
// server time, the platform switch, the preloading, the player-data store
// and the player record, and the set-up of the components of other areas.
//
// Each is a hook that the boot wiring connects to what the run has (a test
// may connect its own first). A procedure that meets an empty hook (a rig
// without that part) logs it once: a step that cannot go on
// without it waits ("... waiting for ..."), a call that only starts
// something is skipped with a log line. Put into the Runtime as a service;
// without one every hook counts as not connected.
//
// Record types are the numbers of the player records (PlayerProfile 1 to
// FriendListProfile 10).
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/data/IdType.h"

namespace game {

struct BootServices {
  // ---- form layer ----
  std::function<void()> OpenLoadingForm;   // a new loading form, in group "Top"
  std::function<void()> CloseLoadingForm;  // the open loading form closes at once
  std::function<void(int uiType)> OpenUIForm;

  // ---- device and publisher SDK ----
  std::function<void(const std::string& json)> InitSDK;
  std::function<std::string()> DeviceUniqueIdentifier;

  // ---- server time ----
  std::function<void()> SyncServerTime;
  // The server-corrected current time as text, for the log.
  std::function<std::string()> CurrentTimeText;

  // ---- platform switch (without it: its defaults, login form shown, platform -100) ----
  std::function<bool()> IsShowLoginUI;
  std::function<int()> Platform;
  // The game's resources are ready: the back key may now offer to quit.
  std::function<void()> MarkResourcesReady;
  // Whether the test login form may be offered (without the hook: never).
  std::function<bool()> OffersTestLogin;

  // ---- preloading of tables, list-cell templates and fonts ----
  std::function<void()> StartPreload;
  std::function<bool()> IsPreloadComplete;

  // ---- player-data store ----
  std::function<void(const std::vector<int>& types)> GetDataFromServer;
  std::function<bool(int type)> HasRecord;
  std::function<void(int type)> NewRecord;
  std::function<void(int type)> SaveRecord;
  std::function<void(const std::string& nickname)> SaveName;
  std::function<void()> StartSyncData;

  // ---- player record ----
  std::function<std::optional<int>(IdType id)> GetPlayerInt;
  std::function<void(IdType id, int value, bool isSave, bool isNotifyChange)> ChangePlayerInt;
  std::function<void(IdType id, const std::string& value, bool isSave, bool isNotifyChange)> ChangePlayerString;
  std::function<std::string()> RandomFakeName;

  // ---- set-up of other areas' components at main-game entry ----
  std::function<void()> InitTools;
  std::function<void()> InitRedDots;
  std::function<void()> InitStamina;
  std::function<void()> InitGameTasks;
  // The task record: check the current task, or start task 1 and save.
  std::function<void()> PrepareTaskRecord;

  // The hooks of the Runtime MainGame is bound to (an empty set when none).
  static BootServices& Current();
};

}  // namespace game
