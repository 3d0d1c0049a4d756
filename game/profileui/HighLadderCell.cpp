/*
 * Fills a reusable list cell from the ladder entry at the index it is given. ScrollCellIndex looks
 * up the child objects on first use, copies the entry and sets the marker and the name; Marked and
 * LevelText read back what the widgets hold.
 */
#include "game/profileui/HighLadderCell.h"

#include "game/data/IdType.h"
#include "game/data/PlayerProfile.h"
#include "game/data/SharedRows.h"
#include "game/profileui/HighLadderUI.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Text.h"

namespace game {

void HighLadderCell::Prepare() {
  if (isInit) return;
  // Set before the search, so a layout without these children is searched only once; later code
  // checks each reference instead.
  isInit = true;
  if (sl::GameObject* tip = Owner().FindChildRecursive("NowTip")) NowTip = tip;
  if (sl::GameObject* name = Owner().FindChildRecursive("LevelName")) LevelName = name->GetComponent<sl::Text>();
}

void HighLadderCell::ScrollCellIndex(int idx) {
  Prepare();
  Owner().SetName("Cell " + std::to_string(idx));
  const auto& datas = HighLadderUI::highLadderCellDatas();
  if (idx < 0 || idx >= static_cast<int>(datas.size())) {
    sl::Log::Warning("HighLadderCell: there is no ladder entry " + std::to_string(idx) + ".");
    // A reused cell may still show its former entry, so the data, marker and name are all cleared.
    data = {};
    if (sl::GameObject* tip = NowTip.Get()) tip->SetActive(false);
    if (sl::Text* text = LevelName.Get()) text->SetText("");
    return;
  }
  data = datas[static_cast<size_t>(idx)];
  const bool current = data.prototype && data.playerProfile &&
                       data.prototype->Id() == data.playerProfile->GetIntValue(IdType::PopularityLv);
  if (sl::GameObject* tip = NowTip.Get()) tip->SetActive(current);
  if (sl::Text* text = LevelName.Get()) text->SetText(data.prototype ? data.prototype->name : std::string());
}

bool HighLadderCell::Marked() const {
  sl::GameObject* tip = NowTip.Get();
  return tip && tip->ActiveSelf();
}

std::string HighLadderCell::LevelText() const {
  sl::Text* text = LevelName.Get();
  return text ? text->GetText() : std::string();
}

}  // namespace game
