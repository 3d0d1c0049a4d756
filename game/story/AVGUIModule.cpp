/*
 * Plays one section of a branching story, from the entry checks to the payment. StartRun loads the
 * section's points, tests its conditions, takes the stamina and opens the story form; Next and
 * Skip then move over the lines and points. Awards gather in run totals through ApplyStartActions
 * and reach the player when AVGEnd runs. LastPoint and pathEntries_ record the path side by side,
 * so that RollBackToLastOption can undo what the abandoned points gave. Whether a run may move the
 * saved story position is decided once, at its start, and kept in progression_.
 */
#include "game/story/AVGUIModule.h"

#include <algorithm>
#include <any>
#include <set>
#include <string>

#include "game/player/PlayerModule.h"
#include "game/ui/LoadingEvents.h"
#include "game/data/PlayerProfile.h"
#include "game/data/StoryRows.h"
#include "game/economy/CoinModule.h"
#include "game/schedule/NPCFavorProfile.h"
#include "game/server/GetSvrDataComponent.h"
#include "game/shell/MainGame.h"
#include "game/shell/ModuleComponent.h"
#include "game/tools/StaminaManager.h"
#include "game/story/AVGEvents.h"
#include "game/story/AVGProfile.h"
#include "game/story/PlotPropsBPProfile.h"
#include "game/tasks/TaskEvents.h"
#include "game/tasks/TaskProfile.h"
#include "game/tools/ToolsComponent.h"
#include "game/ui/DialogParams.h"
#include "game/ui/UIExtension.h"
#include "game/ui/UIType.h"
#include "platform/core/Log.h"
#include "platform/expr/Expression.h"
#include "platform/framework/DataTableManager.h"
#include "platform/framework/EventPool.h"
#include "platform/text/RichText.h"
#include "platform/uimanager/UIManager.h"

