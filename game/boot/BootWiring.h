#pragma once
// Connects the boot hooks to the parts of the game that are there: the server
// time, the platform switch and the player-data store with the player
// record. A hook set already is kept; a hook whose part is missing stays
// unconnected, so the start-up says what it waits for. Run after GameSetup::Install.
namespace game {

struct BootServices;

class BootWiring {
 public:
  static void Connect(BootServices& boot);
};

}  // namespace game
