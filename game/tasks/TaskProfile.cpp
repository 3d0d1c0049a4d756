/*
 * Keeps a single current task moving from in progress to finished to claimed, and pays the award
 * at the claim. Progress has two sources: Measure reads the present state once, when AddTask
 * installs a row of Type 1, and FinshTask counts later reports one step at a time. Either one
 * closes the task through Complete. GetTaskAward goes back through AddTask for the successor, so
 * the claimed state has to be set before the next task is asked for. The record holds the task id
 * but not its row, so each move looks the row up again and must cope with null.
 */
#include "game/tasks/TaskProfile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

#include "game/data/GuideRows.h"
#include "game/data/IdType.h"
#include "game/data/PlayerProfile.h"
#include "game/reddot/RedDotEvents.h"
#include "game/server/GetSvrDataComponent.h"
#include "game/shell/MainGame.h"
#include "game/tools/StaminaManager.h"
#include "game/story/AVGProfile.h"
#include "game/tasks/GameTaskComponent.h"
#include "game/tasks/TaskEvents.h"
#include "platform/core/Log.h"
#include "platform/framework/EventPool.h"

namespace game {

namespace {

PlayerProfile* Player() {
  auto* store = MainGame::GetSvrData();
  return store ? store->Get<PlayerProfile>(UserDataType::PlayerProfile) : nullptr;
}

const TaskPrototype* RowOf(int taskid) {
  auto* tasks = MainGame::GameTask();
  if (!tasks) {
    sl::Log::Error("TaskProfile: the task component is missing; task " + std::to_string(taskid) + " has no row.");
    return nullptr;
  }
  return tasks->GetTaskPrototypeByTaskId(taskid);
}

void PostRedDotOpen(int id) {
  if (auto* pool = MainGame::Event()) pool->Fire(std::make_shared<RedDotOpenEventArgs>(id));
}

void PostRefresh() {
  if (auto* pool = MainGame::Event()) pool->Fire(std::make_shared<GameTaskRefEventArgs>());
}

// The measured attribute of an item kind (HairLv .. LightingLv).
std::optional<IdType> ItemLevelOf(int stype) {
  switch (static_cast<GameTaskType>(stype)) {
    case GameTaskType::HairLv: return IdType::HairLevel;
    case GameTaskType::ClothesLv: return IdType::ClothesLevel;
    case GameTaskType::EarringsLv: return IdType::EarringsLevel;
    case GameTaskType::NecklaceLv: return IdType::NecklaceLevel;
    case GameTaskType::SceneLv: return IdType::SceneLevel;
    case GameTaskType::LightingLv: return IdType::LightingLevel;
    default: return std::nullopt;
  }
}

// An award amount times the row's multiplier, rounded up; the product is
// taken in single precision as the award tables were tuned for.
int Scaled(int amount, double rewardTime) {
  // A multiplier of 0 means the row sets none, so the amount passes unchanged instead of becoming
  // 0. Otherwise 15 times 1.5 gives 22.5 and is paid as 23. The ceiling is taken in double so that
  // the range checks below run before the cast, which would be undefined for a value outside int.
  if (rewardTime == 0) return amount;
  float product = static_cast<float>(amount) * static_cast<float>(rewardTime);
  double up = std::ceil(static_cast<double>(product));
  if (up > static_cast<double>(INT32_MAX)) return INT32_MAX;
  if (up < static_cast<double>(INT32_MIN)) return INT32_MIN;
  return static_cast<int>(up);
}

}  // namespace

// The target is copied from the row into the record, so FinshTask can compare progress with it
// even when the row cannot be found.
BaseGameTask::BaseGameTask(const TaskPrototype& row)
    : TaskId(row.Id()), TaskType(static_cast<GameTaskType>(row.Stype)), maxFinshTime(row.Aid) {}

// The pointer form of any_cast matches the exact held type and yields null otherwise, without
// converting or throwing. Each accepted integer type therefore needs its own line; a sender that
// passes a type not listed here gets an empty result.
std::optional<int> TaskProfile::ConditionAsInt(const std::any& condition) {
  if (!condition.has_value()) return std::nullopt;
  if (const int* v = std::any_cast<int>(&condition)) return *v;
  if (const IdType* v = std::any_cast<IdType>(&condition)) return static_cast<int>(*v);
  if (const long* v = std::any_cast<long>(&condition)) return static_cast<int>(*v);
  if (const long long* v = std::any_cast<long long>(&condition)) return static_cast<int>(*v);
  if (const short* v = std::any_cast<short>(&condition)) return *v;
  if (const unsigned* v = std::any_cast<unsigned>(&condition)) return static_cast<int>(*v);
  return std::nullopt;
}

const TaskPrototype* TaskProfile::CurrentRow() const { return HasCurTask() ? RowOf(CurTask.TaskId) : nullptr; }

void TaskProfile::AddTask(int taskid) {
  const TaskPrototype* row = RowOf(taskid);
  if (!row) {
    // The chain stays where it is rather than holding a task nobody can finish.
    sl::Log::Error("TaskProfile: task " + std::to_string(taskid) + " has no row in the Task table; it is not taken.");
    return;
  }
  // An empty record is dressed as a claimed task so that the one check below admits the first task
  // of a chain just as it admits a successor.
  if (!HasCurTask()) {
    CurTask = BaseGameTask(*row);
    CurTask.taskState = TaskState::GetAward;
  }
  if (CurTask.taskState != TaskState::GetAward) return;
  CurTask = BaseGameTask(*row);
  // Measure writes into CurTask, so it has to run after the new task is in place. Rows of another
  // Type start at zero and advance through FinshTask alone.
  if (row->Type == 1) Measure(*row);
  if (CurTask.taskState == TaskState::Finish) PostRedDotOpen(kRedDotId);
  PostRefresh();
}

// Both parts must hold: the story has reached at least Conditions, and AncillaryConditions itself
// is in the unlocked list. With Conditions 5 and AncillaryConditions 12, a plotID of 6 passes the
// first test but still fails until 12 has been unlocked.
bool TaskProfile::MainPlotConditionHolds(const TaskPrototype& row) {
  auto* store = MainGame::GetSvrData();
  auto* story = store ? store->Get<AVGProfile>(UserDataType::AVGProfile) : nullptr;
  if (!story) {
    sl::Log::Warning("TaskProfile: the story record is missing; a main-plot task cannot be checked.");
    return false;
  }
  if (story->plotID < row.Conditions) return false;
  return std::find(story->UnLockSec.begin(), story->UnLockSec.end(), row.AncillaryConditions) != story->UnLockSec.end();
}

// Progress is set to the target exactly, so a measured value beyond it is not stored: a level of 7
// against a target of 5 is kept as 5.
void TaskProfile::Complete() {
  CurTask.taskState = TaskState::Finish;
  CurTask.finshTime = CurTask.maxFinshTime;
}

// Replaces progress with the present value instead of adding to it. With a target of 5, a level of
// 3 gives progress 3 and a level of 5 or more completes the task. A main-plot row has no partial
// value: it completes outright or stays at 0. Kinds with nothing to read, such as SchedulePlot,
// leave the value empty and the task untouched. The caller posts the events and is responsible for
// saving.
void TaskProfile::Measure(const TaskPrototype& row) {
  const auto kind = static_cast<GameTaskType>(row.Stype);
  if (kind == GameTaskType::MainPlot) {
    if (MainPlotConditionHolds(row)) Complete();
    return;
  }
  std::optional<int> value;
  if (kind == GameTaskType::PopularityLv || kind == GameTaskType::LiveLv || ItemLevelOf(row.Stype)) {
    PlayerProfile* player = Player();
    if (!player) {
      sl::Log::Warning("TaskProfile: the player record is missing; task " + std::to_string(row.Id()) +
                       " starts from 0.");
      return;
    }
    // The dereference in the last branch relies on the enclosing condition: a kind that is neither
    // PopularityLv nor LiveLv gets here only when ItemLevelOf returned a key.
    IdType key = kind == GameTaskType::PopularityLv ? IdType::PopularityLv
                 : kind == GameTaskType::LiveLv     ? IdType::LivesLv
                                                    : *ItemLevelOf(row.Stype);
    value = player->GetIntValue(key);
  } else if (kind == GameTaskType::FinishQuotations) {
    if (auto* tasks = MainGame::GameTask()) value = tasks->GetIsReadMQHVoiceNum();
  }
  if (!value) return;
  if (*value >= CurTask.maxFinshTime) {
    Complete();
  } else {
    CurTask.finshTime = std::max(0, *value);
  }
}

// Reports that do not match the current task's kind, or arrive once it is finished or claimed, are
// dropped without an event or a save. A matching report adds at most one step: with a target of 3
// and progress 2, it reaches 3, completes the task and lights the red dot. A matching kind whose
// condition fails adds nothing, yet still saves and refreshes.
void TaskProfile::FinshTask(GameTaskType taskType, const std::any& condition) {
  if (!HasCurTask()) return;
  if (CurTask.taskState == TaskState::Finish || CurTask.taskState == TaskState::GetAward) return;
  if (CurTask.TaskType != taskType) return;
  const TaskPrototype* row = CurrentRow();
  switch (taskType) {
    case GameTaskType::MainPlot:
      if (row && MainPlotConditionHolds(*row)) ++CurTask.finshTime;
      break;
    case GameTaskType::SchedulePlot:
    case GameTaskType::GetLiveRoomGift: {
      // A wanted value of 0 accepts any condition, and a missing row is treated the same way.
      // Otherwise the sender's value must equal it, so an empty condition never counts.
      const int wanted = row ? row->Conditions : 0;
      if (wanted == 0) {
        ++CurTask.finshTime;
      } else if (auto got = ConditionAsInt(condition); got && *got == wanted) {
        ++CurTask.finshTime;
      }
      break;
    }
    default:
      ++CurTask.finshTime;
      break;
  }
  if (CurTask.finshTime >= CurTask.maxFinshTime) {
    Complete();
    PostRedDotOpen(kRedDotId);
  }
  SaveSelf();
  PostRefresh();
}

void TaskProfile::GetTaskAward() {
  if (!HasCurTask() || CurTask.taskState != TaskState::Finish) return;
  const TaskPrototype* row = CurrentRow();
  // AddTask refuses to replace a task that is not claimed, so this must come before the call
  // below. It also makes a second claim of the same task return at the top.
  CurTask.taskState = TaskState::GetAward;
  // What is paid is the claimed row's; AddTask replaces the current task.
  const int rewardId = row ? row->RewardID : 0;
  const double rewardTime = row ? row->RewardTime : 0;
  if (!row) {
    sl::Log::Error("TaskProfile: the claimed task " + std::to_string(CurTask.TaskId) + " has no row; nothing is paid.");
  }
  if (row && row->NextID != 0) {
    AddTask(row->NextID);
  } else {
    // AddTask posts the refresh when it installs the successor. At the chain's end nothing is
    // installed, the claimed task stays current, and listeners have to be told here.
    PostRefresh();
  }
  auto* tasks = MainGame::GameTask();
  const AwardConfigPrototype* award = (row && tasks) ? tasks->GetAwardPrototype(rewardId) : nullptr;
  if (row && !award) {
    sl::Log::Error("TaskProfile: award " + std::to_string(rewardId) + " has no row in the AwardConfig table.");
  }
  if (award) {
    PlayerProfile* player = Player();
    for (const auto& [key, amount] : award->AwardList) {
      switch (key) {
        // The favour amount has no target of its own; the NPCType entry looks it up and pays the
        // two together. An NPCType of 4 with a favour of 10 and a multiplier of 1.5 gives 15
        // favour to type 4.
        case IdType::NPCFavor:
          break;
        case IdType::GOLDCOIN:
          tasks->AddCoin(amount);
          break;
        case IdType::NPCType: {
          auto favour = award->AwardList.find(IdType::NPCFavor);
          if (favour == award->AwardList.end()) {
            sl::Log::Error("TaskProfile: award " + std::to_string(rewardId) + " names an NPC without a favour.");
            break;
          }
          tasks->AddNPCFavorByNpcType(amount, Scaled(favour->second, rewardTime));
          break;
        }
        case IdType::PhysicalStrength:
          // Stamina changes go through the stamina manager so the stamina
          // shown on the main form follows.
          if (auto* stamina = MainGame::Stamina()) {
            stamina->ChangeStamina(Scaled(amount, rewardTime));
            break;
          }
          // Without a stamina manager the award is still paid, straight into the player's
          // attribute by the general branch.
          [[fallthrough]];
        default:
          if (player) {
            player->AddIntValue(key, Scaled(amount, rewardTime), true, false);
          } else {
            sl::Log::Error("TaskProfile: the player record is missing; an award of attribute " +
                           std::to_string(static_cast<int>(key)) + " is lost.");
          }
          break;
      }
    }
  }
  // AddTask does not save, so this one write stores both the claim and the move to the successor.
  SaveSelf();
}

// Covers a record stored at the chain's end: its claimed task stays current, and once its row has
// a NextID the chain resumes from there.
void TaskProfile::CheckNewTask() {
  if (!HasCurTask() || CurTask.taskState != TaskState::GetAward) return;
  const TaskPrototype* row = CurrentRow();
  if (!row) {
    sl::Log::Warning("TaskProfile: the current task " + std::to_string(CurTask.TaskId) + " has no row.");
    return;
  }
  if (row->NextID != 0) AddTask(row->NextID);
}

void TaskProfile::SaveSelf() {
  auto* store = MainGame::GetSvrData();
  if (!store) {
    sl::Log::Error("TaskProfile: no data store; the task record is not saved.");
    return;
  }
  // Save is given only the key, not this object, so a call from a detached copy would not store
  // that copy's changes.
  if (store->GetRecord(UserDataType::TaskProfile) != this) {
    sl::Log::Warning("TaskProfile: this task record is not the store's; it is not saved.");
    return;
  }
  store->Save(UserDataType::TaskProfile);
}

}  // namespace game
