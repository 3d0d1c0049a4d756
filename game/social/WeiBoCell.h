#pragma once
// One post of the fans' feed (pooled as "WeiBoCell"): its text, comment and
// like counts, and its three best-liked scripted replies, folded away until
// "Comment" is tapped. The fold state lives in the cell data, so a post
// scrolled away and back keeps it until the page is rebuilt.
//
// Layout: texts "MessageBody", "CommentText", "Good"; "Comment" (tap);
// "CommentArea" with "CommentList", where three copies of the reply
// template "CommentCell" are placed (the pooled "WeiBoCommentCell" layout
// when the cell has no template of its own).
#include <memory>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Geometry.h"
#include "platform/scene/WeakRef.h"
#include "platform/ui/ScrollCell.h"

namespace sl {
class GameObject;
}

namespace game {

class BigEventsPrototype;
class BigEventsPlusPrototype;
class WeiBoCommentCell;

class BigEventsCellData {
 public:
  const BigEventsPrototype* Prototype = nullptr;
  bool CemmentOpen = false;
};

class WeiBoCell : public sl::Cloneable<WeiBoCell, sl::Component>, public sl::IScrollCell {
 public:
  static constexpr int kReplies = 3;
  static constexpr float kCommentAreaHeight = 410.f;
  static constexpr float kCommentListHeight = 360.f;
  static constexpr float kOpenHeight = 580.f;

  WeiBoCell() = default;
  WeiBoCell(const WeiBoCell& other) : Cloneable(other) {}

  std::string TypeName() const override { return "WeiBoCell"; }
  void ScrollCellIndex(int idx) override;
  void OnInit();
  void refreshCellData();
  void ChangeCommentArea(bool open);

  // The replies of a post, best liked first: the rows its reply cell names,
  // missing rows left out (logged).
  static std::vector<const BigEventsPlusPrototype*> Replies(const BigEventsPrototype& post);

  const std::shared_ptr<BigEventsCellData>& Data() const { return data; }
  const std::vector<sl::WeakRef<WeiBoCommentCell>>& CommentCells() const { return CellDataList; }

 private:
  void ApplySize(bool open);

  bool isInit = false;
  std::shared_ptr<BigEventsCellData> data;
  std::vector<sl::WeakRef<WeiBoCommentCell>> CellDataList;
  sl::Vec2 WeiBoCellSize{0, 0};
  sl::Vec2 openWeiBoCellSize{0, 0};
};

}  // namespace game
