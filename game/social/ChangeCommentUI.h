#pragma once
// The impression-label picker: every ImpressionLable row with its text, the
// condition that unlocks it and its reward; up to three unlocked labels, at
// most one of each kind, are picked for the player card. Each change is
// saved at once in playerComment (1031); closing asks the card to redraw.
//
// Layout: list "scrollRect" (cells "ChangeCommentCell").
#include <any>
#include <memory>
#include <string>
#include <vector>

#include "game/social/ChangeCommentCell.h"
#include "game/ui/UGUIForm.h"
#include "platform/scene/Component.h"

namespace sl {
class LoopScrollRect;
template <class TRow>
class DataTable;
}  // namespace sl

namespace game {

class ImpressionLablePrototype;
class PlayerProfile;
class PlayerModule;

class ChangeCommentUI : public sl::Cloneable<ChangeCommentUI, UGUIForm> {
 public:
  static constexpr int kTitlesRedDot = 1;
  static constexpr size_t kMaxLabels = 3;

  ChangeCommentUI() = default;
  ChangeCommentUI(const ChangeCommentUI& other) : Cloneable(other) {}

  void OnInit(const std::any& userData) override;
  void OnOpen(const std::any& userData) override;
  void OnClose(bool isShutdown, const std::any& userData) override;

  void refreshCellData();

  // The condition text of a row; empty (logged) when its bound is missing.
  static std::string ConditionText(const ImpressionLablePrototype& row, ChangeCommentCellType type);
  // The states of `labels` for a selection, by the one-per-kind, three-at-most rule.
  static void ApplyStates(const std::vector<std::shared_ptr<ChangeCommentCellData>>& labels,
                          const std::vector<std::shared_ptr<ChangeCommentCellData>>& selection);

  sl::LoopScrollRect* List() const { return scrollRect; }

 private:
  sl::LoopScrollRect* scrollRect = nullptr;
  PlayerProfile* PlayerProfile_ = nullptr;
  PlayerModule* playerModule = nullptr;
  const sl::DataTable<ImpressionLablePrototype>* impressionLablePrototypes = nullptr;
};

}  // namespace game
