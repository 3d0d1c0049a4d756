#pragma once
// Puts the game onto a Runtime that has the framework installed: binds
// MainGame, adds the boot hooks, the web-request events and the game's
// components, adds the eight start-up procedures and starts ProcedureStart.
#include <string>

#include "platform/core/Runtime.h"

namespace sl {
class ProcedureManager;
}

namespace game {

struct GameSetupOptions {
  // The persistent data directory (the player-data store keeps its install
  // secret there); empty: the current directory.
  std::string dataDirectory;
  // Connect the boot hooks that nobody set to the parts that are there
  // (BootWiring). Off: only the hooks set beforehand are used.
  bool connectAvailableParts = true;
};

class GameSetup {
 public:
  // Binds MainGame to `runtime` and adds what the game needs that is not
  // there yet (so a test may put its own in first).
  static void Install(sl::Runtime& runtime, const GameSetupOptions& options = {});
  static void AddProcedures(sl::ProcedureManager& procedures);
  // Every service and component the start-up needs; each missing one is a
  // logged fatal start-up error naming it.
  static bool CheckStartupComponents();
  // Install, the boot hooks connected to what is there, the procedures, the
  // check, then ProcedureStart. False (nothing started) when something the
  // start-up needs is missing.
  static bool Start(sl::Runtime& runtime, const GameSetupOptions& options = {});
  // Ends the run in order while every service still exists: the current
  // procedure leaves, the components shut down (modules released), the scene
  // is torn down; then MainGame is unbound. Call before the Runtime goes.
  static void Shutdown(sl::Runtime& runtime);
};

}  // namespace game
