#pragma once
// The guide task chain's component (MainGame::GameTask): the task rows by id,
// and the feed of progress events into the task record.
//
// The award of a claim reaches into other areas (the coin purse, NPC favour,
// the quotations read); those calls go through Hooks, each with a sound
// default, so the chain works before those areas offer their own operations
// and a test can watch what is paid.
#include <functional>
#include <map>
#include <string>

#include "platform/framework/FrameworkComponent.h"

namespace sl {
class DataTableManager;
class GameEventArgs;
}  // namespace sl

namespace game {

class TaskPrototype;
class AwardConfigPrototype;
class TaskProfile;

class GameTaskComponent : public sl::FrameworkComponent {
 public:
  struct Hooks {
    // Pays `seconds` of the current income into the purse. Default: the coin
    // module's AddCoin; without a coin module, the player's income per second
    // times `seconds`, earned through the tools component's money operations.
    std::function<void(int seconds)> AddCoin;
    // Adds favour to an NPC type. Default: on the NPC-favour record, an absent
    // entry starting from the type's initial favour, then the record is saved.
    std::function<void(int npcType, int favour)> AddNPCFavorByNpcType;
    // How many celebrity quotations have been read. Default: 0 (logged once).
    std::function<int()> GetIsReadMQHVoiceNum;
  };
  static Hooks& GetHooks();

  GameTaskComponent() = default;
  ~GameTaskComponent() override;

  void OnInit() override;
  void Shutdown() override;

  // Once at main-game entry: listens to the progress events and indexes the
  // Task rows. A second call re-reads the rows and keeps one subscription.
  void Init();
  void Init(const sl::DataTableManager& tables);

  // The row, or null when the id has none.
  const TaskPrototype* GetTaskPrototypeByTaskId(int taskid) const;
  // The row's target; 0 (logged) when the id has no row.
  int GetTaskMaxFinishTimeByTaskId(int taskid) const;
  // The award row of an id, or null.
  const AwardConfigPrototype* GetAwardPrototype(int awardId) const;

  const std::map<int, const TaskPrototype*>& TaskPrototypes() const { return taskPrototypes; }

  // Through the hooks, or their defaults.
  void AddCoin(int seconds) const;
  void AddNPCFavorByNpcType(int npcType, int favour) const;
  int GetIsReadMQHVoiceNum() const;

 private:
  void taskFinishFunc(const sl::GameEventArgs& e);
  void Unsubscribe();
  const sl::DataTableManager* Tables() const;

  std::map<int, const TaskPrototype*> taskPrototypes;
  const sl::DataTableManager* tables_ = nullptr;
  bool subscribed_ = false;
};

// The task record of the data store, or null.
TaskProfile* CurrentTaskProfile();

}  // namespace game
