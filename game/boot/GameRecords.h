#pragma once
// Ties every persisted record type to its class. The record classes live
// with their features, so only the composition root can name them all; the
// player-data store asks for records by type alone.
namespace game {

class GameRecords {
 public:
  // Idempotent; GameSetup::Install runs it, and so does any rig that puts a
  // player-data store together by hand.
  static void RegisterAll();
};

}  // namespace game
