#pragma once
// One impression label in the picker (pooled as "ChangeCommentCell"): the
// label, what unlocks it and its unlock reward, greyed with "(未解锁)" while
// locked. A tap on "image" selects or deselects it.
//
// Layout: "image" (tap), "click" (selection mark), texts "title",
// "tiaoJian", "Tips", "LockText".
#include <functional>
#include <memory>
#include <string>

#include "platform/scene/Component.h"
#include "platform/ui/Color.h"
#include "platform/ui/ScrollCell.h"

namespace game {

enum class ChangeCommentCellType { none = 0, Popularity, PublicPraise, SingingSkills, ActingSkills, Eloquence, Network };
enum class ChangeCommentClickState { UnClick = 0, Click = 1, Lock = 2 };

class ChangeCommentCellData {
 public:
  int id = 0;
  ChangeCommentClickState isClick = ChangeCommentClickState::UnClick;
  std::string message;
  ChangeCommentCellType type = ChangeCommentCellType::none;
  std::string tiaoJian;
  std::string jiangLi;
  bool isLock = false;
  std::function<void()> clickAction;
};

class ChangeCommentCell : public sl::Cloneable<ChangeCommentCell, sl::Component>, public sl::IScrollCell {
 public:
  ChangeCommentCell() = default;
  ChangeCommentCell(const ChangeCommentCell& other) : Cloneable(other) {}
  std::string TypeName() const override { return "ChangeCommentCell"; }
  void ScrollCellIndex(int idx) override;
  void Init();
  void refreshData();
  void OnTap();

  const std::shared_ptr<ChangeCommentCellData>& Data() const { return data; }

  sl::Color color1{168.f / 255.f, 132.f / 255.f, 126.f / 255.f, 1.f};
  sl::Color color2{207.f / 255.f, 194.f / 255.f, 178.f / 255.f, 1.f};

 private:
  std::shared_ptr<ChangeCommentCellData> data;
  bool isInit = false;
};

}  // namespace game
