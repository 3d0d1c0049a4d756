/*
 * Starts the table, cell-template and font loads together on entry, then polls every frame until
 * all of them are in. The three kinds answer in different ways: tables through events, fonts
 * through callbacks, cell templates through the pool's own state. Tables and fonts meet in
 * loadedFlag, where a failed load leaves its entry false and so holds Finish back. Font callbacks
 * can arrive after the procedure was left, so they carry the generation they were started in and
 * drop out when it has moved on.
 */
#include "game/boot/ProcedurePreload.h"

#include <memory>

#include "game/boot/GameModules.h"
#include "game/boot/BootServices.h"
#include "game/ui/MainFonts.h"
#include "game/ui/UGUIForm.h"
#include "game/boot/PreloadEvents.h"
#include "game/boot/ProcedureLogin.h"
#include "game/data/TableLoaders.h"
#include "game/shell/AssetUtility.h"
#include "game/shell/MainGame.h"
#include "game/shell/ModuleComponent.h"
#include "game/uikit/CellPool.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/framework/DataTableEvents.h"
#include "platform/framework/DataTableManager.h"
#include "platform/framework/EventPool.h"
#include "platform/framework/ProcedureManager.h"
#include "platform/framework/ResourceManager.h"

namespace game {

// The list is built at the first call and lives until the program ends, so callers may keep the
// reference.
const std::vector<std::string>& ProcedurePreload::PoolNames() {
  static const std::vector<std::string> names = {
      "MessageCell",         "GetMoneyCell",        "AvgTalkCell",          "CommentCell",
      "MQHAnaCell",          "MQHHighlightsCell",   "MQHMessageCell",       "RankingListCell",
      "SampleReelsCell",     "PopularityCell",      "WeiBoCell",            "WeiBoCommentCell",
      "HighLadderCell",      "MagnumOpusCell",      "ChangeCommentCell",    "RenQiTreeCell",
      "NPCScheduleCell",     "NPCFavorScheduleCell", "ScheduleReviewCell",  "MagnumOpusComment",
      "AnnunciateReviewCell", "CareerReviewUI1Cell", "ClothesItemCell",     "SuitCellUICell",
      "FriendListCell",      "FriendReqListCell",   "FriendSearchCell",     "FriendRecommendCell",
      "AVGMessageCell",      "ADSuitCell",
  };
  return names;
}

void ProcedurePreload::OnEnter() {
  ProcedureBase::OnEnter();
  // Marks a new entry, so a font callback from an earlier one no longer matches. The first entry
  // runs as 1, leaving makes it 2 and the next entry runs as 3; a late callback holding 1 is then
  // ignored.
  ++generation_;
  loadedFlag.clear();
  tableByAsset_.clear();
  failed_ = false;
  reportedCells_.clear();

  // A start-up driven by scripted boot hooks (tests of the procedure chain)
  // answers the preloading through them instead of loading content.
  auto& boot = BootServices::Current();
  // Chosen once per entry, by IsPreloadComplete alone: StartPreload without it does not switch to
  // the scripted way. In scripted mode loadedFlag stays empty and OnUpdate asks the hook instead.
  scripted_ = static_cast<bool>(boot.IsPreloadComplete);
  if (scripted_) {
    if (boot.StartPreload) boot.StartPreload();
    return;
  }

  // Both listeners are in place before the first load starts, so a result that arrives during the
  // LoadDataTable call is still heard.
  Listen<sl::LoadDataTableSuccessEventArgs>([this](const sl::LoadDataTableSuccessEventArgs& e) {
    auto it = loadedFlag.find(e.DataTableAssetName);
    if (it == loadedFlag.end()) return;  // a table somebody else loads
    it->second = true;
    sl::Log::Info(sl::Format("Load data table '{0}' OK.", {e.DataTableAssetName}));
  });
  // The flag is left false here, which keeps OnUpdate waiting after the failure has been reported.
  Listen<sl::LoadDataTableFailureEventArgs>([this](const sl::LoadDataTableFailureEventArgs& e) {
    if (!loadedFlag.count(e.DataTableAssetName)) return;
    sl::Log::Error(sl::Format("Can not load data table '{0}' from '{1}' with error message '{2}'.",
                              {e.DataTableAssetName, e.DataTableAssetName, e.ErrorMessage}));
    auto name = tableByAsset_.find(e.DataTableAssetName);
    ReportFailure("table", name == tableByAsset_.end() ? e.DataTableAssetName : name->second, e.DataTableAssetName,
                  e.ErrorMessage);
  });

  auto* tables = MainGame::DataTable();
  for (const auto& name : DataTableExtension::PreloadTableNames()) {
    std::string asset = AssetUtility::GetDataTableAsset(name, false);
    // The key has to exist before the load starts, because both listeners ignore an asset that has
    // no entry in the map.
    loadedFlag[asset] = false;
    tableByAsset_[asset] = name;
    // A false return is reported at once and the loop goes on, so one entry can report several
    // tables. The flag stays false.
    if (!DataTableExtension::LoadDataTable(tables, name, asset)) {
      ReportFailure("table", name, asset, tables ? "the table has no row class" : "no data-table component");
    }
  }

  // Without a pool there is nothing to wait for but also no way on: OnUpdate counts a pool it
  // cannot find as not loaded.
  if (auto* pool = ResourceManager::Instance()) {
    pool->InitCellPool(PoolNames());
  } else {
    ReportFailure("cell", "UICell", AssetUtility::GetScrollCellAsset(""), "the cell pool could not be made");
  }

  LoadFont("MainFont", false);
  LoadFont("MainFont_TMP", true);
}

// Loads one font and hands it to UGUIForm, as the TMP font when richText is set and as the plain
// one otherwise. "MainFont_TMP" with richText true is tracked as "Font.MainFont_TMP", a prefix
// that keeps font keys apart from table asset paths.
void ProcedurePreload::LoadFont(const std::string& fontName, bool richText) {
  const std::string key = "Font." + fontName;
  // Entered before the resource manager is checked, so the early return below also leaves a false
  // flag that blocks Finish.
  loadedFlag[key] = false;
  const std::string asset = richText ? AssetUtility::GetTMPAsset(fontName) : AssetUtility::GetFontAsset(fontName);
  auto* resources = MainGame::Resource();
  if (!resources) {
    ReportFailure("font", fontName, asset, "no resource manager");
    return;
  }
  std::weak_ptr<int> alive = AliveToken();
  const int generation = generation_;
  sl::LoadAssetCallbacks callbacks;
  // Shared by both callbacks, since a font can fail by not loading or by not parsing.
  auto fail = [this, alive, generation, fontName](const std::string& assetName, const std::string& status,
                                                  const std::string& message) {
    // The token is tested first because reading generation_ goes through this, which must still
    // exist.
    if (alive.expired() || generation != generation_) return;
    sl::Log::Info("字体加载失败！assetName" + assetName);
    sl::Log::Info("字体加载失败！status" + status);
    sl::Log::Info("字体加载失败！errorMessage" + message);
    ReportFailure("font", fontName, assetName, message);
  };
  callbacks.Success = [this, alive, generation, key, richText, fail](const std::string& assetName,
                                                                    std::shared_ptr<const sl::Asset> loaded, double,
                                                                    const std::any&) {
    if (alive.expired() || generation != generation_) return;
    std::string error;
    auto font = loaded ? MainFonts::Parse(loaded->Bytes(), error) : nullptr;
    // A file that loaded but gives no font takes the same path as a failed load, with AssetError
    // as its status.
    if (!font) {
      fail(assetName, sl::LoadResourceStatusName(sl::LoadResourceStatus::AssetError), error);
      return;
    }
    loadedFlag[key] = true;
    if (richText) {
      UGUIForm::SetMainTMPFont(font);
    } else {
      UGUIForm::SetMainFont(font);
    }
    sl::Log::Info("字体加载成功！");
  };
  callbacks.Failure = [fail](const std::string& assetName, sl::LoadResourceStatus status,
                             const std::string& errorMessage, const std::any&) {
    fail(assetName, sl::LoadResourceStatusName(status), errorMessage);
  };
  resources->LoadAsset(asset, kFontPriority, std::move(callbacks));
}

// Records and announces a failure without stopping the other loads. The log line is written in any
// case, the event only when there is an event pool.
void ProcedurePreload::ReportFailure(const std::string& kind, const std::string& name, const std::string& assetName,
                                     const std::string& reason) {
  failed_ = true;
  sl::Log::Error("ProcedurePreload: the game cannot start: the " + kind + " '" + name + "' (" + assetName +
                 ") did not load: " + reason);
  if (auto* pool = MainGame::Event()) {
    pool->Fire(std::make_shared<PreloadFailureEventArgs>(kind, name, assetName, reason), this);
  }
}

void ProcedurePreload::OnUpdate(double elapsed, double realElapsed) {
  ProcedureBase::OnUpdate(elapsed, realElapsed);
  if (scripted_) {
    // The hook is tested again because it is read afresh each frame and may have been cleared
    // since OnEnter.
    if (BootServices::Current().IsPreloadComplete && BootServices::Current().IsPreloadComplete()) Finish();
    return;
  }
  ResourceManager* pool = MainGame::Runtime() ? MainGame::Runtime()->Find<ResourceManager>() : nullptr;
  if (pool) {
    // Template failures arrive through the pool; report each one once.
    for (const auto& [name, reason] : pool->FailedTemplates()) {
      // The pool's failures are walked every frame; insert gives true only for a name not yet in
      // the set, so later frames stay quiet.
      if (reportedCells_.insert(name).second)
        ReportFailure("cell", name, AssetUtility::GetScrollCellAsset(name), reason);
    }
  }
  // Starts from the pool's state and is then narrowed by each flag, so a single false entry is
  // enough to wait another frame.
  bool allLoaded = pool && pool->IsLoadEnd();
  for (const auto& [key, done] : loadedFlag) allLoaded = allLoaded && done;
  if (!allLoaded) {
    LogWaiting("the preloading of tables, list-cell templates and fonts");
    return;
  }
  Finish();
}

// Reached from OnUpdate once loading is done. Without a module registry it returns before anything
// has changed, and the next frame tries again.
void ProcedurePreload::Finish() {
  auto* modules = MainGame::Module();
  if (!modules) {
    LogWaiting("the module registry (ModuleComponent is missing)");
    return;
  }
  // Builds that skip the packaged-resource step have their resources now.
  if (auto& boot = BootServices::Current(); boot.MarkResourcesReady) boot.MarkResourcesReady();
  // The modules are registered before the state change, so the login procedure finds them in
  // place.
  game::GameModules::RegisterAll(*modules);
  ChangeState<ProcedureLogin>();
}

void ProcedurePreload::OnLeave(bool isShutdown) {
  // Invalidates the font callbacks still under way; they would otherwise set flags and fonts for a
  // procedure that has been left.
  ++generation_;
  ProcedureBase::OnLeave(isShutdown);
}

}  // namespace game
