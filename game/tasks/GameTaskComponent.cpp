/*
 * Keeps the guide tasks' rows indexed by id and passes progress events on to the task record. Init
 * subscribes to the event pool and builds the index; from then on each finish event goes through
 * taskFinishFunc to the record in the data store. The payout calls go to a hook if one is set and
 * otherwise to a default in this file, which works directly on the game's modules and records.
 * Shutdown and the destructor both end the subscription.
 */
#include "game/tasks/GameTaskComponent.h"

#include "game/data/GuideRows.h"
#include "game/data/IdType.h"
#include "game/data/PlayerProfile.h"
#include "game/economy/CoinModule.h"
#include "game/schedule/NPCFavorProfile.h"
#include "game/server/GetSvrDataComponent.h"
#include "game/shell/MainGame.h"
#include "game/shell/ModuleComponent.h"
#include "game/tasks/TaskEvents.h"
#include "game/tasks/TaskProfile.h"
#include "game/tools/CoinAmount.h"
#include "game/tools/ToolsComponent.h"
#include "platform/core/Log.h"
#include "platform/framework/DataTableManager.h"
#include "platform/framework/EventPool.h"

namespace game {

namespace {

// The coin module is preferred. Without it, the player's income per second is multiplied by the
// seconds, so 60 s at an income of 5 pays 300. A payment that cannot be made is logged and not
// retried.
void DefaultAddCoin(int seconds) {
  auto* modules = MainGame::Module();
  if (auto* coins = modules ? modules->GetModule<CoinModule>() : nullptr) {
    coins->AddCoin(seconds);
    return;
  }
  auto* store = MainGame::GetSvrData();
  auto* player = store ? store->Get<PlayerProfile>(UserDataType::PlayerProfile) : nullptr;
  auto* tools = MainGame::Tools();
  if (!player || !tools) {
    sl::Log::Error("GameTaskComponent: " + std::to_string(seconds) +
                   " s of income cannot be paid (no player record or tools component).");
    return;
  }
  CoinAmount income(player->GetFloatValue(IdType::SecondCoin1), player->GetFloatValue(IdType::SecondCoin2));
  CoinAmount amount = income * static_cast<double>(seconds);
  if (!tools->ChangePlayerCoin(true, amount)) {
    sl::Log::Error("GameTaskComponent: " + std::to_string(seconds) + " s of income were not paid.");
  }
}

void DefaultAddNPCFavor(int npcType, int favour) {
  auto* store = MainGame::GetSvrData();
  auto* record = store ? store->Get<NPCFavorProfile>(UserDataType::NPCFavorProfile) : nullptr;
  if (!record) {
    sl::Log::Error("GameTaskComponent: no NPC-favour record; favour " + std::to_string(favour) + " for NPC type " +
                   std::to_string(npcType) + " is lost.");
    return;
  }
  // The record adds from the type's starting favour, bounds the sum and saves.
  record->AddNPCFavorByNpcType(npcType, favour);
}

int DefaultReadQuotations() {
  // Static, so the warning is logged once per run of the program, however many tasks ask.
  static bool logged = false;
  if (!logged) {
    logged = true;
    sl::Log::Warning("GameTaskComponent: this run has no live-room module to count the quotations read; a quotation task starts from 0.");
  }
  return 0;
}

}  // namespace

GameTaskComponent::Hooks& GameTaskComponent::GetHooks() {
  // One set shared by all instances and created on first use. A hook stays in place until it is
  // replaced or cleared, so a test that sets one has to reset it.
  static Hooks hooks;
  return hooks;
}

GameTaskComponent::~GameTaskComponent() { Unsubscribe(); }

void GameTaskComponent::OnInit() { taskPrototypes.clear(); }

void GameTaskComponent::Shutdown() { Unsubscribe(); }

const sl::DataTableManager* GameTaskComponent::Tables() const {
  // Tables passed to Init take precedence over the game's own, so awards are read from the same
  // set as the tasks.
  return tables_ ? tables_ : MainGame::DataTable();
}

void GameTaskComponent::Init() {
  if (const auto* tables = MainGame::DataTable()) {
    Init(*tables);
  } else {
    sl::Log::Error("GameTaskComponent: no data tables; the task chain has no tasks.");
  }
}

void GameTaskComponent::Init(const sl::DataTableManager& tables) {
  // Only pointers to the tables and their rows are kept. The tables must outlive this component,
  // or Init must be called again after they are reloaded.
  tables_ = &tables;
  if (!subscribed_) {
    if (auto* pool = MainGame::Event()) {
      // Subscribing comes before the table check, so progress still reaches the record when the
      // Task table is absent. The flag takes the result of Subscribe, so a failed attempt is tried
      // again at the next Init.
      subscribed_ = pool->Subscribe(GameTaskFinishEventArgs::EventId(), this,
                                    [this](const sl::GameEventArgs& e) { taskFinishFunc(e); });
    } else {
      sl::Log::Error("GameTaskComponent: no event pool; task progress is not counted.");
    }
  }
  // Emptied before the table is looked up, so that no pointer to an old row remains if the new
  // tables lack it.
  taskPrototypes.clear();
  const auto* table = tables.GetDataTable<TaskPrototype>();
  if (!table) {
    sl::Log::Error("GameTaskComponent: the Task table is not loaded; the task chain has no tasks.");
    return;
  }
  for (const TaskPrototype* row : table->GetAllDataRows()) taskPrototypes[row->Id()] = row;
}

void GameTaskComponent::Unsubscribe() {
  // The flag makes a second call harmless; the destructor normally runs after Shutdown has already
  // unsubscribed.
  if (!subscribed_) return;
  subscribed_ = false;
  if (auto* pool = MainGame::Event()) pool->Unsubscribe(GameTaskFinishEventArgs::EventId(), this);
}

const TaskPrototype* GameTaskComponent::GetTaskPrototypeByTaskId(int taskid) const {
  auto it = taskPrototypes.find(taskid);
  return it == taskPrototypes.end() ? nullptr : it->second;
}

int GameTaskComponent::GetTaskMaxFinishTimeByTaskId(int taskid) const {
  const TaskPrototype* row = GetTaskPrototypeByTaskId(taskid);
  if (!row) {
    sl::Log::Error("GameTaskComponent: task " + std::to_string(taskid) + " has no row.");
    return 0;
  }
  // The row's Aid is the number of steps the task needs.
  return row->Aid;
}

const AwardConfigPrototype* GameTaskComponent::GetAwardPrototype(int awardId) const {
  const auto* tables = Tables();
  const auto* table = tables ? tables->GetDataTable<AwardConfigPrototype>() : nullptr;
  return table ? table->GetDataRow(awardId) : nullptr;
}

void GameTaskComponent::AddCoin(int seconds) const {
  if (auto& hook = GetHooks().AddCoin) {
    hook(seconds);
  } else {
    DefaultAddCoin(seconds);
  }
}

void GameTaskComponent::AddNPCFavorByNpcType(int npcType, int favour) const {
  if (auto& hook = GetHooks().AddNPCFavorByNpcType) {
    hook(npcType, favour);
  } else {
    DefaultAddNPCFavor(npcType, favour);
  }
}

int GameTaskComponent::GetIsReadMQHVoiceNum() const {
  if (auto& hook = GetHooks().GetIsReadMQHVoiceNum) return hook();
  return DefaultReadQuotations();
}

void GameTaskComponent::taskFinishFunc(const sl::GameEventArgs& e) {
  // The cast holds because this handler is subscribed under the id of GameTaskFinishEventArgs
  // alone. Using it for another event would break that.
  const auto& args = static_cast<const GameTaskFinishEventArgs&>(e);
  TaskProfile* record = CurrentTaskProfile();
  if (!record) {
    sl::Log::Warning("GameTaskComponent: no task record; a step of progress is dropped.");
    return;
  }
  record->FinshTask(args.taskType, args.condition);
}

// Looked up afresh on each call and not cached, so callers follow the store if its record is
// replaced.
TaskProfile* CurrentTaskProfile() {
  auto* store = MainGame::GetSvrData();
  return store ? store->Get<TaskProfile>(UserDataType::TaskProfile) : nullptr;
}

}  // namespace game
