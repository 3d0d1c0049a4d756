/*
 * Fills a reusable list cell from the rank list by index, copying the row so that the cell does
 * not depend on the stored vector. The medal picture is loaded with a callback, and shownIdx_ ties
 * that callback to the row the cell is showing.
 */
#include "game/social/RankingListCell.h"

#include <cstdio>

#include "game/shell/MainGame.h"
#include "game/social/RankListComponent.h"
#include "game/social/SocialUIKit.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/WeakRef.h"
#include "platform/ui/Image.h"

namespace game {

std::string RankingListCell::PointText(float point) {
  char buf[32];
  // 1234567 prints as "1234567" and 12.5 as "12.5"; from eight digits on the form changes, so
  // 12345678 prints as "1.234568e+07".
  std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(point));
  return buf;
}

void RankingListCell::ScrollCellIndex(int idx) {
  Owner().SetName("Cell " + std::to_string(idx));
  shownIdx_ = idx;
  RankListComponent* ranks = MainGame::RankList();
  const Ranklist* row = ranks ? ranks->GetRankInfoByIdx(RankType::hot, idx) : nullptr;
  if (!row) {
    sl::Log::Warning("RankingListCell: the rank list has no row " + std::to_string(idx) + " now; the row is hidden.");
    rankinfo.reset();
    Owner().SetActive(false);
    return;
  }
  Owner().SetActive(true);
  rankinfo = *row;
  // Names come from other players: plain text only.
  social::SetText(Owner(), "Name", social::ForeignText(row->NickName));
  social::SetText(Owner(), "Info", "点赞数：" + PointText(row->Point));
  // The place comes from the position in the list, not from the row's Rank.
  social::SetText(Owner(), "GradeText", std::to_string(idx + 1));
  sl::GameObject* grade = social::Child(Owner(), "Grade");
  if (idx >= 0 && idx < 3) {
    sl::Image* image = grade ? grade->GetComponent<sl::Image>() : nullptr;
    sl::WeakRef<sl::GameObject> gradeRef(grade);
    social::LoadAtlasSprite(image, kMedals[idx], 100, LifeToken(), {}, false, [this, gradeRef, idx] {
      // The cell may have moved on to another row by the time the sprite is there; a medal meant
      // for row 1 must not appear on row 8.
      if (shownIdx_ != idx) return;
      if (sl::GameObject* g = gradeRef.Get()) g->SetActive(true);
    });
  } else {
    social::SetActive(grade, false);
  }
  isInit = true;
}

}  // namespace game
