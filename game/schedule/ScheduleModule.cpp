/*
 * Prepares the weighted candidates of the schedule board, rolls and expires emergencies, indexes
 * finished schedules, and plays a schedule point by point until its awards are paid. The table
 * rows are indexed first, because the later steps look rows up by id. A run begins in
 * StartSchdule, moves through Next or Skip to SectionEnd, and then either ScheduleEnd pays the
 * gathered awards or RollBackToLastOption returns to an earlier point. The state of the run sits
 * in members, so the module holds one run at a time, while lasting progress goes into
 * ScheduleProfile. Open forms follow the run through fired events.
 */
#include "game/schedule/ScheduleModule.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "game/data/IdType.h"
#include "game/player/PlayerModule.h"
#include "game/data/PlayerProfile.h"
#include "game/economy/CoinModule.h"
#include "game/reddot/RedDotEvents.h"
#include "game/schedule/ScheduleEvents.h"
#include "game/services/AdModule.h"
#include "game/services/RewardAdData.h"
#include "game/tools/StaminaManager.h"
#include "game/ui/UIType.h"
#include "platform/core/Format.h"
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

// These three kinds share two rules: they enter the weighted pool of RefSchedulePool, and they
// alone may stay recorded as the schedule in progress.
bool IsWorkKind(int kind) {
  return kind == static_cast<int>(IdType::Annunciate_WorkS) || kind == static_cast<int>(IdType::Annunciate_WorkA) ||
         kind == static_cast<int>(IdType::Annunciate_WorkC);
}

// Null when the manager or the table is absent. The rows still belong to the table; the indexes
// built from them keep bare pointers and own nothing.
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
  // Finishing a work schedule a second time brings its id here again through SectionEnd, so this
  // refusal also happens in ordinary play. It keeps each list free of duplicates.
  if (Holds(*list, id)) {
    sl::Log::Warning("scheduleid: " + std::to_string(id) + " is ready in ScheduleTypeReviewDic");
    return false;
  }
  list->push_back(id);
  return true;
}

// Band 0 asks for the whole kind: with band 1 holding {10, 11} and band 2 holding {20}, it returns
// {10, 11, 20}. A band that is really numbered 0 can therefore not be read alone. An unknown kind
// or band gives an empty list. The result is a copy, so it outlives a rebuild of the index.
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

// The event handlers capture this pointer, so they must be withdrawn before the object goes.
// Release does the same and clears the flag, which keeps the work from being done twice.
ScheduleModule::~ScheduleModule() {
  if (subscribed_) {
    if (auto* events = MainGame::Event()) events->UnsubscribeOwner(this);
  }
}

void ScheduleModule::OnLoad() {
  auto* events = MainGame::Event();
  // Without an event component the flag stays false, so a later OnLoad can still subscribe; the
  // flag also stops a second OnLoad from registering the handlers twice.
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
  // Until the next InitProfile, Update and the new-day handler leave the pool alone.
  initialised_ = false;
}

void ScheduleModule::Update() {
  // The board also asks when it opens; this keeps the pool fresh while it is closed.
  if (initialised_) DailyCheck();
}

// The order counts: the row indexes come first because later steps read them, and DailyCheck comes
// last so that a due refresh finds weights and indexes in place. Finished schedules are read from
// the profile while these are built, so the stored records should be loaded before this call.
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
  // Update calls this over and over, so the refresh must move NextRefSchedulepoolTimes past the
  // present time, or it would run again at each Update.
  if (!profile || Now() < profile->NextRefSchedulepoolTimes) return;
  profile->AutoRefSchedulePool();
}

void ScheduleModule::OnNewDay() {
  if (initialised_) DailyCheck();
}

void ScheduleModule::OnPopularityLvUp() {
  // A higher rank admits rows with a higher LvLimit, so the candidates and their weights are
  // computed anew. The pool already drawn into the profile is not touched here.
  RefSchedulePool();
  NewScheduleTypeReviewDic();
}

// ---- connections ----

sl::Random& ScheduleModule::Rng() const { return random_ ? *random_ : sl::Random::Shared(); }

// A manager set in tables_ takes precedence over the shared one. The result can still be null,
// which Rows turns into a missing table.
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

// Without a clock the time is 0, so deadlines later than that are simply not reached.
int64_t ScheduleModule::Now() const {
  auto* clock = MainGame::Time();
  return clock ? clock->CurrentTimeStamp() : 0;
}

// ---- rows ----

