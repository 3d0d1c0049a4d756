#pragma once
// Fetches the ten player records, creates the ones the server does not hold
// (a new player's record also gets a random display name) and loads the main
// scene; moves on to the main game when both are done.
#include <string>
#include <vector>

#include "game/boot/ProcedureBase.h"

namespace game {

class ProcedureLoadPlayerdata : public ProcedureBase {
 public:
  // The main scene.
  static constexpr const char* kMainSceneName = "RenWuChangJing";
  // The player records in the order they are asked for and created:
  // PlayerProfile 1, AVGProfile 2, MQHProfile 3, PlotPropsBPProfile 6,
  // ScheduleProfile 4, TaskProfile 7, NPCFavorProfile 5, SuitProfile 8,
  // FriendCircleProfile 9, FriendListProfile 10.
  static const std::vector<int>& RecordTypes();
  static constexpr int kPlayerProfile = 1;

  void OnEnter() override;
  void OnUpdate(double elapsed, double realElapsed) override;
  bool UseNativeDialog() const override { return true; }

  bool GetDataSuccess() const { return getDataSuccess; }
  bool LoadSceneSuccess() const { return loadSceneSuccess; }

 private:
  void OnGetDataSuccess();
  void CreateMissingRecords();
  void LoadMainScene();

  bool getDataSuccess = false;
  bool loadSceneSuccess = false;
};

}  // namespace game
