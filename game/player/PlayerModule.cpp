/*
 * Reacts to changes of the player's attributes by unlocking titles and passing progress on to
 * tasks, popularity and the rank list, and works out the displayed fans number. Init caches table
 * rows and the profile, then subscribes to the change event; from there checkChangeValue routes
 * the handled attributes, mostly into a title check that can end in a saved title and a dialog.
 * Fans-task progress arrives separately, through a hook on the profile. Rows and profile are held
 * as plain pointers, so they must stay alive while the module uses them.
 */
#include "game/player/PlayerModule.h"

#include <algorithm>
#include <any>
#include <cmath>
#include <limits>
#include <memory>

#include "game/data/EconomyRows.h"
#include "game/data/PlayerAttributeEvents.h"
#include "game/data/PlayerProfile.h"
#include "game/data/SharedRows.h"
#include "game/data/ToolsRows.h"
#include "game/data/UserDataType.h"
#include "game/economy/CoinModule.h"
#include "game/economy/RenQiModule.h"
#include "game/popularity/PopularityLvUpEventArgs.h"
#include "game/reddot/RedDotEvents.h"
#include "game/server/GetSvrDataComponent.h"
#include "game/shell/MainGame.h"
#include "game/shell/ModuleComponent.h"
#include "game/tasks/TaskEvents.h"
#include "game/tools/TextCodec.h"
#include "game/ui/DialogParams.h"
#include "game/ui/UIExtension.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/framework/DataTableManager.h"
#include "platform/framework/EventPool.h"
#include "platform/uimanager/UIManager.h"

