/*
 * Builds the portfolio timeline: finished works grouped by time become a flat run of header and
 * work rows. On each opening the rows are put into LoopCellModule, from which the cells fetch them
 * by index, and the scroll list is told how many there are. The work count in the heading comes
 * from a separate source, the finished schedules.
 */
#include "game/social/SampleReelsInterFace.h"

#include <algorithm>
#include <memory>

#include "game/data/IdType.h"
#include "game/data/PlayerProfile.h"
#include "game/data/UserDataType.h"
#include "game/server/GetSvrDataComponent.h"
#include "game/shell/MainGame.h"
#include "game/shell/ModuleComponent.h"
#include "game/social/FriendCircleModule.h"
#include "game/social/FriendCircleProfile.h"
#include "game/social/SampleReelsCell.h"
#include "game/social/SocialCellSource.h"
#include "game/social/SocialUIKit.h"
#include "game/tools/TextCodec.h"
#include "game/uikit/LoopCellModule.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/LoopScrollRect.h"

namespace game {

namespace {

std::vector<int> FinishedWorks() {
  std::vector<int> ids;
  // The source is a callable that may be unset, in which case there are no finished works. Only
  // the ids are kept.
  if (const FriendCircleModule::FinishedSource& source = FriendCircleModule::FinishedSchedules()) {
    for (const auto& [id, when] : source()) ids.push_back(id);
  }
  return ids;
}

}  // namespace

std::vector<SampleReelsCellData> SampleReelsInterFace::Rows(
    const OrderedDictionary<std::string, std::vector<int>>& index) {
  // Newest group first, by the moment in the key.
  std::vector<std::pair<std::vector<int>, const std::pair<std::string, std::vector<int>>*>> groups;
  // The groups point at entries of index instead of copying them, so index must stay unchanged
  // until the rows are built.
  for (const auto& entry : index) groups.push_back({TextCodec::StringToList<int>(entry.first), &entry});
  // Keys are compared as lists of numbers: 2024|10 comes before 2024|9, which a comparison as text
  // would reverse.
  std::stable_sort(groups.begin(), groups.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  std::vector<SampleReelsCellData> rows;
  const size_t c = groups.size();
  for (size_t g = 0; g < c; ++g) {
    const bool last = g + 1 == c;
    SampleReelsCellData header;
    header.type = SampleReelsCellType::Time;
    header.time = groups[g].second->first;
    // The line runs from the first header to the last. With works 1 and 2 in the newest group and
    // 3 in the oldest, the rows are header Up, work 2 Middle, work 1 Middle, header Down, work 3
    // None. A single group has no line at all.
    header.posType = c == 1 ? SampleReelsCellPosType::None
                     : g == 0 ? SampleReelsCellPosType::Up
                     : last   ? SampleReelsCellPosType::Down
                              : SampleReelsCellPosType::Middle;
    rows.push_back(header);
    const std::vector<int>& works = groups[g].second->second;
    // Read backwards, so the work added last to a group stands first under its header.
    for (auto it = works.rbegin(); it != works.rend(); ++it) {
      SampleReelsCellData work;
      work.type = SampleReelsCellType::Sample;
      work.firstId = *it;
      work.posType = last ? SampleReelsCellPosType::None : SampleReelsCellPosType::Middle;
      rows.push_back(work);
    }
  }
  return rows;
}

void SampleReelsInterFace::OnInit() {
  if (sl::GameObject* go = social::Child(Owner(), "SampleReelsScrollRect")) {
    SampleReelsScrollRect = go->GetComponent<sl::LoopScrollRect>();
  }
  if (!SampleReelsScrollRect) sl::Log::Error("SampleReelsInterFace: the layout has no list SampleReelsScrollRect.");
  if (SampleReelsScrollRect && !SampleReelsScrollRect->CellSource()) {
    SampleReelsScrollRect->SetCellSource(MakeSocialCellSource());
  }
  if (GetSvrDataComponent* store = MainGame::GetSvrData()) {
    playerProfile = store->Get<PlayerProfile>(UserDataType::PlayerProfile);
    friendCircleProfile = store->Get<FriendCircleProfile>(UserDataType::FriendCircleProfile);
  }
  S_DataList = FinishedWorks();
}

void SampleReelsInterFace::OnOpen() {
  // Counted again on every opening: works finished since the hub was first
  // made count too.
  S_DataList = FinishedWorks();
  social::SetText(Owner(), "Name", playerProfile ? playerProfile->GetStringValue(IdType::Name) : std::string());
  // Counts works only, so it differs from n below, which includes the header rows.
  social::SetText(Owner(), "ProductionCount", "我的作品数 " + std::to_string(S_DataList.size()));
  ModuleComponent* modules = MainGame::Module();
  auto* feed = modules ? modules->GetModule<FriendCircleModule>() : nullptr;
  auto* cells = modules ? modules->GetModule<LoopCellModule>() : nullptr;
  // Runs before the profile's dictionary is read, so the rows are built after this refresh.
  if (feed) feed->RefreshFinishTongGaoDic();
  if (!cells) return;
  // Rows are appended and looked up by index; without clearing, the rows of the last opening would
  // come first.
  cells->ClearSampleReelsDataList();
  int n = 0;
  if (friendCircleProfile) {
    for (const SampleReelsCellData& row : Rows(friendCircleProfile->GetFinishTongGaoDataDicCount())) {
      cells->AddSampleReelsData(std::make_shared<SampleReelsCellData>(row));
      ++n;
    }
  }
  // The refill comes after the module is filled, because cells fetch their data by index as they
  // are shown. Without a profile n is 0 and the list is emptied.
  if (SampleReelsScrollRect) {
    SampleReelsScrollRect->ClearCells();
    SampleReelsScrollRect->SetTotalCount(n);
    SampleReelsScrollRect->RefillCells(0);
  }
}

}  // namespace game
