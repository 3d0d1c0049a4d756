#include "game/schedule/ScheduleModule.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "game/data/IdType.h"
#include "game/data/PlayerProfile.h"
#include "game/data/ScheduleRows.h"
#include "game/economy/RenQiModule.h"
#include "game/popularity/PopularityLvUpEventArgs.h"
#include "game/schedule/NPCFavorProfile.h"
#include "game/schedule/ScheduleProfile.h"
#include "game/server/GetSvrDataComponent.h"
#include "game/shell/MainGame.h"
#include "game/shell/ModuleComponent.h"
#include "game/shell/TimeComponent.h"
#include "game/shell/TimeEvents.h"
#include "game/tools/TextCodec.h"
#include "game/tools/ToolsComponent.h"
#include "game/ui/UIExtension.h"
#include "platform/core/Log.h"
#include "platform/core/NumberText.h"
#include "platform/core/Random.h"
#include "platform/expr/Expression.h"
#include "platform/framework/DataTableManager.h"
#include "platform/framework/EventPool.h"
#include "platform/uimanager/UIManager.h"

namespace game {

namespace {

bool Holds(const std::vector<int>& list, int id) { return std::find(list.begin(), list.end(), id) != list.end(); }

bool IsWorkKind(int kind) {
  return kind == static_cast<int>(IdType::Annunciate_WorkS) || kind == static_cast<int>(IdType::Annunciate_WorkA) ||
         kind == static_cast<int>(IdType::Annunciate_WorkC);
}

template <class TRow>
const std::vector<const TRow*>* Rows(const sl::DataTableManager* tables) {
  if (!tables) return nullptr;
  const sl::DataTable<TRow>* table = tables->GetDataTable<TRow>();
  return table ? &table->GetAllDataRows() : nullptr;
}

// Enters an id under kind and band, creating both as needed; false when it is there already.
bool AddToIndex(ScheduleModule::TypeBandIndex& index, int type, int level, int id) {
  if (!index.Contains(type)) index.Set(type, {});
  auto* bands = index.Find(type);
  if (!bands->Contains(level)) bands->Set(level, {});
  std::vector<int>* list = bands->Find(level);
  if (Holds(*list, id)) {
    sl::Log::Warning("scheduleid: " + std::to_string(id) + " is ready in ScheduleTypeReviewDic");
    return false;
  }
  list->push_back(id);
  return true;
}

std::vector<int> ReadIndex(const ScheduleModule::TypeBandIndex& index, int type, int level) {
  const auto* bands = index.Find(type);
  if (!bands) return {};
  if (level == 0) {
    std::vector<int> all;
    for (const auto& [band, list] : *bands) all.insert(all.end(), list.begin(), list.end());
    return all;
  }
  const std::vector<int>* list = bands->Find(level);
  return list ? *list : std::vector<int>{};
}

}  // namespace

ScheduleModule::~ScheduleModule() {
  if (subscribed_) {
    if (auto* events = MainGame::Event()) events->UnsubscribeOwner(this);
  }
}

void ScheduleModule::OnLoad() {
  auto* events = MainGame::Event();
  if (!events || subscribed_) return;
  events->Subscribe(PopularityLvUpEventArgs::EventId(), this, [this](const sl::GameEventArgs&) { OnPopularityLvUp(); });
  events->Subscribe(TimeNewDayEventArgs::EventId(), this, [this](const sl::GameEventArgs&) { OnNewDay(); });
  subscribed_ = true;
}

void ScheduleModule::Release() {
  if (subscribed_) {
    if (auto* events = MainGame::Event()) events->UnsubscribeOwner(this);
    subscribed_ = false;
  }
  initialised_ = false;
}

void ScheduleModule::Update() {
  // The board also asks when it opens; this keeps the pool fresh while it is closed.
  if (initialised_) DailyCheck();
}

void ScheduleModule::InitProfile() {
  BuildRowIndexes();
  RefSchedulePool();
  NewScheduleTypeReviewDic();
  InitNpcSchedule();
  initialised_ = true;
  DailyCheck();
}

void ScheduleModule::DailyCheck() {
  ScheduleProfile* profile = Profile();
  if (!profile || Now() < profile->NextRefSchedulepoolTimes) return;
  profile->AutoRefSchedulePool();
}

void ScheduleModule::OnNewDay() {
  if (initialised_) DailyCheck();
}

void ScheduleModule::OnPopularityLvUp() {
  RefSchedulePool();
  NewScheduleTypeReviewDic();
}

// ---- connections ----

sl::Random& ScheduleModule::Rng() const { return random_ ? *random_ : sl::Random::Shared(); }

const sl::DataTableManager* ScheduleModule::Tables() const { return tables_ ? tables_ : MainGame::DataTable(); }

ScheduleProfile* ScheduleModule::Profile() const {
  auto* store = MainGame::GetSvrData();
  return store ? store->Get<ScheduleProfile>(UserDataType::ScheduleProfile) : nullptr;
}

NPCFavorProfile* ScheduleModule::FavorProfile() const {
  auto* store = MainGame::GetSvrData();
  return store ? store->Get<NPCFavorProfile>(UserDataType::NPCFavorProfile) : nullptr;
}

PlayerProfile* ScheduleModule::Player() const {
  auto* store = MainGame::GetSvrData();
  return store ? store->Get<PlayerProfile>(UserDataType::PlayerProfile) : nullptr;
}

int ScheduleModule::TipsValue(int id) const {
  auto* tools = MainGame::Tools();
  return tools ? tools->GetTipsValue(id) : 0;
}

int64_t ScheduleModule::Now() const {
  auto* clock = MainGame::Time();
  return clock ? clock->CurrentTimeStamp() : 0;
}

// ---- rows ----

void ScheduleModule::BuildRowIndexes() {
  configById_.Clear();
  chapById_.Clear();
  baoDiRows_.clear();
  emergencyScheduleDic.clear();
  const sl::DataTableManager* tables = Tables();
  if (const auto* rows = Rows<ScheduleConfigPrototype>(tables)) {
    for (const ScheduleConfigPrototype* row : *rows) {
      if (configById_.Contains(row->PlotId)) {
        sl::Log::Error("ScheduleModule: schedule " + std::to_string(row->PlotId) +
                       " has more than one ScheduleConfig row; the first one counts.");
        continue;
      }
      configById_.Set(row->PlotId, row);
    }
  } else {
    sl::Log::Error("ScheduleModule: the ScheduleConfig table is not loaded.");
  }
  if (const auto* rows = Rows<ScheduleChapConfigPrototype>(tables)) {
    for (const ScheduleChapConfigPrototype* row : *rows) {
      if (!chapById_.Contains(row->SecId)) chapById_.Set(row->SecId, row);
    }
  }
  if (const auto* rows = Rows<BaoDiPrototype>(tables)) baoDiRows_ = *rows;
  if (const auto* rows = Rows<EmergencyPrototype>(tables)) emergencyScheduleDic = *rows;
}

const ScheduleConfigPrototype* ScheduleModule::GetScheduleConfig(int plotId) const {
  const ScheduleConfigPrototype* const* row = configById_.Find(plotId);
  return row ? *row : nullptr;
}

const ScheduleChapConfigPrototype* ScheduleModule::GetScheduleChapConfig(int secId) const {
  const ScheduleChapConfigPrototype* const* row = chapById_.Find(secId);
  return row ? *row : nullptr;
}

int ScheduleModule::GetScheduleType(int plotId) const {
  const ScheduleConfigPrototype* row = GetScheduleConfig(plotId);
  return row ? row->Type : 0;
}

// ---- pool candidates ----

void ScheduleModule::RefSchedulePool() {
  if (configById_.size() == 0) BuildRowIndexes();
  int lv = 0;
  if (auto* modules = MainGame::Module()) {
    if (auto* renqi = modules->GetModule<RenQiModule>()) lv = renqi->GetPopularityRankLv();
  }
  schedulePool.Clear();
  coursePool.clear();
  ScheduleProfile* profile = Profile();
  if (const auto* rows = Rows<ScheduleRandomWeightPrototype>(Tables())) {
    for (const ScheduleRandomWeightPrototype* row : *rows) {
      if (profile && profile->GetFinshScheduleByScheduleId(row->ScheduleId) != -1) continue;
      if (row->LvLimit > lv) continue;
      if (IsWorkKind(row->ScheduleIdType)) {
        if (!schedulePool.Contains(row->ScheduleId)) schedulePool.Set(row->ScheduleId, row->RandomWeight);
      } else if (row->ScheduleIdType == static_cast<int>(IdType::Annunciate_Course)) {
        if (!Holds(coursePool, row->ScheduleId)) coursePool.push_back(row->ScheduleId);
      }
    }
  } else {
    sl::Log::Error("ScheduleModule: the ScheduleRandomWeight table is not loaded; the board has no candidates.");
  }

  scheduleWeightPool.Clear();
  int sum = 0;
  const std::string count = std::to_string(schedulePool.size());
  for (const auto& [id, formula] : schedulePool) {
    std::string filled = formula;
    for (size_t at = filled.find("{0}"); at != std::string::npos; at = filled.find("{0}", at + count.size())) {
      filled.replace(at, 3, count);
    }
    const sl::expr::Result result = sl::expr::Evaluate(filled);
    std::optional<double> value = result.AsDecimal();
    int w = 0;
    if (!value || !std::isfinite(*value)) {
      sl::Log::Error("ScheduleModule: the weight of schedule " + std::to_string(id) + " (\"" + formula +
                     "\") does not evaluate: " + result.message + "; it is drawn with weight 0.");
    } else {
      const double floored = std::floor(*value);
      w = floored <= 0 ? 0 : floored >= static_cast<double>(INT_MAX - sum) ? INT_MAX - sum : static_cast<int>(floored);
    }
    scheduleWeightPool.Set(id, {sum, sum + w});
    sum += w;
  }
}

// ---- emergencies ----

bool ScheduleModule::StartEmergency() {
  ScheduleProfile* profile = Profile();
  if (!profile) {
    sl::Log::Error("ScheduleModule: there is no schedule record; no emergency is rolled.");
    return false;
  }
  if (profile->curScheduleId != -1) return false;
  const int r = Rng().Range(0, 100);
  if (r > TipsValue(kTipsEmergencyChance)) return false;
  if (emergencyScheduleDic.empty()) BuildRowIndexes();
  if (emergencyScheduleDic.empty()) {
    sl::Log::Error("ScheduleModule: the Emergency table has no rows; no emergency is rolled.");
    return false;
  }
  const EmergencyPrototype* row = emergencyScheduleDic[Rng().Index(emergencyScheduleDic.size())];
  profile->EmergencyId = row->tufashijianid;
  profile->EmergencyEndTime = Now() + static_cast<int64_t>(row->Time) * 1000;
  if (auto* store = MainGame::GetSvrData()) store->Save(UserDataType::ScheduleProfile);
  return true;
}

void ScheduleModule::EmergencyFail() {
  ScheduleProfile* profile = Profile();
  if (!profile) return;
  // A cleared emergency has nothing left to charge: a second call (the board
  // and the end form may both get there) must not charge again.
  if (profile->EmergencyId == -1) return;
  const ScheduleConfigPrototype* row = GetScheduleConfig(profile->EmergencyId);
  if (!row) {
    sl::Log::Error("ScheduleModule: the emergency " + std::to_string(profile->EmergencyId) +
                   " has no ScheduleConfig row; it is cleared without a penalty.");
  }
  PlayerProfile* player = Player();
  if (row && player) {
    for (const auto& [attribute, amount] : row->ConditonDic) {
      if (amount != 0) player->AddIntValue(attribute, amount, true, false);
    }
  }
  profile->EmergencyEndTime = -1;
  profile->EmergencyId = -1;
  if (auto* store = MainGame::GetSvrData()) store->Save(UserDataType::ScheduleProfile);
  if (!row) return;
  const std::string losses = GetConditonStr(*row);
  if (auto* ui = MainGame::UI()) {
    DialogParams params;
    params.Mode = 1;
    params.Title = "突发事件  失败";
    params.Message = "由于突发事件没有及时应对导致 " + losses;
    params.ConfirmText = "确定";
    UIExtension::OpenDialog(*ui, std::move(params));
  }
}

std::string ScheduleModule::GetConditonStr(const ScheduleConfigPrototype& row) const {
  auto* tools = MainGame::Tools();
  std::string text;
  for (const auto& [attribute, amount] : row.ConditonDic) {
    if (tools) text += tools->GetIdtypeStr(attribute);
    text += (amount > 0 ? "+" : "") + std::to_string(amount) + "  ";
  }
  return text;
}

bool ScheduleModule::CheckEmergencyExpired() {
  ScheduleProfile* profile = Profile();
  if (!profile || profile->EmergencyId == -1) return false;
  if (Now() < profile->EmergencyEndTime) return false;
  EmergencyFail();
  return true;
}

// ---- NPC schedules ----

void ScheduleModule::InitNpcSchedule() {
  PlayerProfile* player = Player();
  const int pl = player ? player->GetIntValue(IdType::PopularityLv) : 0;
  npcScheduleDic.Clear();
  npcSchedulelist.clear();
  const auto* rows = Rows<NPCScheduleConfigPrototype>(Tables());
  if (!rows) return;
  for (const NPCScheduleConfigPrototype* row : *rows) {
    if (npcScheduleDic.Contains(row->NPCid)) {
      sl::Log::Error("ScheduleModule: NPC " + std::to_string(row->NPCid) +
                     " has more than one NPCScheduleConfig row; the first one counts.");
      continue;
    }
    npcScheduleDic.Set(row->NPCid, row);
    if (pl >= row->Requirement) npcSchedulelist.push_back(row->NPCid);
  }
}

int ScheduleModule::GetScheduleNpcIdByidx(int idx) const {
  if (idx < 0 || idx >= static_cast<int>(npcSchedulelist.size())) return -1;
  return npcSchedulelist[static_cast<size_t>(idx)];
}

const NPCScheduleConfigPrototype* ScheduleModule::GetScheduleConfigByNPCID(int npcid) const {
  const NPCScheduleConfigPrototype* const* row = npcScheduleDic.Find(npcid);
  return row ? *row : nullptr;
}

void ScheduleModule::SetScheduleConfigByNpcId(int npcid) {
  curNpcId = npcid;
  curnpcConfig = GetScheduleConfigByNPCID(npcid);
}

// ---- finished-schedule index ----

void ScheduleModule::NewScheduleTypeReviewDic() {
  if (configById_.size() == 0) BuildRowIndexes();
  ScheduleTypeReviewDic.Clear();
  tonggaoConfigs.Clear();
  ScheduleTypeDic.Clear();
  ScheduleProfile* profile = Profile();
  const auto* rows = Rows<ScheduleRandomWeightPrototype>(Tables());
  if (!rows) return;
  for (const ScheduleRandomWeightPrototype* row : *rows) {
    if (tonggaoConfigs.Contains(row->ScheduleId)) {
      sl::Log::Error("ScheduleModule: schedule " + std::to_string(row->ScheduleId) +
                     " has more than one ScheduleRandomWeight row; the first one counts.");
      continue;
    }
    if (profile && profile->GetFinshScheduleByScheduleId(row->ScheduleId) != -1) {
      AddScheduleToReviewDic(row->ScheduleIdType, row->LvLimit, row->ScheduleId);
    }
    tonggaoConfigs.Set(row->ScheduleId, row);
    AddToIndex(ScheduleTypeDic, row->ScheduleIdType, row->LvLimit, row->ScheduleId);
  }
}

void ScheduleModule::AddScheduleToReviewDic(int type, int level, int scheduleid) {
  AddToIndex(ScheduleTypeReviewDic, type, level, scheduleid);
}

std::vector<int> ScheduleModule::GetReviewScheduleByIdtype(int type, int level) const {
  return ReadIndex(ScheduleTypeReviewDic, type, level);
}

std::vector<int> ScheduleModule::GetAllScheduleByType(int type, int level) const {
  return ReadIndex(ScheduleTypeDic, type, level);
}

const ScheduleRandomWeightPrototype* ScheduleModule::GetWeightRow(int scheduleId) const {
  const ScheduleRandomWeightPrototype* const* row = tonggaoConfigs.Find(scheduleId);
  return row ? *row : nullptr;
}

std::vector<int> ScheduleModule::GetScheduleEndsById(int id) const {
  std::vector<int> ends;
  const ScheduleConfigPrototype* row = GetScheduleConfig(id);
  if (!row) {
    sl::Log::Error("ScheduleModule: schedule " + std::to_string(id) + " has no ScheduleConfig row; it has no ends.");
    return ends;
  }
  for (int sec : row->SectionList) {
    const ScheduleChapConfigPrototype* chap = GetScheduleChapConfig(sec);
    if (!chap) {
      sl::Log::Error("ScheduleModule: section " + std::to_string(sec) + " of schedule " + std::to_string(id) +
                     " has no ScheduleChapConfig row.");
      continue;
    }
    ends.insert(ends.end(), chap->GoodEndingList.begin(), chap->GoodEndingList.end());
  }
  return ends;
}

std::vector<int> ScheduleModule::GetScheduleUnLockEndsById(int id) const {
  ScheduleProfile* profile = Profile();
  const std::vector<int>* ends = profile ? profile->scheduleFinshEnd.Find(id) : nullptr;
  return ends ? *ends : std::vector<int>{};
}

std::vector<int> ScheduleModule::GetScheduleUnLockSecsById(int id) const {
  ScheduleProfile* profile = Profile();
  const std::vector<int>* secs = profile ? profile->scheduleFinshSec.Find(id) : nullptr;
  return secs ? *secs : std::vector<int>{};
}

std::vector<int> ScheduleModule::GetScheduleUnLockSecsNextSecById(int id) const {
  std::vector<int> next;
  for (int sec : GetScheduleUnLockSecsById(id)) {
    if (const ScheduleChapConfigPrototype* chap = GetScheduleChapConfig(sec)) {
      next.insert(next.end(), chap->NextSecList.begin(), chap->NextSecList.end());
    }
  }
  return next;
}

}  // namespace game