namespace game {

namespace {

// Null when there is no table manager, so callers test the result before they iterate or look up a
// row.
template <class Row>
const sl::DataTable<Row>* Table() {
  auto* tables = MainGame::DataTable();
  return tables ? tables->template GetDataTable<Row>() : nullptr;
}

// With no UI manager the message goes to the log instead, so a refusal still leaves a trace. The
// message is moved into the parameters only after that branch, which still needs its text.
void Dialog(int mode, std::string message, std::string confirm = "确定") {
  auto* ui = MainGame::UI();
  if (!ui) {
    sl::Log::Warning("AVGUIModule: no form layer for the dialog " + message);
    return;
  }
  DialogParams params;
  params.Mode = mode;
  params.Title = "提示";
  params.Message = std::move(message);
  params.ConfirmText = std::move(confirm);
  UIExtension::OpenDialog(*ui, std::move(params));
}

void Fire(std::shared_ptr<sl::GameEventArgs> e, const void* sender) {
  if (auto* pool = MainGame::Event()) pool->Fire(std::move(e), sender);
}

// Puts a plus sign on gains only: 5 gives "+5", 0 gives "0" and -3 gives "-3".
std::string Signed(int amount) { return amount > 0 ? "+" + std::to_string(amount) : std::to_string(amount); }

PlotPropsBPProfile* Bag() {
  auto* store = MainGame::GetSvrData();
  return store ? store->Get<PlotPropsBPProfile>(UserDataType::PlotPropsBPProfile) : nullptr;
}

std::string IdtypeName(IdType t) {
  auto* tools = MainGame::Tools();
  return tools ? tools->GetIdtypeStr(t) : std::string();
}

}  // namespace

// Builds the lookups by PlotId and SecId, which are separate from the row's own Id. The maps hold
// plain pointers to rows owned by the tables, so they are valid only as long as those tables are.
// Running it again is harmless, because it clears the maps first; Bind relies on that.
void AVGUIModule::OnLoad() {
  BaseModule::OnLoad();
  plotDict.clear();
  secDict.clear();
  pointList.clear();
  if (const auto* plots = Table<PlotConfigPrototype>()) {
    for (const PlotConfigPrototype* row : *plots) {
      if (!plotDict.emplace(row->PlotId, row).second) {
        sl::Log::Error("AVGUIModule: PlotConfig row " + std::to_string(row->Id()) + " repeats plot " +
                       std::to_string(row->PlotId) + "; the first row is kept.");
      }
    }
  }
  if (const auto* secs = Table<SecConfigPrototype>()) {
    for (const SecConfigPrototype* row : *secs) {
      if (!secDict.emplace(row->SecId, row).second) {
        sl::Log::Error("AVGUIModule: SecConfig row " + std::to_string(row->Id()) + " repeats section " +
                       std::to_string(row->SecId) + "; the first row is kept.");
      }
    }
  }
  // This pass only reports bad rows early. The refusal itself comes from SectionRefersToPointOne
  // when such a section is started. The number 1 is reserved because Next reads it as "take the
  // first next point", so a real point 1 could not be told apart from it.
  if (const auto* points = Table<PointConfigPrototype>()) {
    for (const PointConfigPrototype* row : *points) {
      if (std::find(row->nextPointList.begin(), row->nextPointList.end(), 1) != row->nextPointList.end()) {
        sl::Log::Error("AVGUIModule: PointConfig row " + std::to_string(row->Id()) +
                       " names point 1 as a next point, which stands for the first next point; its section is refused.");
      }
    }
  }
}

void AVGUIModule::Release() {
  curPointID = 0;
  curPlotID = 1;
  curSecID = 1;
  plotDict.clear();
  secDict.clear();
  pointList.clear();
  pathEntries_.clear();
  BaseModule::Release();
}

// May run repeatedly: StartRun calls it again while a profile is missing. A missing store leaves
// the profile pointers as they were.
void AVGUIModule::Bind() {
  auto* store = MainGame::GetSvrData();
  if (store) {
    playerProfile = store->Get<PlayerProfile>(UserDataType::PlayerProfile);
    avgprofile = store->Get<AVGProfile>(UserDataType::AVGProfile);
    npcProfile = store->Get<NPCFavorProfile>(UserDataType::NPCFavorProfile);
  }
  if (auto* modules = MainGame::Module()) playerModule = modules->GetModule<PlayerModule>();
  // Covers a start with both lookups empty, as they are after Release; without them no plot or
  // section could be found.
  if (plotDict.empty() && secDict.empty()) OnLoad();
}

// Copies the saved position into the working one. A saved section of 0 means "the beginning of the
// plot" and is resolved through StartSecId; if the plot has no row it stays 0, and RefshData then
// leaves the current point alone.
void AVGUIModule::Init() {
  Bind();
  if (!avgprofile) {
    sl::Log::Error("AVGUIModule.Init: no story record; the story starts at the prologue.");
    return;
  }
  curPlotID = avgprofile->plotID;
  curSecID = avgprofile->secID;
  if (curSecID == 0) {
    if (const PlotConfigPrototype* plot = GetPlotPrototype(curPlotID)) curSecID = plot->StartSecId;
  }
}

void AVGUIModule::RefshData() {
  Init();
  if (curSecID == 0) return;
  if (const SecConfigPrototype* sec = GetSecPrototype(curSecID)) {
    curPointID = sec->StartPoint;
    sl::Log::Info("curPlotID: " + std::to_string(curPlotID) + "  curSecID: " + std::to_string(curSecID) +
                  "  curPointID:  " + std::to_string(curPointID));
  }
}

// Resolves section 0 the same way as Init, so that StartRun compares like with like. A record of
// plot 4, section 0, with a StartSecId of 401 gives {4, 401}.
std::pair<int, int> AVGUIModule::RecordPosition() const {
  if (!avgprofile) return {1, 0};
  int sec = avgprofile->secID;
  if (sec == 0) {
    if (const PlotConfigPrototype* plot = GetPlotPrototype(avgprofile->plotID)) sec = plot->StartSecId;
  }
  return {avgprofile->plotID, sec};
}

// Must run before the section's points are loaded, since it empties pointList. Clearing aborted_
// and paid_ is what allows the new run to be settled by AVGEnd.
void AVGUIModule::ResetRun() {
  curTalkIndex = 0;
  pointList.clear();
  reViewPoint.clear();
  LastPoint.clear();
  pathEntries_.clear();
  curAwardList.Clear();
  npcFavorAddList.Clear();
  aborted_ = false;
  paid_ = false;
}

// Looks only at the points loaded for this section, so a bad row elsewhere in the table does not
// block it.
bool AVGUIModule::SectionRefersToPointOne(const SecConfigPrototype& sec) const {
  for (const auto& [id, row] : pointList) {
    (void)id;
    if (std::find(row->nextPointList.begin(), row->nextPointList.end(), 1) != row->nextPointList.end()) {
      sl::Log::Error("AVGUIModule: section " + std::to_string(sec.SecId) + " is refused: point " +
                     std::to_string(row->Id()) + " names point 1 as a next point.");
      return true;
    }
  }
  return false;
}

// For a player whose IsFirstInGame value is not 0, a failed start ends here with nothing more than
// the dialog or log entry StartRun produced.
void AVGUIModule::GoToAppointAVG(int plotID, int secID, bool bisReview) {
  if (StartRun(plotID, secID, bisReview)) return;
  // A new player whose prologue cannot start would wait on the loading
  // screen for ever: the main form opens instead, and the next start tries
  // the prologue again.
  if (!playerProfile || playerProfile->GetIntValue(IdType::IsFirstInGame) == 0) {
    sl::Log::Error("AVGUIModule: the prologue cannot start; the main form opens instead.");
    Fire(std::make_shared<LoadingUIChangeProgressEventArgs>(1.0f), this);
    if (auto* ui = MainGame::UI()) UIExtension::OpenUIForm(*ui, UIType::MainUI);
  }
}

// A plot or section of -1 means the current one. The working position and point list are replaced
// before the later checks, so a false result does not mean that the state is unchanged.
bool AVGUIModule::StartRun(int plotID, int secID, bool bisReview) {
  if (!avgprofile || !playerProfile) Bind();
  // A normal run reloads the saved position first, so -1 resolves to the record. A review skips
  // this, and -1 then means whatever plot and section the module currently holds.
  if (!bisReview) RefshData();
  if (plotID == -1) plotID = curPlotID;
  if (secID == -1) secID = curSecID;
  if (!GetPlotPrototype(plotID)) {
    Dialog(1, "敬请期待新的主线剧情");
    sl::Log::Warning("plotConfig is not found by plotId" + std::to_string(plotID));
    return false;
  }
  const SecConfigPrototype* sec = GetSecPrototype(secID);
  if (!sec) {
    sl::Log::Warning("secConfig is not found by secID" + std::to_string(secID));
    return false;
  }
  // Set ahead of the checks because they read these members: the condition test looks up curSecID
  // and the stamina cost comes from curPlotID.
  curSecID = secID;
  curPlotID = plotID;
  ResetRun();
  curPointID = sec->StartPoint;
  const auto* points = Table<PointConfigPrototype>();
  // A listed point without a row is skipped and the section can still start. An id listed twice
  // keeps its first entry, which points to the same row anyway.
  for (int id : sec->PointsList) {
    const PointConfigPrototype* row = points ? points->GetDataRow(id) : nullptr;
    if (!row) {
      sl::Log::Error("AVGUIModule: section " + std::to_string(secID) + " lists point " + std::to_string(id) +
                     ", which has no PointConfig row.");
      continue;
    }
    if (!pointList.emplace(id, row).second) {
      sl::Log::Warning("AVGUIModule: section " + std::to_string(secID) + " lists point " + std::to_string(id) +
                       " twice.");
    }
  }
  // The start point must be among the loaded points, because GetCurpointConfig searches only
  // pointList and Next could not move on from a point it cannot find.
  if (!pointList.count(curPointID)) {
    Dialog(1, "AVG剧情没有可用节点");
    return false;
  }
  if (SectionRefersToPointOne(*sec)) {
    Dialog(1, "剧情数据有误，本节暂时无法进入");
    return false;
  }
  // Gives the path its first entry, which ApplyStartActions needs in order to record awards. The
  // opening line goes into the backlog here, since Next adds only the line it moves to.
  EnterPoint(curPointID);
  if (const PointConfigPrototype* start = GetCurpointConfig(); start && LineCount(*start) > 0) {
    reViewPoint.emplace_back(std::to_string(SpeakerOf(*start, 0)), LineOf(*start, 0), false, AVGTalk::IsNpc);
  }
  int lastnum = 0;
  const IdType missing = GetConditionIsCanStartAVG(lastnum);
  if (missing != IdType::None) {
    DialogParams params;
    params.Mode = 1;
    params.Title = "提示";
    params.Message = "您当前还差" + IdtypeName(missing) + "：" + std::to_string(lastnum);
    if (auto* tools = MainGame::Tools()) params.Replenish = tools->GetAttributeMissingTips(missing);
    params.ConfirmText = "确定";
    if (auto* ui = MainGame::UI()) UIExtension::OpenDialog(*ui, std::move(params));
    return false;
  }
  // This call takes the stamina as well as testing it. It stands after the section and condition
  // checks so that a section they refuse costs nothing.
  if (!GetPSIsCanStartAVG()) {
    DialogParams params;
    params.Mode = 2;
    params.Title = "提示";
    params.Message = "您当前体力不够";
    params.ConfirmText = "前往恢复体力";
    params.OnClickConfirm = [](const std::any&) {
      if (auto* ui = MainGame::UI()) UIExtension::OpenUIForm(*ui, UIType::AddStaminaUI);
    };
    params.CancelText = "退出";
    if (auto* ui = MainGame::UI()) UIExtension::OpenDialog(*ui, std::move(params));
    return false;
  }
  bIsReview = bisReview;
  // True only when the run is at the recorded position. With a record of {3, 305}, playing {2,
  // 201} gives false, and neither SaveAvgProfile nor AVGEnd then moves the story. It must be set
  // before the save below, which tests it.
  progression_ = std::make_pair(curPlotID, curSecID) == RecordPosition();
  SaveAvgProfile(true);
  if (auto* ui = MainGame::UI()) {
    UIExtension::OpenUIForm(*ui, UIType::AVGUI);
  } else {
    sl::Log::Error("AVGUIModule: no form layer; the story form cannot open.");
    return false;
  }
  return true;
}

// Appends to LastPoint and pathEntries_ together, so one index names the same visit in both; the
// rollback depends on this. A point entered twice gets two entries, each with its own awards and
// applied flag.
void AVGUIModule::EnterPoint(int point) {
  curPointID = point;
  curTalkIndex = 0;
  LastPoint.push_back(point);
  PathEntry entry;
  entry.point = point;
  pathEntries_.push_back(std::move(entry));
}

// The speaker list decides how many lines a point has. If Talks is shorter, LineOf returns empty
// text for the remaining lines.
int AVGUIModule::LineCount(const PointConfigPrototype& p) { return static_cast<int>(p.NpcNames.size()); }

// An index outside the list is pulled to the nearest speaker: with three names, index 7 gives the
// third and -1 the first. The empty case must return first, because size() - 1 would wrap around
// to a huge value.
int AVGUIModule::SpeakerOf(const PointConfigPrototype& p, int index) {
  if (p.NpcNames.empty()) return kNarrator;
  const size_t i = std::clamp<size_t>(static_cast<size_t>(std::max(0, index)), 0, p.NpcNames.size() - 1);
  return p.NpcNames[i];
}

std::string AVGUIModule::LineOf(const PointConfigPrototype& p, int index) {
  if (index < 0 || index >= static_cast<int>(p.Talks.size())) return std::string();
  return p.Talks[static_cast<size_t>(index)];
}

std::string AVGUIModule::PlayerName() {
  auto* store = MainGame::GetSvrData();
  auto* profile = store ? store->Get<PlayerProfile>(UserDataType::PlayerProfile) : nullptr;
  return profile ? profile->GetStringValue(IdType::Name) : std::string();
}

// Replaces each "{0}" with the player's name, escaped so that markup typed into the name is shown
// as text. The search resumes in the source text after the slot and not in the output, so a name
// that itself contains "{0}" is not expanded again and the loop still ends.
std::string AVGUIModule::WithPlayerName(const std::string& text) {
  static const std::string kSlot = "{0}";
  if (text.find(kSlot) == std::string::npos) return text;
  const std::string name = sl::text::EscapeRichText(PlayerName());
  std::string out;
  size_t from = 0;
  for (size_t at = text.find(kSlot); at != std::string::npos; at = text.find(kSlot, from)) {
    out.append(text, from, at - from);
    out += name;
    from = at + kSlot.size();
  }
  out.append(text, from, std::string::npos);
  return out;
}

// Pays only the star of a good ending and announces the end; the run's totals wait for AVGEnd. The
// finished test has to come before FinishEndByID, which marks this ending as reached, or a first
// good ending would look like a repeat.
void AVGUIModule::SettleEnding(const PointConfigPrototype& p) {
  if (avgprofile) {
    if (!avgprofile->GetPointIDIsFinish(p.PointId) && p.IsGoodEnd == "1" && playerProfile) {
      playerProfile->AddIntValue(IdType::StarNum, 1, true, false);
    }
    avgprofile->FinishEndByID(p.PointId);
    // The star is saved with the player record at once; the ending must be
    // saved with it, or a restart would pay the star again.
    if (auto* store = MainGame::GetSvrData()) store->Save(UserDataType::AVGProfile);
  }
  Fire(std::make_shared<AVGEndEventArgs>(IdType::MainPlot), this);
  Fire(std::make_shared<AVGEndPointEventArgs>(), this);
}

void AVGUIModule::Next(int index, bool isChoise) {
  const PointConfigPrototype* p = GetCurpointConfig();
  if (!p) {
    sl::Log::Error("AVGUIModule.Next: point " + std::to_string(curPointID) + " is not in the section.");
    Fire(std::make_shared<AVGNextPointEventArgs>(false, isChoise), this);
    return;
  }
  const int lines = LineCount(*p);
  if (p->nextPointList.empty() && curTalkIndex + 1 >= lines) {
    SettleEnding(*p);
    return;
  }
  if (curTalkIndex + 1 < lines) {
    ++curTalkIndex;
  } else {
    // Resolves the reserved value 1 before the move. Another index is taken as a point id without
    // a check: if the section lacks it, no backlog line is added and the following Next logs the
    // missing point.
    if (index == 1 && !p->nextPointList.empty()) index = p->nextPointList.front();
    EnterPoint(index);
  }
  if (const PointConfigPrototype* now = GetCurpointConfig(); now && LineCount(*now) > 0) {
    reViewPoint.emplace_back(std::to_string(SpeakerOf(*now, curTalkIndex)), LineOf(*now, curTalkIndex), false,
                             AVGTalk::IsNpc);
  }
  Fire(std::make_shared<AVGNextPointEventArgs>(false, isChoise), this);
}

// Runs ahead while there is exactly one next point, and stops at a choice or an ending. The start
// actions of the points passed are applied on the way, so skipping collects the awards and items
// that reading would have collected.
void AVGUIModule::Skip() {
  const PointConfigPrototype* p = GetCurpointConfig();
  if (!p) {
    sl::Log::Error("AVGUIModule.Skip: point " + std::to_string(curPointID) + " is not in the section.");
    Fire(std::make_shared<AVGNextPointEventArgs>(true, false), this);
    return;
  }
  if (p->nextPointList.empty() && curTalkIndex + 1 >= LineCount(*p)) {
    SettleEnding(*p);
    return;
  }
  // Harmless if this point's actions have already run, because the applied flag of its path entry
  // stops a second payment.
  ApplyStartActions();
  auto appendLines = [this](const PointConfigPrototype& row, int from) {
    for (int i = std::max(0, from); i < LineCount(row); ++i) {
      reViewPoint.emplace_back(std::to_string(SpeakerOf(row, i)), LineOf(row, i), false, AVGTalk::IsNpc);
    }
  };
  // The lines already shown of the point the skip starts at are in the
  // backlog; the rest follow once each.
  int from = curTalkIndex + 1;
  // A cycle of single next points must not hold the skip: at most one pass
  // over the section's points.
  size_t steps = 0;
  while (p->nextPointList.size() == 1 && steps++ <= pointList.size()) {
    appendLines(*p, from);
    EnterPoint(p->nextPointList.front());
    const PointConfigPrototype* next = GetCurpointConfig();
    if (!next) {
      Fire(std::make_shared<AVGNextPointEventArgs>(true, false), this);
      return;
    }
    ApplyStartActions();
    p = next;
    from = 0;
  }
  appendLines(*p, from);
  // Leaves the index on the last line, or on 0 for a point without lines.
  curTalkIndex = std::max(0, LineCount(*p) - 1);
  // An ending with five lines has index 4 here, so 5 equals 4 + 1 and it is settled at once. An
  // ending without lines compares 0 with 1 and fires the event instead; the next call of Next or
  // Skip then settles it.
  if (!p->nextPointList.empty() || LineCount(*p) != curTalkIndex + 1) {
    Fire(std::make_shared<AVGNextPointEventArgs>(true, false), this);
  } else {
    SettleEnding(*p);
  }
}

// Undoes the visits from the newest down to pathIndex, that one included, and cuts both path lists
// to the same length. The order matters for the bag, which stores earlier counts and not
// differences: if one point took an item from 1 to 3 and a later one from 3 to 5, going backwards
// restores 3 and then 1, while going forwards would end at 3.
void AVGUIModule::TakeBackFrom(size_t pathIndex) {
  PlotPropsBPProfile* bag = Bag();
  while (pathEntries_.size() > pathIndex) {
    PathEntry& e = pathEntries_.back();
    for (const auto& [t, amount] : e.awards) {
      if (int* v = curAwardList.Find(t)) *v -= amount;
    }
    for (const auto& [npc, amount] : e.favour) {
      if (int* v = npcFavorAddList.Find(npc)) *v -= amount;
    }
    if (bag) {
      for (auto it = e.bag.rbegin(); it != e.bag.rend(); ++it) {
        // An item that was not in the bag before is removed, not set to 0, so that presence checks
        // also give their former answer.
        if (it->second) {
          bag->ChangeProp(it->first, *it->second);
        } else {
          bag->RemoveProp(it->first);
        }
      }
    }
    pathEntries_.pop_back();
  }
  if (LastPoint.size() > pathIndex) LastPoint.resize(pathIndex);
}

// A retry costs stamina like a start. It goes to the point named by RollBackToPointId, otherwise
// to the nearest earlier choice, otherwise to the start. On the path 10, 20, 30, 40 where only 20
// offers options, a retry at 40 gives index 1: 20, 30 and 40 are undone, then 20 is entered afresh
// and its start actions can apply again.
bool AVGUIModule::RollBackToLastOption() {
  if (!GetPSIsCanStartAVG()) {
    if (auto* ui = MainGame::UI()) UIExtension::OpenUIForm(*ui, UIType::AddStaminaUI);
    return false;
  }
  const PointConfigPrototype* p = GetCurpointConfig();
  std::optional<size_t> resume;
  if (p && p->RollBackToPointId != 0) {
    // Finds the first visit, so a point that occurs twice on the path takes the retry back to the
    // earlier one.
    auto it = std::find(LastPoint.begin(), LastPoint.end(), p->RollBackToPointId);
    if (it != LastPoint.end()) {
      resume = static_cast<size_t>(it - LastPoint.begin());
    } else {
      sl::Log::Warning("AVGUIModule: the retry point " + std::to_string(p->RollBackToPointId) + " of point " +
                       std::to_string(p->Id()) + " is not on the path; the retry goes back to the last choice.");
    }
  }
  if (!resume) {
    // The nearest earlier point with two or more options, walking back over
    // the path itself; the start point when there is none.
    for (size_t i = LastPoint.size(); i-- > 0;) {
      // Skips the current point, even if it offers options, so that the retry really goes back.
      if (i + 1 == LastPoint.size()) continue;
      const PointConfigPrototype* q = GetCurpointConfig(LastPoint[i]);
      if (q && q->optionDic.size() >= 2) {
        resume = i;
        break;
      }
    }
    if (!resume) {
      sl::Log::Warning("AVGUIModule: no choice on the path before point " + std::to_string(curPointID) +
                       "; the retry starts the section again.");
      resume = 0;
    }
  }
  // Read before TakeBackFrom, which cuts this entry off the path.
  const int point = LastPoint.empty() ? curPointID : LastPoint[*resume];
  TakeBackFrom(*resume);
  EnterPoint(point);
  // The backlog keeps the lines of the undone points, and the first line of the retry point is
  // added after them.
  if (const PointConfigPrototype* now = GetCurpointConfig(); now && LineCount(*now) > 0) {
    reViewPoint.emplace_back(std::to_string(SpeakerOf(*now, 0)), LineOf(*now, 0), false, AVGTalk::IsNpc);
  }
  Fire(std::make_shared<AVGNextPointEventArgs>(false, false), this);
  return true;
}

// Two keys together describe one favour award: the value under NPCType is the character and the
// value under NPCFavor is the amount. A list with NPCType 7 and NPCFavor 3 adds 3 for character 7,
// so one list can reward only one character. With a null entry the totals change but nothing is
// recorded, and a rollback will not take the award back.
void AVGUIModule::AddAwardTo(PathEntry* entry, const std::map<IdType, int>& awardList) {
  for (const auto& [t, amount] : awardList) {
    if (t == IdType::NPCFavor) continue;
    if (t == IdType::NPCType) {
      auto favour = awardList.find(IdType::NPCFavor);
      const int add = favour == awardList.end() ? 0 : favour->second;
      npcFavorAddList[amount] += add;
      if (entry) entry->favour[amount] += add;
      continue;
    }
    curAwardList[t] += amount;
    if (entry) entry->awards[t] += amount;
  }
}

void AVGUIModule::AddAward(const std::map<IdType, int>& awardList) { AddAwardTo(nullptr, awardList); }

// Lowers only totals that already exist, so it does not create negative entries for types the run
// has not collected. The path record is left alone.
void AVGUIModule::SubAward(const std::map<IdType, int>& awardList) {
  for (const auto& [t, amount] : awardList) {
    if (t == IdType::NPCFavor) continue;
    if (t == IdType::NPCType) {
      auto favour = awardList.find(IdType::NPCFavor);
      if (int* v = npcFavorAddList.Find(amount); v && favour != awardList.end()) *v -= favour->second;
      continue;
    }
    if (int* v = curAwardList.Find(t)) *v -= amount;
  }
}

void AVGUIModule::AddAward(IdType idType, int value) { curAwardList[idType] += value; }

// Runs the current point's awards and item changes once per visit and returns the award texts for
// display. A repeated call returns an empty list, as does a call when the newest path entry is not
// the current point.
std::vector<std::string> AVGUIModule::ApplyStartActions() {
  std::vector<std::string> texts;
  const PointConfigPrototype* p = GetCurpointConfig();
  if (!p || pathEntries_.empty() || pathEntries_.back().point != curPointID || pathEntries_.back().applied) {
    return texts;
  }
  PathEntry& entry = pathEntries_.back();
  entry.applied = true;
  if (!p->AwardList.empty() && avgprofile && avgprofile->GetPointIsUnLockById(p->PointId)) {
    AddAwardTo(&entry, p->AwardList);
    texts = GetCurPointAwardStr();
  }
  PlotPropsBPProfile* bag = Bag();
  // The two lists are matched by position. The formula receives the present count and yields the
  // new count, not a difference: a count of 2 and a formula that adds three stores 5. An entry
  // that fails is logged and skipped, and the others still apply.
  for (size_t i = 0; i < p->AddItemList.size(); ++i) {
    const int item = p->AddItemList[i];
    if (i >= p->ItemFormulaList.size()) {
      sl::Log::Error("AVGUIModule: point " + std::to_string(p->Id()) + " has no formula for item " +
                     std::to_string(item) + "; its count stays.");
      continue;
    }
    if (!bag) {
      sl::Log::Error("AVGUIModule: no item bag; item " + std::to_string(item) + " stays.");
      continue;
    }
    const int count = bag->GetPropNum(item);
    const sl::expr::Result r = sl::expr::Evaluate(p->ItemFormulaList[i], {sl::expr::FillArg(count)});
    const std::optional<int> value = r.AsInt();
    if (!value) {
      sl::Log::Error("AVGUIModule: point " + std::to_string(p->Id()) + ": the item formula \"" +
                     p->ItemFormulaList[i] + "\" does not give a whole number (" + r.message +
                     "); the count of item " + std::to_string(item) + " stays.");
      continue;
    }
    // Stays empty when the item is absent, which is different from a count of 0. It is noted
    // before the change so that TakeBackFrom can restore exactly this state.
    std::optional<int> before;
    if (bag->CheckPropByItemID(item)) before = count;
    entry.bag.emplace_back(item, before);
    bag->ChangeProp(item, *value);
  }
  return texts;
}

// The bag is consulted only when the tools component reports 0, so the two counts are not added
// together.
int AVGUIModule::ItemTestCount(int itemId) const {
  auto* tools = MainGame::Tools();
  int count = tools ? tools->GetItemCompAtNum(itemId) : 0;
  if (count == 0) {
    if (PlotPropsBPProfile* bag = Bag()) count = bag->GetPropNum(itemId);
  }
  return count;
}

// np is the id of a target point and the key in both maps. A point without an item test for np
// gives false silently, while a missing formula or a result that is no truth value is logged and
// also gives false.
bool AVGUIModule::EvaluateItemTest(const PointConfigPrototype& p, int np) const {
  auto item = p.CheckItemIdDic.find(np);
  if (item == p.CheckItemIdDic.end()) return false;
  auto formula = p.CheckItemIdFormulaDic.find(np);
  if (formula == p.CheckItemIdFormulaDic.end()) {
    sl::Log::Error("AVGUIModule: point " + std::to_string(p.Id()) + " tests item " + std::to_string(item->second) +
                   " for point " + std::to_string(np) + " without a formula; the test counts as false.");
    return false;
  }
  const sl::expr::Result r = sl::expr::Evaluate(formula->second, {sl::expr::FillArg(ItemTestCount(item->second))});
  const std::optional<bool> value = r.AsBoolean();
  if (!value) {
    sl::Log::Error("AVGUIModule: point " + std::to_string(p.Id()) + ": the test \"" + formula->second +
                   "\" does not give true or false (" + (r.ok ? std::string("not a truth value") : r.message) +
                   "); it counts as false.");
    return false;
  }
  return *value;
}

// The point reached decides the next section, so different endings can lead to different ones; it
// must be asked while curPointID still names that point. A next section of 0, or one without a
// row, leads to the start of the next plot. If that plot has no row either, section 0 is returned,
// which Init resolves once the row exists.
std::pair<int, int> AVGUIModule::FollowingSection() const {
  const PointConfigPrototype* p = GetCurpointConfig();
  const int next = p ? p->nextSecID : 0;
  if (next != 0 && GetSecPrototype(next)) return {curPlotID, next};
  const int plot = curPlotID + 1;
  const PlotConfigPrototype* row = GetPlotPrototype(plot);
  return {plot, row ? row->StartSecId : 0};
}

// Moves the run's totals into the player's records. It has no guard of its own against a second
// call; AVGEnd supplies that with paid_.
void AVGUIModule::AddPlayerProp() {
  // The section award joins the totals here, depending on the lock state in the record. The test
  // must come before UnLockSecID below, which changes that state.
  if (avgprofile && avgprofile->CheckSecIdIsLock(curSecID)) {
    if (const SecConfigPrototype* sec = GetCurSecConfig()) AddAward(sec->AwardDic);
  }
  auto* modules = MainGame::Module();
  for (const auto& [t, amount] : curAwardList) {
    if (t == IdType::GOLDCOIN) {
      CoinModule* coins = modules ? modules->GetModule<CoinModule>() : nullptr;
      if (coins) {
        coins->AddCoin(amount);
      } else {
        sl::Log::Error("AVGUIModule: no coin module; " + std::to_string(amount) + " seconds of coins are not paid.");
      }
    } else if (amount != 0 && playerProfile) {
      playerProfile->AddIntValue(t, amount, true, false);
    }
  }
  for (const auto& [npc, amount] : npcFavorAddList) {
    if (amount != 0 && npcProfile) npcProfile->AddNPCFavorByNpcType(npc, amount);
  }
  if (avgprofile) {
    // After a rollback LastPoint holds only the path that was kept, so points entered on an
    // abandoned branch alone are not unlocked.
    avgprofile->UnLockPointID(LastPoint);
    avgprofile->UnLockPlotID(curPlotID);
    avgprofile->UnLockSecID(curSecID);
  }
}

// Settles a run at most once, and an aborted run not at all. A replay is paid from its totals too,
// but the saved position moves only when progression_ is set. From {3, 301} with next section 302,
// the record becomes {3, 302}.
void AVGUIModule::AVGEnd() {
  if (aborted_ || paid_) {
    sl::Log::Warning("AVGUIModule.AVGEnd: this run was already settled; nothing more is paid.");
    return;
  }
  paid_ = true;
  AddPlayerProp();
  // The unlocks and the position go to the store with the payment, in the
  // same frame: a kill before the end form opens must not let the section
  // pay its first-time award again.
  if (avgprofile) {
    if (progression_) {
      const auto [plot, sec] = FollowingSection();
      avgprofile->plotID = std::max(avgprofile->plotID, plot);
      avgprofile->secID = sec;
      avgprofile->curPlotID = plot;
      avgprofile->curSecID = sec;
    }
    if (auto* store = MainGame::GetSvrData()) store->Save(UserDataType::AVGProfile);
  }
  Fire(std::make_shared<GameTaskFinishEventArgs>(GameTaskType::MainPlot, 0, std::any()), this);
}

// Prepares the position after a finished section. It pays nothing and drops the totals, so AVGEnd
// has to run first. The following section is worked out before curPointID is cleared, because it
// depends on that point. The point list stays empty until StartRun fills it.
void AVGUIModule::NextSec() {
  const auto [plot, sec] = FollowingSection();
  sl::Log::Info("curPlotID:  " + std::to_string(plot) + " curSecID:  " + std::to_string(sec) +
                "  curPointID:  " + std::to_string(curPointID));
  curTalkIndex = 0;
  curPointID = 0;
  pointList.clear();
  curAwardList.Clear();
  npcFavorAddList.Clear();
  LastPoint.clear();
  pathEntries_.clear();
  curPlotID = plot;
  curSecID = sec;
  if (const SecConfigPrototype* row = GetSecPrototype(sec)) curPointID = row->StartPoint;
  SaveAvgProfile(true);
}

// The saved plot can only rise, while the section is overwritten. With isStart the position is
// also written to the record's curPlotID and curSecID.
void AVGUIModule::SaveAvgProfile(bool isStart) {
  if (!avgprofile) return;
  // A replay leaves the story where it stands.
  if (!progression_) return;
  avgprofile->plotID = std::max(avgprofile->plotID, curPlotID);
  avgprofile->secID = curSecID;
  if (isStart) {
    avgprofile->curPlotID = curPlotID;
    avgprofile->curSecID = curSecID;
  }
  if (auto* store = MainGame::GetSvrData()) store->Save(UserDataType::AVGProfile);
}

// The flag makes a later AVGEnd refuse to pay, and it holds until ResetRun begins another run.
void AVGUIModule::AbortRun(const std::string& why) {
  sl::Log::Error("AVGUIModule: the run of section " + std::to_string(curSecID) + " stops without payment: " + why);
  aborted_ = true;
  curAwardList.Clear();
  npcFavorAddList.Clear();
}

// Takes the stamina when there is enough, so call it once per start or retry and not as a mere
// question. A cost of 0 or less passes without a player record. With 5 strength and a cost of 6 it
// returns false and takes nothing.
bool AVGUIModule::GetPSIsCanStartAVG() {
  const auto* plots = Table<PlotConfigPrototype>();
  // The row whose table id equals curPlotID supplies the cost; the PlotId lookup is used only when
  // no such row exists.
  const PlotConfigPrototype* plot = plots ? plots->GetDataRow(curPlotID) : nullptr;
  if (!plot) plot = GetPlotPrototype(curPlotID);
  const int cost = plot ? plot->PSConsume : 0;
  if (cost <= 0) return true;
  if (!playerProfile || playerProfile->GetIntValue(IdType::PhysicalStrength) < cost) return false;
  // The stamina manager has the final word through its return value. The record is changed
  // directly only when there is no manager.
  if (auto* stamina = MainGame::Stamina()) return stamina->ChangeStamina(-cost);
  playerProfile->AddIntValue(IdType::PhysicalStrength, -cost, true, true);
  return true;
}

// Returns the first unmet condition in the order listed and puts the shortfall in lastnum: 500
// fans required and 420 present gives FANSNum and 80. None means that the section may start, and
// it is also the answer when the section or the player record is missing.
IdType AVGUIModule::GetConditionIsCanStartAVG(int& lastnum) const {
  lastnum = 0;
  const SecConfigPrototype* sec = GetCurSecConfig();
  if (!sec || !playerProfile) return IdType::None;
  // Only these types are enforced. A condition of another type would still appear in
  // GetCurSecConditionStr but would not stop a start, so a new kind has to be added here.
  for (IdType t : {IdType::LikesNum, IdType::PopularityLv, IdType::PopularityNum, IdType::ActingSkills,
                   IdType::SingingSkills, IdType::FANSNum, IdType::EloquenceLV}) {
    auto it = sec->ConditionList.find(t);
    if (it == sec->ConditionList.end()) continue;
    // Fans are compared using the number the player module shows, when that module is available,
    // and other values come straight from the player record.
    const int value = t == IdType::FANSNum && playerModule ? playerModule->GetShowFansNum()
                                                            : playerProfile->GetIntValue(t);
    if (value < it->second) {
      lastnum = it->second - value;
      return t;
    }
  }
  return IdType::None;
}

const PointConfigPrototype* AVGUIModule::GetCurpointConfig() const { return GetCurpointConfig(curPointID); }

// Searches the loaded section only, so the id of a point in another section gives null even though
// the table has its row.
const PointConfigPrototype* AVGUIModule::GetCurpointConfig(int pointid) const {
  auto it = pointList.find(pointid);
  return it == pointList.end() ? nullptr : it->second;
}

const PlotConfigPrototype* AVGUIModule::GetCurPlotConfig() const { return GetPlotPrototype(curPlotID); }
const SecConfigPrototype* AVGUIModule::GetCurSecConfig() const { return GetSecPrototype(curSecID); }

const PlotConfigPrototype* AVGUIModule::GetPlotPrototype(int plotId) const {
  auto it = plotDict.find(plotId);
  return it == plotDict.end() ? nullptr : it->second;
}

const SecConfigPrototype* AVGUIModule::GetSecPrototype(int secId) const {
  auto it = secDict.find(secId);
  return it == secDict.end() ? nullptr : it->second;
}

std::string AVGUIModule::GetPlotSecName() const {
  std::string out;
  if (const PlotConfigPrototype* plot = GetCurPlotConfig()) out += plot->Name;
  if (const SecConfigPrototype* sec = GetCurSecConfig()) out += sec->Name;
  return out;
}

// Copies the award into an ordered dictionary because the tools component's list formatter takes
// that type.
std::string AVGUIModule::GetCurSecAwardStr() const {
  const SecConfigPrototype* sec = GetCurSecConfig();
  auto* tools = MainGame::Tools();
  if (!sec || !tools) return std::string();
  OrderedDictionary<IdType, int> dic;
  for (const auto& [t, v] : sec->AwardDic) dic.Set(t, v);
  return tools->GetIdtypeStr(dic);
}

std::string AVGUIModule::GetCurSecConditionStr() const {
  const SecConfigPrototype* sec = GetCurSecConfig();
  if (!sec) return std::string();
  std::string out;
  for (const auto& [t, v] : sec->ConditionList) {
    if (v != 0) out += IdtypeName(t) + ": " + std::to_string(v) + "    ";
  }
  return out;
}

// Describes the award configured for the point, whether or not it was granted; ApplyStartActions
// calls it only after adding the award. NPCType and NPCFavor are joined into one line, with the
// character's name taken from the first and the signed amount from the second.
std::vector<std::string> AVGUIModule::GetCurPointAwardStr() const {
  std::vector<std::string> out;
  const PointConfigPrototype* p = GetCurpointConfig();
  if (!p) return out;
  auto* tools = MainGame::Tools();
  for (const auto& [t, v] : p->AwardList) {
    if (v == 0 || t == IdType::NPCFavor) continue;
    if (t == IdType::NPCType) {
      auto favour = p->AwardList.find(IdType::NPCFavor);
      const int add = favour == p->AwardList.end() ? 0 : favour->second;
      out.push_back(WithPlayerName(tools ? tools->GetNpcNameByNpcType(v) : std::string()) + "好感度" + Signed(add) +
                    "\n");
      continue;
    }
    out.push_back(IdtypeName(t) + Signed(v) + "\n");
  }
  return out;
}

// Reports the run's totals and leaves out zeros, such as those a rollback leaves behind. The
// section award is included only after AddPlayerProp has merged it, and NextSec clears everything,
// so the full text exists between those two calls.
std::string AVGUIModule::GetLastAwardStr() const {
  std::string out;
  auto* tools = MainGame::Tools();
  for (const auto& [npc, amount] : npcFavorAddList) {
    if (amount == 0) continue;
    out += WithPlayerName(tools ? tools->GetNpcNameByNpcType(npc) : std::string()) + ": " + std::to_string(amount) +
           "\n";
  }
  if (tools) {
    OrderedDictionary<IdType, int> paid;
    for (const auto& [t, v] : curAwardList) {
      if (v != 0) paid.Set(t, v);
    }
    out += tools->GetIdtypeStr(paid);
  }
  return out;
}

std::string AVGUIModule::GetCurPlotAwardStr() const {
  const PlotConfigPrototype* plot = GetCurPlotConfig();
  if (!plot) return std::string();
  std::string out;
  for (const auto& [t, v] : plot->AwardDic) {
    if (v != 0) out += IdtypeName(t) + ": " + std::to_string(v) + "\n";
  }
  return out;
}

}  // namespace game
