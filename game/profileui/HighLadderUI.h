#pragma once
// The popularity ladder form: every level of the RenQiDengJi table as a
// rung of a vertical recycling list (cells "HighLadderCell"), the player's
// current level marked and scrolled into view. Nothing in the game opens it;
// it works when opened by form type.
//
// Layout: "Panel/ScrollRect" (LoopScrollRect, vertical, Viewport/Content).
//
// Level 1 is the first item, at the top of the list. The share of the
// ladder before the current level's middle, (PopularityLv - 0.5) / rows, is
// measured from the top, so the list's vertical normalised position (1 at
// the top) is 1 minus that share.
#include <any>
#include <vector>

#include "game/profileui/HighLadderCell.h"
#include "game/ui/UGUIForm.h"
#include "platform/scene/Component.h"

namespace sl {
class LoopScrollRect;
template <class TRow>
class DataTable;
}  // namespace sl

namespace game {

class PlayerProfile;
class RenQiDengJiPrototype;

class HighLadderUI : public sl::Cloneable<HighLadderUI, UGUIForm> {
 public:
  static constexpr const char* kCellName = "HighLadderCell";

  HighLadderUI() = default;
  HighLadderUI(const HighLadderUI& other) : Cloneable(other) {}

  void OnInit(const std::any& userData) override;
  void OnOpen(const std::any& userData) override;
  void OnClose(bool isShutdown, const std::any& userData) override;

  // The rows the cells read by index; shared by every instance.
  static std::vector<HighLadderCellData>& highLadderCellDatas();
  // (level - 0.5) / count: the share of the ladder before the level's middle.
  static float LadderShare(int level, int count);

  sl::LoopScrollRect* List() const { return ScrollRect; }

 private:
  void refreshData();

  sl::LoopScrollRect* ScrollRect = nullptr;
  const sl::DataTable<RenQiDengJiPrototype>* renQiDengJiPrototypes = nullptr;
  PlayerProfile* PlayerProfile_ = nullptr;
};

}  // namespace game
