/*
 * Pages through the feed and hands one page at a time to a scrolling list. OnInit must run first,
 * as it finds the list, the records and the page size; OnOpen then counts the pages and starts at
 * the first. The page buttons move `page` and go through Changed, which rewrites the texts and
 * rebuilds the list. Posts reach their cells by way of LoopCellModule: this class fills its data
 * list, and each WeiBoCell reads its entry by index.
 */
#include "game/social/WeiBoInterface.h"

#include <memory>

#include "game/data/IdType.h"
#include "game/data/PlayerProfile.h"
#include "game/data/SocialRows.h"
#include "game/data/UserDataType.h"
#include "game/server/GetSvrDataComponent.h"
#include "game/shell/MainGame.h"
#include "game/shell/ModuleComponent.h"
#include "game/social/FriendCircleModule.h"
#include "game/social/FriendCircleProfile.h"
#include "game/social/SocialCellSource.h"
#include "game/social/SocialUIKit.h"
#include "game/social/WeiBoCell.h"
#include "game/tools/ToolsComponent.h"
#include "game/uikit/LoopCellModule.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/LoopScrollRect.h"

namespace game {

int WeiBoInterface::PageCountFor(int posts, int perPage) {
  if (perPage < 1) perPage = 1;
  if (posts <= 0) return 0;
  // Rounds up in whole numbers: 23 posts at 10 per page give 32 / 10 = 3 pages, 20 posts give 29 /
  // 10 = 2.
  return (posts + perPage - 1) / perPage;
}

void WeiBoInterface::OnInit() {
  sl::GameObject& root = Owner();
  if (sl::GameObject* go = social::Child(root, "WeiBoScrollRect")) WeiBoScrollRect = go->GetComponent<sl::LoopScrollRect>();
  if (!WeiBoScrollRect) sl::Log::Error("WeiBoInterface: the layout has no list WeiBoScrollRect.");
  // A list that already has a cell source keeps it.
  if (WeiBoScrollRect && !WeiBoScrollRect->CellSource()) WeiBoScrollRect->SetCellSource(MakeSocialCellSource());
  if (GetSvrDataComponent* store = MainGame::GetSvrData()) {
    playerProfile = store->Get<PlayerProfile>(UserDataType::PlayerProfile);
    friendCircleProfile = store->Get<FriendCircleProfile>(UserDataType::FriendCircleProfile);
  }
  // Without the tools component the value is 0, which takes the same fallback as a missing table
  // entry.
  const int perPage = MainGame::Tools() ? MainGame::Tools()->GetTipsValue(6) : 0;
  if (perPage < 1) {
    sl::Log::Warning("WeiBoInterface: the Tips table gives no posts per page (row 6); " +
                     std::to_string(kDefaultPageCount) + " are shown.");
    onePageCount = kDefaultPageCount;
  } else {
    onePageCount = perPage;
  }
  social::Bind(social::Child(root, "FirstPageBtn"), [this] { FirstPage(); });
  social::Bind(social::Child(root, "LastPageBtn"), [this] { PreviousPage(); });
  social::Bind(social::Child(root, "NextPageBtn"), [this] { NextPage(); });
  social::Bind(social::Child(root, "EndPageBtn"), [this] { EndPage(); });
}

void WeiBoInterface::Changed() {
  refreshData();
  refreshCellData();
}

void WeiBoInterface::FirstPage() {
  // Pages count from 1, and 0 stands for an empty feed, which refreshCellData reads as nothing to
  // load.
  page = allPage > 0 ? 1 : 0;
  Changed();
}
void WeiBoInterface::PreviousPage() {
  // This also stops at page 0, so the number cannot turn negative.
  if (page <= 1) return;
  --page;
  Changed();
}
void WeiBoInterface::NextPage() {
  if (page >= allPage) return;
  ++page;
  Changed();
}
void WeiBoInterface::EndPage() {
  // With no pages this sets 0, in line with FirstPage.
  page = allPage;
  Changed();
}

void WeiBoInterface::OnOpen() {
  const int posts = friendCircleProfile ? static_cast<int>(friendCircleProfile->GetAllFansCommentData().size()) : 0;
  // The page count comes from onePageCount as OnInit left it, and must be set before the starting
  // page is chosen.
  allPage = PageCountFor(posts, onePageCount);
  page = allPage > 0 ? 1 : 0;
  Changed();
}

void WeiBoInterface::refreshData() {
  sl::GameObject& root = Owner();
  const int posts = friendCircleProfile ? static_cast<int>(friendCircleProfile->GetAllFansCommentData().size()) : 0;
  social::SetText(root, "Name", playerProfile ? playerProfile->GetStringValue(IdType::Name) : std::string());
  social::SetText(root, "LogCount", "我的日志 " + std::to_string(posts));
  social::SetText(root, "InteractCount",
                  "互动 " + std::to_string(friendCircleProfile ? friendCircleProfile->GetActivityCount() : 0));
  social::SetText(root, "PageCount", std::to_string(page) + "/" + std::to_string(allPage));
}

void WeiBoInterface::refreshCellData() {
  ModuleComponent* modules = MainGame::Module();
  auto* cells = modules ? modules->GetModule<LoopCellModule>() : nullptr;
  auto* feed = modules ? modules->GetModule<FriendCircleModule>() : nullptr;
  if (!cells) return;
  // Old entries and old cells go together, before the new page is added, so indexes start from 0
  // again for the new posts.
  cells->ClearBigEventsDataList();
  if (WeiBoScrollRect) WeiBoScrollRect->ClearCells();
  int n = 0;
  if (friendCircleProfile && feed && page > 0) {
    for (int id : friendCircleProfile->GetOnePageFansCommentData(onePageCount, page)) {
      const BigEventsPrototype* row = feed->GetBigEventsDataById(id);
      if (!row) {
        sl::Log::Warning("WeiBoInterface: the feed names post " + std::to_string(id) + ", which has no row; it is left out.");
        // A skipped post takes no index, so the entries stay without gaps and `n` matches the
        // number added.
        continue;
      }
      // Each entry is new and starts folded, so turning a page or opening the tab again closes any
      // replies left open.
      auto d = std::make_shared<BigEventsCellData>();
      d->Prototype = row;
      cells->AddBigEventsData(d);
      ++n;
    }
  }
  if (WeiBoScrollRect) {
    // The total is set after the data list is filled, because the refill makes cells that look up
    // their entries by index. With no posts it is 0 and the list stays empty.
    WeiBoScrollRect->SetTotalCount(n);
    WeiBoScrollRect->RefillCells(0);
  }
}

}  // namespace game