namespace game {

namespace {

constexpr int kTitlesRedDot = 1;

// Looked up on every call, so the profile hook that uses it holds no module pointer of its own.
// Gives null when there is no module component.
PlayerModule* CurrentPlayerModule() {
  auto* modules = MainGame::Module();
  return modules ? modules->GetModule<PlayerModule>() : nullptr;
}

}  // namespace

// One instance for the whole process, built on first use, so a hook set here applies to every
// PlayerModule.
PlayerModule::Hooks& PlayerModule::GetHooks() {
  static Hooks hooks;
  return hooks;
}

// Release and the destructor can both run; the flag checked in Unsubscribe turns the second call
// into a no-op.
PlayerModule::~PlayerModule() { Unsubscribe(); }

void PlayerModule::Release() { Unsubscribe(); }

void PlayerModule::Init() {
  auto* tables = MainGame::DataTable();
  auto* store = MainGame::GetSvrData();
  PlayerProfile* profile = store ? store->Get<PlayerProfile>(UserDataType::PlayerProfile) : nullptr;
  if (!tables) {
    sl::Log::Error("PlayerModule.Init: there are no data tables; the player module stays idle.");
    return;
  }
  Init(*tables, profile);
}

// May run again: the caches are cleared and refilled, so no row is listed twice. A missing table
// disables just what depends on it, while a missing profile ends the setup before anything is
// subscribed.
void PlayerModule::Init(const sl::DataTableManager& tables, PlayerProfile* profile) {
  impressionDic.clear();
  // Rows are grouped by qujian, which is the number CheckTitleToUnlock takes as its type.
  if (const auto* titles = tables.GetDataTable<ImpressionLablePrototype>()) {
    for (const ImpressionLablePrototype* row : *titles) impressionDic[row->qujian].push_back(row);
  } else {
    sl::Log::Warning("PlayerModule.Init: the ImpressionLable table is not loaded; no title can unlock.");
  }
  fansFormulaDic.clear();
  fansFormulaTable_ = tables.GetDataTable<FansFormulaPrototype>();
  if (fansFormulaTable_) {
    for (const FansFormulaPrototype* row : *fansFormulaTable_) fansFormulaDic[row->Id()] = row;
  } else {
    sl::Log::Warning("PlayerModule.Init: the FansFormula table is not loaded; the shown fans number is 0.");
  }
  PlayerProfile_ = profile;
  fansTaskPrototypes = tables.GetDataTable<FansTaskPrototype>();
  if (!PlayerProfile_) {
    sl::Log::Error("PlayerModule.Init: there is no player record; attribute changes have no effect.");
    saveTitleData.clear();
    return;
  }
  saveTitleData = TextCodec::StringToList<int>(PlayerProfile_->GetStringValue(IdType::AllTitle));

  // The profile's adds step the fans task through the module the game uses.
  auto& profileHooks = PlayerProfile::GetHooks();
  // A hook that is already installed is kept. The lambda captures nothing and finds the module
  // when called, so it can outlive this object.
  if (!profileHooks.FansTaskStep) {
    profileHooks.FansTaskStep = [](IdType key, int delta) {
      if (PlayerModule* module = CurrentPlayerModule()) module->AddFansTaskConditionValue(key, delta);
    };
  }
  Subscribe();
}

void PlayerModule::Subscribe() {
  // Keeps a repeated Init from adding a second handler, which would run every reaction twice. The
  // flag is set only after subscribing, so without a pool a later Init can try again.
  if (subscribed_) return;
  auto* pool = MainGame::Event();
  if (!pool) {
    sl::Log::Warning("PlayerModule: there is no event pool; attribute changes have no effect.");
    return;
  }
  pool->Subscribe(PlayerAttributeChangeEventArgs::EventId(), this, [this](const sl::GameEventArgs& e) {
    checkChangeValue(static_cast<const PlayerAttributeChangeEventArgs&>(e));
  });
  subscribed_ = true;
}

void PlayerModule::Unsubscribe() {
  if (!subscribed_) return;
  subscribed_ = false;
  if (auto* pool = MainGame::Event()) pool->UnsubscribeOwner(this);
}

// ---------------------------------------------------------------- reactions

void PlayerModule::checkChangeValue(const PlayerAttributeChangeEventArgs& e) {
  // The handler stays subscribed if a later Init is given no profile, so null has to be expected
  // here.
  if (!PlayerProfile_) return;
  switch (e.ChangeType) {
    case IdType::LikesNum: {
      auto* modules = MainGame::Module();
      if (RenQiModule* renQi = modules ? modules->GetModule<RenQiModule>() : nullptr) {
        renQi->RenQiLevelUp(0);
      }
      ReportHotRank();
      // The numbers passed to CheckTitleToUnlock from here on are keys of impressionDic and must
      // agree with the qujian cases in that method.
      CheckTitleToUnlock(1);
      break;
    }
    case IdType::PublicPraise:
      CheckTitleToUnlock(2);
      break;
    case IdType::SingingSkills:
      CheckTitleToUnlock(3);
      break;
    case IdType::ActingSkills:
      CheckTitleToUnlock(4);
      break;
    case IdType::EloquenceLV:
      CheckTitleToUnlock(5);
      break;
    case IdType::NetworkValue:
      CheckTitleToUnlock(6);
      break;
    case IdType::Name:
      if (auto* store = MainGame::GetSvrData()) {
        // The name comes from the event, not from the profile.
        store->SaveName(e.CurrentStringValue);
      } else {
        sl::Log::Warning("PlayerModule: there is no data store; the new name is not uploaded.");
      }
      break;
    case IdType::LivesLv:
      PostTaskStep(static_cast<int>(GameTaskType::LiveLv));
      break;
    case IdType::PopularityLv:
      if (auto* pool = MainGame::Event()) pool->Fire(std::make_shared<PopularityLvUpEventArgs>(), this);
      PostTaskStep(static_cast<int>(GameTaskType::PopularityLv));
      break;
    default:
      break;
  }
}

void PlayerModule::PostTaskStep(int taskType) {
  if (auto* pool = MainGame::Event()) {
    pool->Fire(std::make_shared<GameTaskFinishEventArgs>(static_cast<GameTaskType>(taskType), 0, std::any()), this);
  }
}

void PlayerModule::ReportHotRank() {
  // Reads the profile unchecked, relying on the test at the top of checkChangeValue; another
  // caller would need the same test.
  const int likes = PlayerProfile_->GetIntValue(IdType::LikesNum);
  if (auto& report = PlayerProfile::GetHooks().UpdateMyRankPoint) {
    sl::Runtime::Guard("PlayerModule hot-rank report", [&] { report(likes); });
  } else if (!warnedNoRank_) {
    // Likes can change often, so the notice about the absent hook is logged once per module.
    warnedNoRank_ = true;
    sl::Log::Info("PlayerModule: the rank list takes no reports yet; the hot likes are not sent.");
  }
}

// ---------------------------------------------------------------- titles

bool PlayerModule::IsKouBeiTitleHave(int dowmLine, int upLine) const {
  if (!PlayerProfile_) return false;
  const int praise = PlayerProfile_->GetIntValue(IdType::PublicPraise);
  // Both bounds are inclusive: with 10 and 20, a praise of 10 or 20 qualifies and 21 does not.
  return dowmLine <= praise && praise <= upLine;
}

void PlayerModule::CheckTitleToUnlock(int type) {
  if (!PlayerProfile_) return;
  auto it = impressionDic.find(type);
  if (it == impressionDic.end()) return;
  for (const ImpressionLablePrototype* row : it->second) {
    // Index 1 of each list holds the bound, hence the minimum of two entries. Only qujian 2 is a
    // range and needs the upper list; other rows may leave it out, and their upper value of 0 is
    // not used.
    if (row->xiaxianList.size() < 2 || (row->qujian == 2 && row->shangxianList.size() < 2)) {
      sl::Log::Warning("PlayerModule: the impression title " + std::to_string(row->Id()) +
                       " has no usable bounds; it is skipped.");
      continue;
    }
    const int lower = row->xiaxianList[1];
    const int upper = row->shangxianList.size() >= 2 ? row->shangxianList[1] : 0;
    // Rows are judged independently, so one jump can earn several. With lower bounds 100 and 500,
    // going from 50 to 600 likes unlocks both titles, each with its own dialog.
    bool earned = false;
    switch (row->qujian) {
      case 1:
        earned = PlayerProfile_->GetIntValue(IdType::LikesNum) >= lower;
        break;
      case 2:
        earned = IsKouBeiTitleHave(lower, upper);
        break;
      case 3:
        earned = PlayerProfile_->GetIntValue(IdType::SingingSkills) >= lower;
        break;
      case 4:
        earned = PlayerProfile_->GetIntValue(IdType::ActingSkills) >= lower;
        break;
      case 5:
        earned = PlayerProfile_->GetIntValue(IdType::EloquenceLV) >= lower;
        break;
      case 6:
        earned = PlayerProfile_->GetIntValue(IdType::NetworkValue) >= lower;
        break;
      default:
        break;
    }
    if (earned) SetTitleToUnlock(*row);
  }
}

bool PlayerModule::GetTitleIsUnLock(int titleid) const {
  return std::find(saveTitleData.begin(), saveTitleData.end(), titleid) != saveTitleData.end();
}

void PlayerModule::SetTitleToUnlock(const ImpressionLablePrototype& row) {
  // An earned title passes the check again on later changes of its attribute; this test is what
  // limits it to one unlock and one dialog.
  if (!PlayerProfile_ || GetTitleIsUnLock(row.Id())) return;

  if (auto* pool = MainGame::Event()) pool->Fire(std::make_shared<RedDotOpenEventArgs>(kTitlesRedDot), this);

  // Recorded and saved before the dialog: closing it keeps the title.
  saveTitleData.push_back(row.Id());
  // The stored string is rewritten from the entire list, so the new id has to be in it already.
  // Init reads the same string back.
  PlayerProfile_->ChangeStringValue(IdType::AllTitle, TextCodec::ListToString(saveTitleData), true, false);

  const std::vector<int>& reward = row.unlockrewardList;
  const bool usable = reward.size() >= 2;
  if (!usable) {
    sl::Log::Warning("PlayerModule: the impression title " + std::to_string(row.Id()) +
                     " has no usable reward; it pays nothing.");
  }
  // The reward is a pair of attribute id and amount: GOLDCOIN with 200 pays 200 coins on
  // confirmation. A shorter list still unlocks the title, with amount 0.
  const bool coins = usable && reward[0] == static_cast<int>(IdType::GOLDCOIN);
  const int amount = usable ? reward[1] : 0;

  DialogParams params;
  params.Mode = 1;
  params.Title = "提示";
  params.Message = "获取人物标签" + row.message;
  params.Replenish = coins ? std::string("获得金币奖励") : "获得" + std::to_string(amount);
  params.ConfirmText = "确定";
  params.CloseType = DialogCloseType::BtnClose;
  // Coins are paid when the player confirms, not on unlocking. The two values are captured by copy
  // and neither this nor the row is, so the callback does not depend on the module's lifetime.
  params.OnClickConfirm = [coins, amount](const std::any&) {
    if (!coins) return;
    // An installed hook replaces the coin module entirely, so the amount is never added twice.
    if (auto& add = GetHooks().AddCoin) {
      add(amount);
      return;
    }
    auto* modules = MainGame::Module();
    if (CoinModule* coin = modules ? modules->GetModule<CoinModule>() : nullptr) {
      coin->AddCoin(amount);
    } else {
      sl::Log::Warning("PlayerModule: there is no coin module; the title's coins are not paid.");
    }
  };
  if (sl::UIManager* ui = MainGame::UI()) {
    UIExtension::OpenDialog(*ui, std::move(params));
  } else {
    sl::Log::Warning("PlayerModule: there is no form layer; the dialog of a new title is not shown.");
  }
}

// ---------------------------------------------------------------- fans

int PlayerModule::GetShowFansNum() const {
  if (!PlayerProfile_ || !fansFormulaTable_) return 0;
  const float F = static_cast<float>(PlayerProfile_->GetIntValue(IdType::FANSNum));
  const float S = static_cast<float>(PlayerProfile_->GetIntValue(IdType::SingingSkills));
  const float A = static_cast<float>(PlayerProfile_->GetIntValue(IdType::ActingSkills));
  const float E = static_cast<float>(PlayerProfile_->GetIntValue(IdType::EloquenceLV));
  const float N = static_cast<float>(PlayerProfile_->GetIntValue(IdType::NetworkValue));
  const int P = PlayerProfile_->GetIntValue(IdType::PublicPraise);
  float wS = 0, wA = 0, wE = 0, wN = 0, M = 0;
  // Rows are told apart by id relative to the row count: the last four are skill weights, the
  // others praise bands. With ids 1 to 10, row 7 weights singing, 8 acting, 9 eloquence and 10
  // network. New bands must therefore keep the ids running from 1 with the weights at the end.
  const int C = fansFormulaTable_->Count();
  for (const FansFormulaPrototype* row : *fansFormulaTable_) {
    const int k = row->Id();
    if (k == C) {
      wN = row->Magnification;
    } else if (k == C - 1) {
      wE = row->Magnification;
    } else if (k == C - 2) {
      wA = row->Magnification;
    } else if (k == C - 3) {
      wS = row->Magnification;
    } else if (row->Wom1 <= P && P <= row->wom2) {
      // If no band contains the praise, M stays 0 and so does the result; where bands overlap, the
      // last one read wins.
      M = row->Magnification;
    }
  }
  // The weighted skills enlarge the real fans count and M scales the total. With F 1001, wS 0.25,
  // S 2, the other weights 0 and M 1.5, weighted is 0.5 and shown is 2252.25, which rounds up to
  // 2253.
  float weighted = wS * S;
  weighted = weighted + wA * A;
  weighted = weighted + wE * E;
  weighted = weighted + wN * N;
  const float shown = M * (F + weighted * F);
  // Converting a float outside the int range is undefined, so both ends are clamped before the
  // cast. The negated comparison also catches NaN, which yields the maximum.
  const float up = std::ceil(shown);
  // A huge fans count must not wrap round to a negative number.
  if (!(up < 2147483648.0f)) return std::numeric_limits<int>::max();
  if (up < -2147483648.0f) return std::numeric_limits<int>::min();
  return static_cast<int>(up);
}

void PlayerModule::AddFansTaskConditionValue(IdType type, int addValue) {
  if (!PlayerProfile_ || !fansTaskPrototypes) return;
  const int taskId = PlayerProfile_->GetIntValue(IdType::FansTaskId);
  // Id 0 means that no fans task is active.
  if (taskId == 0) return;
  const FansTaskPrototype* row = fansTaskPrototypes->GetDataRow(taskId);
  // Progress counts only when the changed attribute is the one the active task asks for; other
  // changes are ignored without a log entry.
  if (!row || row->ConditionType != static_cast<int>(type)) return;
  PlayerProfile_->AddIntValue(IdType::FansTaskNeedCount, addValue, true, false);
}

// Pays the reward of the task whose id is in the profile, into the attribute named by RewardType.
// Progress is not checked and the id stays set, so the caller decides when to pay, and each call
// pays once more.
void PlayerModule::AddFansTaskRewardValue() {
  if (!PlayerProfile_) return;
  const int taskId = PlayerProfile_->GetIntValue(IdType::FansTaskId);
  const FansTaskPrototype* row = fansTaskPrototypes ? fansTaskPrototypes->GetDataRow(taskId) : nullptr;
  if (!row) {
    sl::Log::Warning("PlayerModule: there is no fans task " + std::to_string(taskId) + "; no reward is paid.");
    return;
  }
  PlayerProfile_->AddIntValue(static_cast<IdType>(row->RewardType), row->Reward, true, false);
}

}  // namespace game