void ScheduleModule::BuildRowIndexes() {
  // The containers are emptied up front so that a rebuild does not mix old rows with new ones. For
  // repeated ids the first row stays, in the order of the table.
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
    // The index stays empty in this case, and the callers that test its size will try to build it
    // again on their next call.
    sl::Log::Error("ScheduleModule: the ScheduleConfig table is not loaded.");
  }
  if (const auto* rows = Rows<ScheduleChapConfigPrototype>(tables)) {
    for (const ScheduleChapConfigPrototype* row : *rows) {
      if (!chapById_.Contains(row->SecId)) chapById_.Set(row->SecId, row);
    }
  }
  schedulePointConfigs.Clear();
  if (const auto* rows = Rows<SchedulePointConfigPrototype>(tables)) {
    for (const SchedulePointConfigPrototype* row : *rows) {
      if (schedulePointConfigs.Contains(row->PointId)) {
        sl::Log::Error("ScheduleModule: point " + std::to_string(row->PointId) +
                       " has more than one SchedulePointConfig row; the first one counts.");
        continue;
      }
      schedulePointConfigs.Set(row->PointId, row);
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

// An unknown schedule yields 0 instead of an error, so 0 must not be taken as proof that a row
// exists.
int ScheduleModule::GetScheduleType(int plotId) const {
  const ScheduleConfigPrototype* row = GetScheduleConfig(plotId);
  return row ? row->Type : 0;
}

// ---- pool candidates ----

void ScheduleModule::RefSchedulePool() {
  if (configById_.size() == 0) BuildRowIndexes();
  // The level stays 0 when the popularity module is absent, and then only rows whose LvLimit is 0
  // or less become candidates.
  int lv = 0;
  if (auto* modules = MainGame::Module()) {
    if (auto* renqi = modules->GetModule<RenQiModule>()) lv = renqi->GetPopularityRankLv();
  }
  schedulePool.Clear();
  coursePool.clear();
  ScheduleProfile* profile = Profile();
  if (const auto* rows = Rows<ScheduleRandomWeightPrototype>(Tables())) {
    for (const ScheduleRandomWeightPrototype* row : *rows) {
      // A recorded final ending, meaning a value other than -1, takes a schedule out of both
      // pools. Without a profile nothing counts as finished and this filter lets the row through.
      if (profile && profile->GetFinshScheduleByScheduleId(row->ScheduleId) != -1) continue;
      if (row->LvLimit > lv) continue;
      if (IsWorkKind(row->ScheduleIdType)) {
        // Work schedules carry a weight formula into the draw, while courses below are only listed
        // by id. In both cases a repeated id keeps its first entry.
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
  // Taken after all filtering, so each formula is filled with the same final number of candidates.
  // With four candidates, a formula of "100/{0}" becomes "100/4" and yields a weight of 25.
  const std::string count = std::to_string(schedulePool.size());
  for (const auto& [id, formula] : schedulePool) {
    std::string filled = formula;
    // The search resumes behind the inserted number, so a formula may hold the placeholder several
    // times.
    for (size_t at = filled.find("{0}"); at != std::string::npos; at = filled.find("{0}", at + count.size())) {
      filled.replace(at, 3, count);
    }
    const sl::expr::Result result = sl::expr::Evaluate(filled);
    std::optional<double> value = result.AsDecimal();
    int w = 0;
    // A formula that fails, or gives infinity or no number, costs only its own schedule: it stays
    // in the list with weight 0 and the others are still computed.
    if (!value || !std::isfinite(*value)) {
      sl::Log::Error("ScheduleModule: the weight of schedule " + std::to_string(id) + " (\"" + formula +
                     "\") does not evaluate: " + result.message + "; it is drawn with weight 0.");
    } else {
      const double floored = std::floor(*value);
      // Fractions are cut down and negative values become 0, so 2.7 counts as 2 and -1 as 0. The
      // cap at INT_MAX - sum keeps the running total from overflowing; once the total reaches
      // INT_MAX, further weights come out as 0.
      w = floored <= 0 ? 0 : floored >= static_cast<double>(INT_MAX - sum) ? INT_MAX - sum : static_cast<int>(floored);
    }
    // Each schedule gets a stretch of one running total. Weights of 3, 0 and 5 give {0, 3}, {3, 3}
    // and {3, 8}: the stretches touch without overlapping, and a weight of 0 leaves an empty one.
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
  // No emergency is rolled while a work schedule is in progress.
  if (profile->curScheduleId != -1) return false;
  const int r = Rng().Range(0, 100);
  // The roll passes as long as it does not exceed the configured chance: with a chance of 30, a
  // roll of 30 passes and a roll of 31 does not.
  if (r > TipsValue(kTipsEmergencyChance)) return false;
  if (emergencyScheduleDic.empty()) BuildRowIndexes();
  if (emergencyScheduleDic.empty()) {
    sl::Log::Error("ScheduleModule: the Emergency table has no rows; no emergency is rolled.");
    return false;
  }
  const EmergencyPrototype* row = emergencyScheduleDic[Rng().Index(emergencyScheduleDic.size())];
  profile->EmergencyId = row->tufashijianid;
  // The factor 1000 brings the row's Time to the unit of the clock, so a Time of 60 ends 60000
  // after now. The cast comes before the multiplication to keep large values from overflowing an
  // int.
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
  // A missing row drops the penalty and the dialog but not the clearing below. Otherwise
  // CheckEmergencyExpired would find the same emergency overdue on each call.
  if (!row) {
    sl::Log::Error("ScheduleModule: the emergency " + std::to_string(profile->EmergencyId) +
                   " has no ScheduleConfig row; it is cleared without a penalty.");
  }
  PlayerProfile* player = Player();
  if (row && player) {
    // Amounts are added with their own sign, so a loss has to be negative in the row.
    // GetIsCanStartScheduleForProp reads the same map as required values; there a negative amount
    // such as -50 is met by an attribute of 0.
    for (const auto& [attribute, amount] : row->ConditonDic) {
      if (amount != 0) player->AddIntValue(attribute, amount, true, false);
    }
  }
  profile->EmergencyEndTime = -1;
  profile->EmergencyId = -1;
  // The charge and the cleared record are settled before the dialog opens, so they hold even when
  // there is no UI to show it.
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

// The text is built from ConditonList, while the charge uses ConditonDic, so the dialog is right
// only as long as the two agree. A negative number brings its own minus sign, so only positive
// amounts need a plus added.
std::string ScheduleModule::GetConditonStr(const ScheduleConfigPrototype& row) const {
  auto* tools = MainGame::Tools();
  std::string text;
  for (const auto& [attribute, amount] : row.ConditonList) {
    if (tools) text += tools->GetIdtypeStr(attribute);
    text += (amount > 0 ? "+" : "") + std::to_string(amount) + "  ";
  }
  return text;
}

// True only for the call that ends the emergency; later calls find the id cleared and return
// false. The exact end time already counts as expired.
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
  // The dictionary takes each NPC in the table, but the list takes only those whose Requirement
  // the popularity level meets at this moment. A lookup by NPC id therefore also finds locked
  // NPCs, whereas a lookup by position does not.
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

// The position counts unlocked NPCs in table order, and anything outside the list gives -1.
int ScheduleModule::GetScheduleNpcIdByidx(int idx) const {
  if (idx < 0 || idx >= static_cast<int>(npcSchedulelist.size())) return -1;
  return npcSchedulelist[static_cast<size_t>(idx)];
}

const NPCScheduleConfigPrototype* ScheduleModule::GetScheduleConfigByNPCID(int npcid) const {
  const NPCScheduleConfigPrototype* const* row = npcScheduleDic.Find(npcid);
  return row ? *row : nullptr;
}

// For an NPC without a row the id is still kept while curnpcConfig becomes null, so readers have
// to check the row and not the id.
void ScheduleModule::SetScheduleConfigByNpcId(int npcid) {
  curNpcId = npcid;
  curnpcConfig = GetScheduleConfigByNPCID(npcid);
}

// ---- finished-schedule index ----

void ScheduleModule::NewScheduleTypeReviewDic() {
  // One pass over the weight table fills three indexes: rows by id, ids of all kinds by band, and
  // the finished ids among them. The band is the row's LvLimit. A repeated row is dropped before
  // it reaches any of them, so one schedule cannot appear under two bands.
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

// Collects the good endings section by section in the order of SectionList. A section without a
// row is logged and passed over, so the list may then be shorter than the schedule really has.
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

// Reads only what the player's record holds, so an unplayed schedule and a missing profile both
// give an empty list.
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

// Sections already finished are not filtered out, and repeats stay: with sections 1 and 2
// finished, 1 leading to 2 and 3, and 2 leading to 3, the result is {2, 3, 3}.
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

// ==== the run ====

namespace game {

namespace {

const char* kWhy = "ScheduleModule: ";

// An absent key reads as 0, which lets awards be summed without entering the key first.
template <class K>
int ValueOr(const OrderedDictionary<K, int>& dic, const K& key) {
  const int* v = dic.Find(key);
  return v ? *v : 0;
}

void OpenForm(UIType type, std::any arg = {}) {
  if (auto* ui = MainGame::UI()) {
    UIExtension::OpenUIForm(*ui, type, std::move(arg));
  } else {
    sl::Log::Warning(std::string(kWhy) + "there is no form layer to open " + UITypeName(type) + " in.");
  }
}

void Dialog(DialogParams params) {
  if (auto* ui = MainGame::UI()) {
    UIExtension::OpenDialog(*ui, std::move(params));
  } else {
    sl::Log::Warning(std::string(kWhy) + "there is no form layer for the dialog \"" + params.Message + "\".");
  }
}

template <class M>
M* ModuleOf() {
  auto* modules = MainGame::Module();
  return modules ? modules->GetModule<M>() : nullptr;
}

const std::string& IdName(IdType id) {
  // The function hands out a reference, so the fallback has to be a lasting object and not a
  // temporary.
  static const std::string none;
  auto* tools = MainGame::Tools();
  return tools ? tools->GetIdtypeStr(id) : none;
}

}  // namespace

// This hook and the two after it are function statics: they are shared by all module instances,
// survive Release, and start out empty. Code that uses them must test for that first, as
// ChangeItemNum, ReportFans and PlayRewardVideo do.
ScheduleModule::ItemBag& ScheduleModule::PlotItemBag() {
  static ItemBag bag;
  return bag;
}

ScheduleModule::FansCommentSink& ScheduleModule::FansComment() {
  static FansCommentSink sink;
  return sink;
}

ScheduleModule::RewardVideo& ScheduleModule::RewardVideoHook() {
  static RewardVideo hook;
  return hook;
}

// An installed hook replaces the ad module altogether. With neither present the callback receives
// false within this very call, so the caller follows its failure path instead of waiting.
void ScheduleModule::PlayRewardVideo(std::function<void(bool)> callback) {
  if (const RewardVideo& hook = RewardVideoHook()) {
    hook(std::move(callback));
    return;
  }
  AdModule* ads = ModuleOf<AdModule>();
  if (!ads) {
    sl::Log::Warning(std::string(kWhy) + "the ad module is not registered; the video counts as failed.");
    callback(false);
    return;
  }
  ads->PlayerRewardVideoAd(RewardAdData(), std::move(callback));
}

void ScheduleModule::SaveProfile() {
  if (auto* store = MainGame::GetSvrData()) store->Save(UserDataType::ScheduleProfile);
}

void ScheduleModule::ReportFans(int scheduleId, int secId, int pointId, bool type) {
  if (const FansCommentSink& sink = FansComment()) sink(scheduleId, secId, pointId, type);
}

const SchedulePointConfigPrototype* ScheduleModule::GetSchedulePointConfig(int pointid) const {
  const SchedulePointConfigPrototype* const* row = schedulePointConfigs.Find(pointid);
  return row ? *row : nullptr;
}

const SchedulePointConfigPrototype* ScheduleModule::GetCurSchedulePointConfig() const {
  return GetCurSchedulePointConfig(curSchedulePointId);
}

// Searches only the points of the section being played, unlike GetSchedulePointConfig, which
// covers the whole table. A point of another section is therefore null here, and the run cannot
// move on from it.
const SchedulePointConfigPrototype* ScheduleModule::GetCurSchedulePointConfig(int pointid) const {
  const SchedulePointConfigPrototype* const* row = curschedulePointConfigs.Find(pointid);
  return row ? *row : nullptr;
}

std::vector<const ScheduleConfigPrototype*> ScheduleModule::GetScheduleConfigList(const std::vector<int>& idlist) const {
  std::vector<const ScheduleConfigPrototype*> rows;
  rows.reserve(idlist.size());
  // Unknown ids leave a null in the list, so position n of the result still belongs to position n
  // of idlist. Callers must check each entry.
  for (int id : idlist) rows.push_back(GetScheduleConfig(id));
  return rows;
}

// Names the first attribute that falls short, in the fixed order of the loop, and puts the gap
// into lastnum: 500 fans needed and 420 present give FANSNum and 80. None means the start is
// allowed. An unknown schedule answers Annunciate with a gap of 0. Other attributes in ConditonDic
// are not checked.
IdType ScheduleModule::GetIsCanStartScheduleForProp(int& lastnum, int scheduleid) const {
  lastnum = 0;
  const ScheduleConfigPrototype* row = GetScheduleConfig(scheduleid);
  if (!row) return IdType::Annunciate;
  PlayerProfile* player = Player();
  PlayerModule* playerModule = ModuleOf<PlayerModule>();
  for (IdType id : {IdType::FANSNum, IdType::ActingSkills, IdType::SingingSkills, IdType::EloquenceLV}) {
    auto need = row->ConditonDic.find(id);
    if (need == row->ConditonDic.end()) continue;
    int have = 0;
    if (id == IdType::FANSNum) {
      // The fan count is taken from the player module when there is one; the stored value is only
      // the fallback.
      have = playerModule ? playerModule->GetShowFansNum() : (player ? player->GetIntValue(id) : 0);
    } else {
      have = player ? player->GetIntValue(id) : 0;
    }
    if (have < need->second) {
      lastnum = need->second - have;
      return id;
    }
  }
  return IdType::None;
}

// This charges as well as asks: a true result means PSConsume has been spent. Call it once for
// each entry, after the other checks that could still refuse, or the player pays for a run that
// never opens.
bool ScheduleModule::IsCanStartScheduleForPS(int scheduleid) {
  const ScheduleConfigPrototype* row = GetScheduleConfig(scheduleid);
  if (!row) return false;
  PlayerProfile* player = Player();
  if (!player || player->GetIntValue(IdType::PhysicalStrength) < row->PSConsume) return false;
  if (row->PSConsume == 0) return true;
  // The stamina manager, when present, makes the change and its answer decides the result. The
  // direct write to the record is for the case without one.
  if (auto* stamina = MainGame::Stamina()) return stamina->ChangeStamina(-row->PSConsume);
  player->AddIntValue(IdType::PhysicalStrength, -row->PSConsume, true, true);
  return true;
}

bool ScheduleModule::StartSchdule(int SchduleID, int SchduleChapID, bool needCount) {
  if (configById_.size() == 0) BuildRowIndexes();
  // An id of -1 repeats the schedule of the last run.
  if (SchduleID == -1) SchduleID = curScheduleID;
  const ScheduleConfigPrototype* row = GetScheduleConfig(SchduleID);
  if (!row) {
    sl::Log::Error("scheduleConfig is not found by SchduleID: " + std::to_string(SchduleID));
    return false;
  }
  ScheduleProfile* profile = Profile();
  // The section is chosen in three steps: one passed in wins, then the saved section if this
  // schedule is the one in progress, then the schedule's first section.
  int sec = row->StartSecId;
  if (SchduleChapID != -1) {
    sec = SchduleChapID;
  } else if (profile && profile->curScheduleSecId != -1 && profile->curScheduleId == SchduleID) {
    sec = profile->curScheduleSecId;
  }
  const ScheduleChapConfigPrototype* chap = GetScheduleChapConfig(sec);
  if (!chap) {
    sl::Log::Error("scheduleChapConfig is not found by SchduleChapID: " + std::to_string(sec));
    return false;
  }
  // Rows and points are collected in locals and checked before any member changes, so a start
  // refused for missing data leaves the previous run state whole.
  OrderedDictionary<int, const SchedulePointConfigPrototype*> points;
  for (int pid : chap->PointsList) {
    const SchedulePointConfigPrototype* point = GetSchedulePointConfig(pid);
    if (!point) {
      sl::Log::Error(std::string(kWhy) + "point " + std::to_string(pid) + " of section " + std::to_string(sec) +
                     " has no SchedulePointConfig row; the schedule does not start.");
      return false;
    }
    points.Set(pid, point);
  }
  if (!points.Contains(chap->StartPoint)) {
    sl::Log::Error(std::string(kWhy) + "the start point " + std::to_string(chap->StartPoint) + " of section " +
                   std::to_string(sec) + " is not among its points; the schedule does not start.");
    return false;
  }
  // Only a counted start is held back by another schedule in progress; an uncounted replay may run
  // beside it.
  if (needCount && profile && profile->curScheduleId != -1 && profile->curScheduleId != SchduleID) {
    const ScheduleConfigPrototype* busy = GetScheduleConfig(profile->curScheduleId);
    DialogParams params;
    params.Mode = 1;
    params.Title = "提示";
    params.Message = "请先完成通告 " + (busy ? busy->Name : std::to_string(profile->curScheduleId));
    params.ConfirmText = "确定";
    Dialog(std::move(params));
    return false;
  }

  // From here on the previous run is gone, even if attributes or stamina refuse the start below.
  // Emptying LastPoint_ marks the new run as prepared but not entered, and EnterPastAttributes
  // relies on that mark.
  curschedulePointConfigs = std::move(points);
  curScheduleID = SchduleID;
  curScheduleChapId = sec;
  curSchedulePointId = chap->StartPoint;
  CurTalkIndex = 0;
  bIsneedCount = needCount;
  talkData.clear();
  curAwardList.Clear();
  npcFavorAddList.Clear();
  LastPoint_.clear();
  sectionEnded_ = false;
  rollbackEnd_ = false;
  paid_ = false;
  starsGained_ = 0;

  int lastnum = 0;
  const IdType missing = GetIsCanStartScheduleForProp(lastnum, SchduleID);
  if (missing != IdType::None) {
    DialogParams params;
    params.Mode = 2;
    params.Title = "提示";
    params.Message = "您的当前属性还差" + IdName(missing) + "：" + std::to_string(lastnum);
    if (auto* tools = MainGame::Tools()) params.Replenish = tools->GetAttributeMissingTips(missing);
    params.ConfirmText = "取消";
    // The button labelled for watching the ad is the dialog's cancel button, so the way into the
    // run hangs on OnClickCancel, while the confirm button carries the text for backing out.
    params.CancelText = "看广告进入";
    // The id is copied now because curScheduleID may belong to another run by the time the video
    // ends; EnterPastAttributes compares the two.
    const int plotId = SchduleID;
    params.OnClickCancel = [this, plotId](const std::any&) {
      PlayRewardVideo([this, plotId](bool earned) {
        if (!earned) {
          if (auto* ui = MainGame::UI()) UIExtension::OpenTips(*ui, std::vector<std::any>{std::string("请检查网络环境或重启游戏")});
          return;
        }
        EnterPastAttributes(plotId);
      });
    };
    Dialog(std::move(params));
    return false;
  }
  // Placed last because it spends stamina: each refusal above has already returned without a
  // charge.
  if (!IsCanStartScheduleForPS(SchduleID)) {
    OpenForm(UIType::AddStaminaUI);
    return false;
  }
  // Filling LastPoint_ turns the prepared run into an entered one, so a late video callback from
  // the attribute dialog no longer gets in.
  LastPoint_ = {curSchedulePointId};
  OpenPlayForm(*row);
  return true;
}

void ScheduleModule::EnterPastAttributes(int plotId) {
  // The run state set by the refused start must still be this schedule's.
  if (curScheduleID != plotId || !LastPoint_.empty() || sectionEnded_) {
    sl::Log::Warning(std::string(kWhy) + "another run began since the attribute dialog; schedule " +
                     std::to_string(plotId) + " is not entered.");
    return;
  }
  const ScheduleConfigPrototype* row = GetScheduleConfig(plotId);
  if (!row) return;
  // The video waives only the attributes; stamina is still checked and charged.
  if (!IsCanStartScheduleForPS(plotId)) {
    OpenForm(UIType::AddStaminaUI);
    return;
  }
  // Only a counted work schedule is ever "in progress": an NPC schedule or an
  // emergency entered this way would never be cleared and lock the board.
  if (bIsneedCount && IsWorkKind(row->Type)) {
    if (ScheduleProfile* profile = Profile()) {
      profile->curScheduleId = plotId;
      profile->curScheduleSecId = curScheduleChapId;
      SaveProfile();
    }
  }
  LastPoint_ = {curSchedulePointId};
  OpenPlayForm(*row);
}

void ScheduleModule::OpenPlayForm(const ScheduleConfigPrototype& row) {
  const IdType kind = static_cast<IdType>(row.Type);
  OpenForm(kind == IdType::Annunciate_NPC ? UIType::NPCSchedulePlayUIPanel : UIType::SchedulePlayUIPanel, kind);
}

void ScheduleModule::FireNextPoint(bool isSkip, bool isChoise) {
  if (auto* events = MainGame::Event()) events->Fire(std::make_shared<ScheduleNextPointEventArgs>(isSkip, isChoise), this);
}

// A point ends the section when it leads nowhere and its last line is on screen. With three lines
// that is CurTalkIndex 2; a point without lines qualifies as soon as it is reached.
bool ScheduleModule::PointFinished(const SchedulePointConfigPrototype& point) const {
  if (!point.nextPointList.empty()) return false;
  if (!point.Talks.empty() && CurTalkIndex + 1 != static_cast<int>(point.Talks.size())) return false;
  return true;
}

void ScheduleModule::MoveTo(int pointId, bool gatherAward) {
  curSchedulePointId = pointId;
  CurTalkIndex = 0;
  // The id is recorded before the row is checked. If the row is absent, later calls to Next find
  // no current point and only log a warning.
  LastPoint_.push_back(pointId);
  const SchedulePointConfigPrototype* point = GetCurSchedulePointConfig();
  if (!point) {
    sl::Log::Error(std::string(kWhy) + "point " + std::to_string(pointId) + " is not in section " +
                   std::to_string(curScheduleChapId) + "; the run stops there.");
  } else if (gatherAward) {
    AddAward(point->AwardList);
  }
  ReportFans(curScheduleID, curScheduleChapId, pointId, true);
}

// Steps through the lines of a point first and changes points only after the last one. With three
// lines the index goes 0, 1, 2, and the following call moves on. The index argument picks the
// branch, -1 meaning the first; it has no effect while lines remain.
void ScheduleModule::Next(int index, bool isChoise) {
  // An ended section waits for the end forms; a late tap changes nothing.
  if (sectionEnded_) return;
  const SchedulePointConfigPrototype* point = GetCurSchedulePointConfig();
  if (!point) {
    sl::Log::Warning(std::string(kWhy) + "Next without a current point (" + std::to_string(curSchedulePointId) + ").");
    return;
  }
  if (PointFinished(*point)) {
    // SectionEnd fires its own event, so no next-point event is sent for this step.
    SectionEnd();
    return;
  }
  if (CurTalkIndex + 1 < static_cast<int>(point->Talks.size())) {
    ++CurTalkIndex;
  } else {
    const int at = index == -1 ? 0 : index;
    // A choice outside the list leaves point and line as they were and fires no event, so the
    // player can choose again.
    if (at < 0 || at >= static_cast<int>(point->nextPointList.size())) {
      sl::Log::Error(std::string(kWhy) + "point " + std::to_string(point->PointId) + " has no next point at " +
                     std::to_string(at) + "; the step is ignored.");
      return;
    }
    MoveTo(point->nextPointList[static_cast<size_t>(at)], true);
  }
  FireNextPoint(false, isChoise);
}

void ScheduleModule::Skip() {
  if (sectionEnded_) return;
  const SchedulePointConfigPrototype* point = GetCurSchedulePointConfig();
  if (!point) return;
  if (PointFinished(*point)) {
    SectionEnd();
    return;
  }
  // The walk goes on while there is exactly one way forward, so it halts at a choice or at an end
  // point. From points 1, 2, 3, where 3 offers two branches, it stops at 3. Remembering the
  // visited ids keeps a circle in the table from looping without end.
  std::set<int> visited{point->PointId};
  while (point && point->nextPointList.size() == 1) {
    const int next = point->nextPointList[0];
    if (!visited.insert(next).second) {
      sl::Log::Error(std::string(kWhy) + "the points after " + std::to_string(point->PointId) +
                     " run in a circle; the skip stops there.");
      break;
    }
    curSchedulePointId = next;
    LastPoint_.push_back(next);
    ReportFans(curScheduleID, curScheduleChapId, next, true);
    point = GetCurSchedulePointConfig();
  }
  // The last line is selected so that the next tap already takes the choice or ends the section. A
  // point without lines gets -1, which Next treats the same way, since -1 + 1 is not below 0.
  CurTalkIndex = point ? static_cast<int>(point->Talks.size()) - 1 : -1;
  FireNextPoint(true, false);
}

void ScheduleModule::SectionEnd() {
  const SchedulePointConfigPrototype* point = GetCurSchedulePointConfig();
  if (!point) return;
  // Set before anything is granted; from here Next and Skip return at once, so taps during the end
  // forms cannot run this bookkeeping again.
  sectionEnded_ = true;
  starsGained_ = 0;
  ScheduleProfile* profile = Profile();
  PlayerProfile* player = Player();
  const ScheduleConfigPrototype* row = GetScheduleConfig(curScheduleID);
  const ScheduleChapConfigPrototype* chap = GetScheduleChapConfig(curScheduleChapId);
  const int schedule = curScheduleID;
  const int end = point->PointId;
  // "1" is a good ending and "0" a rollback, handled just below. Any other value passes through
  // the full bookkeeping but earns no star and does not clear the schedule in progress.
  const bool good = point->IsGoodEnd == "1";

  // A rollback ending is no end of the section: the player goes back and
  // plays on, and the real ending does the bookkeeping. Only the end point
  // reached and its feed entry are kept.
  if (point->IsGoodEnd == "0") {
    rollbackEnd_ = true;
    if (profile) profile->AddFinshEndPoint(schedule, end);
    ReportFans(schedule, curScheduleChapId, end, point->nextSec == 0);
    if (auto* events = MainGame::Event()) {
      events->Fire(std::make_shared<ScheduleEndPointEventArgs>(false, point->nextSec, bIsneedCount), this);
    }
    return;
  }

  // The star is given once for each ending, so this test has to come before AddFinshEndPoint
  // records the ending. Unlike the awards, the star is paid at once and does not wait for
  // ScheduleEnd.
  if (profile && !profile->GetEndPointIdIsEnd(schedule, end) && good && player) {
    player->AddIntValue(IdType::StarNum, 1, true, false);
    starsGained_ = 1;
  }
  // The section award is granted on the first finish only, so it too is tested before AddFinshSec.
  // It joins the gathered awards and is paid by ScheduleEnd.
  if (profile && chap && !profile->GetCurChapIdIsFinishById(schedule, curScheduleChapId)) AddAward(chap->AwardDic);
  if (profile) {
    profile->AddFinshSec(schedule, curScheduleChapId);
    profile->AddFinshEndPoint(schedule, end);
  }
  ReportFans(schedule, curScheduleChapId, end, point->nextSec == 0);
  const int kind = row ? row->Type : 0;
  if (point->nextSec == 0) {
    // Must run before AddFinshSchedule below; once a final ending is on record, the award of the
    // whole schedule is no longer added.
    if (profile && row && profile->GetFinshScheduleByScheduleId(schedule) == -1) AddAward(row->AwardDic);
    if (kind == static_cast<int>(IdType::Annunciate_WorkS)) {
      if (auto* events = MainGame::Event()) events->Fire(std::make_shared<RedDotOpenEventArgs>(11), this);
    }
    // An uncounted replay never moves a final ending already on record: the
    // ending change form is the way to pick another one.
    if (profile && (bIsneedCount || profile->GetFinshScheduleByScheduleId(schedule) == -1)) {
      profile->AddFinshSchedule(schedule, end);
    }
    if (IsWorkKind(kind)) {
      // Only a counted run of the schedule in progress clears it: a replay
      // (of it or of another schedule) keeps the one the board is waiting for.
      if (bIsneedCount && good && profile && profile->curScheduleId == schedule) {
        profile->curScheduleId = -1;
        profile->curScheduleSecId = -1;
        SaveProfile();
      }
      if (const ScheduleRandomWeightPrototype* weight = GetWeightRow(schedule)) {
        // Enters the schedule into the finished index right away, so review lists show it without
        // waiting for the next rebuild.
        AddScheduleToReviewDic(kind, weight->LvLimit, schedule);
      } else {
        sl::Log::Error(std::string(kWhy) + "schedule " + std::to_string(schedule) +
                       " has no ScheduleRandomWeight row; it is not entered into the finished index.");
      }
    }
  } else if (bIsneedCount && IsWorkKind(kind) && profile) {
    // The section leads on, so the place is saved: if nextSec is 302, the next start of this
    // schedule without a given section opens section 302.
    profile->curScheduleId = schedule;
    profile->curScheduleSecId = point->nextSec;
    SaveProfile();
  }
  if (bIsneedCount && profile) profile->AddCurLevelFinishTime(kind);
  // Fired after the records are written, so a handler that reads the profile already sees the
  // finished state.
  if (auto* events = MainGame::Event()) {
    events->Fire(std::make_shared<ScheduleEndPointEventArgs>(good, point->nextSec, bIsneedCount), this);
  }
}

void ScheduleModule::ScheduleEnd(bool needRef) {
  // A rollback ending also sets sectionEnded_, so both flags are tested; awards of a run that will
  // be resumed must not be paid yet.
  if (!sectionEnded_ || rollbackEnd_) {
    sl::Log::Warning(std::string(kWhy) + "ScheduleEnd before the section ended; nothing is paid.");
    return;
  }
  if (paid_) {
    sl::Log::Warning(std::string(kWhy) + "the run of schedule " + std::to_string(curScheduleID) +
                     " was paid already; nothing is paid again.");
    return;
  }
  // Raised before the payout begins, so a call made from inside one of the payments finds it set.
  // Only a new StartSchdule lowers it.
  paid_ = true;
  PlayerProfile* player = Player();
  for (const auto& [attribute, amount] : curAwardList) {
    // Coins go through the coin module, while the other attributes are added to the player record
    // directly.
    if (attribute == IdType::GOLDCOIN) {
      if (CoinModule* coins = ModuleOf<CoinModule>()) {
        coins->AddCoin(amount);
      } else {
        sl::Log::Error(std::string(kWhy) + "there is no coin module; the coin award is not paid.");
      }
    } else if (amount != 0 && player) {
      player->AddIntValue(attribute, amount, true, false);
    }
  }
  if (NPCFavorProfile* favor = FavorProfile()) {
    for (const auto& [type, amount] : npcFavorAddList) {
      if (amount != 0) favor->AddNPCFavorByNpcType(type, amount);
    }
  }
  ScheduleProfile* profile = Profile();
  if (!profile) return;
  profile->UnLockPointID(LastPoint_);
  // Replays leave the board alone; for a counted run, needRef lets the caller hold back the
  // redraw.
  if (bIsneedCount && needRef) profile->RefSchedulePoolById(curScheduleID);
  // The unlocked points and the redrawn pool are only in memory until now.
  SaveProfile();
}

bool ScheduleModule::RollBackToLastOption() {
  if (!rollbackEnd_) {
    sl::Log::Warning(std::string(kWhy) + "RollBackToLastOption outside a rollback ending; nothing happens.");
    return false;
  }
  const SchedulePointConfigPrototype* endPoint = GetCurSchedulePointConfig();
  if (!endPoint) return false;
  // Going back costs the schedule's stamina again. The charge comes before anything is undone, so
  // a refusal leaves the rollback ending in place and the call can be repeated.
  if (!IsCanStartScheduleForPS(curScheduleID)) {
    OpenForm(UIType::AddStaminaUI);
    return false;
  }
  talkData.clear();
  const ScheduleChapConfigPrototype* chap = GetCurScheduleChapConfig();
  // Without a section row, -1 matches no point, and the walk below then ends at a choice or where
  // no visited predecessor is left.
  const int startPoint = chap ? chap->StartPoint : -1;
  // What the undone points gave is taken back; what was gathered before the
  // point the run returns to stays.
  auto takeBack = [this](int pointId) {
    if (const SchedulePointConfigPrototype* p = GetCurSchedulePointConfig(pointId)) SubAward(p->AwardList);
  };
  // A value of 0 means that the end point names no target, and the walk back to the last choice is
  // used.
  int target = endPoint->RollBackToPointId;
  bool walked = false;
  if (target != 0) {
    auto at = std::find(LastPoint_.begin(), LastPoint_.end(), target);
    if (at == LastPoint_.end() || !GetCurSchedulePointConfig(target)) {
      sl::Log::Error(std::string(kWhy) + "the rollback point " + std::to_string(target) +
                     " was not visited; the run walks back to the last choice instead.");
      target = 0;
    } else {
      for (auto it = at + 1; it != LastPoint_.end(); ++it) takeBack(*it);
      // The target is erased too because the push after the walk enters it again. With {1, 2, 5,
      // 9} and target 2, the awards of 5 and 9 are taken back, the list shrinks to {1}, and the
      // push makes it {1, 2}.
      LastPoint_.erase(at, LastPoint_.end());
      curSchedulePointId = target;
      CurTalkIndex = 0;
      walked = true;
    }
  }
  if (!walked) {
    const SchedulePointConfigPrototype* p = endPoint;
    std::set<int> visited{p->PointId};
    // Goes back until a point offers at least two options or the section's start is reached. That
    // point keeps its own award, since only the points left behind are taken back.
    while (p && p->OptionDic.size() < 2 && p->PointId != startPoint) {
      int pre = 0;
      // A point can have several predecessors, so the first one the player really visited is
      // followed.
      for (int candidate : p->PrePointList) {
        if (std::find(LastPoint_.begin(), LastPoint_.end(), candidate) != LastPoint_.end()) {
          pre = candidate;
          break;
        }
      }
      if (pre == 0 || !visited.insert(pre).second) {
        sl::Log::Error(std::string(kWhy) + "no earlier choice before point " + std::to_string(p->PointId) +
                       "; the run goes back to it.");
        break;
      }
      takeBack(p->PointId);
      auto last = std::find(LastPoint_.rbegin(), LastPoint_.rend(), pre);
      LastPoint_.erase(std::next(last).base());
      curSchedulePointId = pre;
      CurTalkIndex = 0;
      p = GetCurSchedulePointConfig();
    }
  }
  LastPoint_.push_back(curSchedulePointId);
  // With both flags lowered, Next and Skip work again, and ScheduleEnd refuses until a real ending
  // is reached.
  sectionEnded_ = false;
  rollbackEnd_ = false;
  FireNextPoint(false, false);
  return true;
}

// NPCType and NPCFavor form a pair: the first holds which NPC, the second how much. {NPCType: 7,
// NPCFavor: 3} adds 3 to the entry of NPC 7, so one map can reward one NPC. NPCFavor is skipped on
// its own because its partner handles it. Everything else adds up under its attribute, and nothing
// is paid here.
void ScheduleModule::AddAward(const std::map<IdType, int>& awardList) {
  for (const auto& [attribute, amount] : awardList) {
    if (attribute == IdType::NPCFavor) continue;
    if (attribute == IdType::NPCType) {
      auto favor = awardList.find(IdType::NPCFavor);
      if (favor == awardList.end()) {
        sl::Log::Warning(std::string(kWhy) + "an award names NPC " + std::to_string(amount) + " without a favour amount.");
        continue;
      }
      npcFavorAddList.Set(amount, ValueOr(npcFavorAddList, amount) + favor->second);
      continue;
    }
    curAwardList.Set(attribute, ValueOr(curAwardList, attribute) + amount);
  }
}

void ScheduleModule::AddAward(IdType idType, int value) { curAwardList.Set(idType, ValueOr(curAwardList, idType) + value); }

// Mirrors AddAward but changes only entries that exist, so it creates none. Taking back 5 from a
// gathered 5 leaves an entry of 0, which the award text skips.
void ScheduleModule::SubAward(const std::map<IdType, int>& awardList) {
  for (const auto& [attribute, amount] : awardList) {
    if (attribute == IdType::NPCFavor) continue;
    if (attribute == IdType::NPCType) {
      auto favor = awardList.find(IdType::NPCFavor);
      if (favor != awardList.end() && npcFavorAddList.Contains(amount)) {
        npcFavorAddList.Set(amount, ValueOr(npcFavorAddList, amount) - favor->second);
      }
      continue;
    }
    if (curAwardList.Contains(attribute)) curAwardList.Set(attribute, ValueOr(curAwardList, attribute) - amount);
  }
}

void ScheduleModule::AddScheduleTalkData(int npcType, const std::string& talk, bool isself) {
  talkData.emplace_back(npcType, talk, isself);
}

// The pointer leads into talkData, which a new start and a rollback clear, so it should be used at
// once and not stored.
const ScheduleTalkData* ScheduleModule::GetScheduleTalkDataByIndex(int index) const {
  if (index < 0 || index >= static_cast<int>(talkData.size())) return nullptr;
  return &talkData[static_cast<size_t>(index)];
}

void ScheduleModule::ChangeItemNum(int itemid, int itemnum) {
  if (const ItemBag& bag = PlotItemBag(); bag.ChangeProp) {
    bag.ChangeProp(itemid, itemnum);
  } else {
    sl::Log::Warning(std::string(kWhy) + "the plot item bag is not connected; item " + std::to_string(itemid) +
                     " is not changed.");
  }
}

// Lists favour first, then attributes, leaving coins to GeMoneyAwardStr. Entries that cancelled
// out to 0 are dropped. An NPC without a known name is shown by its type number.
std::string ScheduleModule::GetLastAwardStr() const {
  std::string text;
  auto* tools = MainGame::Tools();
  for (const auto& [type, amount] : npcFavorAddList) {
    if (amount == 0) continue;
    std::string name = tools ? tools->GetNpcNameByNpcType(type) : std::string();
    // Some names contain a placeholder that stands for the player's own name, and it is filled in
    // before the text is joined.
    if (auto* player = Player(); player && name.find("{0}") != std::string::npos) {
      name = sl::Format(name, {player->GetStringValue(IdType::Name)});
    }
    text += (name.empty() ? std::to_string(type) : name + "好感") + (amount > 0 ? "+" : "") + std::to_string(amount) + "  ";
  }
  for (const auto& [attribute, amount] : curAwardList) {
    if (attribute == IdType::GOLDCOIN || amount == 0) continue;
    text += IdName(attribute) + (amount > 0 ? "+" : "") + std::to_string(amount) + "  ";
  }
  return text;
}

std::string ScheduleModule::GeMoneyAwardStr() const {
  for (const auto& [attribute, amount] : curAwardList) {
    if (attribute != IdType::GOLDCOIN) continue;
    CoinModule* coins = ModuleOf<CoinModule>();
    return "+" + (coins ? coins->GetCoinString(amount) : std::to_string(amount));
  }
  // An empty text means the run gathered no coin entry at all.
  return "";
}

std::vector<std::string> ScheduleModule::GetCurPointAwardStr() const {
  std::vector<std::string> texts;
  const SchedulePointConfigPrototype* point = GetCurSchedulePointConfig();
  if (!point) return texts;
  for (const auto& [attribute, amount] : point->AwardList) {
    // The amount under NPCType identifies an NPC and is no quantity, so it is not shown; the
    // NPCFavor entry carries the number.
    if (amount == 0 || attribute == IdType::NPCType) continue;
    texts.push_back(IdName(attribute) + (amount > 0 ? "+" : "") + std::to_string(amount) + "\n");
  }
  return texts;
}

// Coins are entered last so that they close the text wherever their key falls in the map's order.
std::string ScheduleModule::AwardText(const std::map<IdType, int>& awards) {
  OrderedDictionary<IdType, int> ordered;
  for (const auto& [k, v] : awards) {
    if (k != IdType::GOLDCOIN) ordered.Set(k, v);
  }
  if (auto coin = awards.find(IdType::GOLDCOIN); coin != awards.end()) ordered.Set(coin->first, coin->second);
  auto* tools = MainGame::Tools();
  return tools ? tools->GetIdtypeStr(ordered) : std::string();
}

// Repairs the stored pool before the board uses it and tells whether anything changed. It first
// settles the schedule in progress, then redraws a short pool, then pads it to four slots.
bool ScheduleModule::EnsurePoolPlayable() {
  ScheduleProfile* profile = Profile();
  if (!profile) return false;
  bool changed = false;
  if (profile->curScheduleId != -1) {
    const ScheduleConfigPrototype* row = GetScheduleConfig(profile->curScheduleId);
    if (!row || !IsWorkKind(row->Type)) {
      sl::Log::Error(std::string(kWhy) + "the schedule in progress " + std::to_string(profile->curScheduleId) +
                     " is no work schedule; it is forgotten so the board is not locked.");
      profile->curScheduleId = -1;
      profile->curScheduleSecId = -1;
      changed = true;
    } else if (!Holds(profile->schedulePool, profile->curScheduleId)) {
      sl::Log::Warning(std::string(kWhy) + "the schedule in progress was not in the pool; it goes back into slot 0.");
      // The schedule in progress must be on the board: counted starts of others are refused until
      // it is finished, so without its slot the player could not get on.
      if (profile->schedulePool.empty()) profile->schedulePool.push_back(profile->curScheduleId);
      else profile->schedulePool[0] = profile->curScheduleId;
      changed = true;
    }
  }
  // The redraw is left out while a schedule is in progress, which keeps the slot just secured for
  // it.
  if (profile->schedulePool.size() < 4 && profile->curScheduleId == -1) {
    profile->refSchedulePool(-1);
    changed = true;
  }
  // Fills whatever is still short, be it a small draw or a pool kept for a running schedule: {55}
  // becomes 55 followed by three empty slots.
  while (profile->schedulePool.size() < 4) {
    profile->schedulePool.push_back(ScheduleProfile::kEmptyPoolSlot);
    changed = true;
  }
  if (changed) SaveProfile();
  return changed;
}

}  // namespace game
