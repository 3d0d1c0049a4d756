#pragma once
// One finished S-class schedule in the works list: its class, name, the
// grade of its final ending and its good endings reached; the tree button
// unfolds the schedule's ending tree (section nodes, choice and end nodes,
// and under each final ending a node that makes it the final one).
#include <map>
#include <string>
#include <vector>

#include "game/review/MagnumOpusCellData.h"
#include "platform/scene/Component.h"
#include "platform/scene/Geometry.h"
#include "platform/ui/ScrollCell.h"

namespace sl {
class GameObject;
class Text;
}  // namespace sl

namespace game {

class ReviewPointCell;
class ScheduleProfile;
class SecCell;

class MagnumOpusCell : public sl::Cloneable<MagnumOpusCell>, public sl::IScrollCell {
 public:
  static constexpr float kFoldedHeight = 220.f;
  static constexpr float kTreeWidth = 700.f;
  // A final-ending node sits this far under its end node.
  static constexpr float kFinalEndOffset = 62.f;

  struct TreeData {
    sl::GameObject* tree = nullptr;
    std::vector<SecCell*> allSecCells;
    std::vector<SecCell*> finalEnds;
    std::vector<ReviewPointCell*> points;
  };

  MagnumOpusCell() = default;
  MagnumOpusCell(const MagnumOpusCell&) : Cloneable() {}

  void ScrollCellIndex(int idx) override;
  void ToggleTree();

  int ScheduleId = 0;
  bool Unfolded() const { return data.isClick; }
  const TreeData* Tree(int scheduleId) const;
  int TreesBuilt() const { return static_cast<int>(treeList.size()); }
  std::string GradeText() const;
  std::string StarText() const;

  // The grade text of a schedule's final ending; "评分 -" (and a log line)
  // when the ending or its row is missing.
  static std::string GradeOf(int scheduleId);

 private:
  void Init();
  void Fold();
  void Unfold();
  void BuildTree();
  void RefreshFinalEnds(int scheduleId);
  void SetHeights(float treeHeight);
  sl::GameObject* Child(const char* name) const;

  ScheduleProfile* scheduleProfile = nullptr;
  sl::Text* Level = nullptr;
  sl::Text* TongGaoCellName = nullptr;
  sl::Text* starCount = nullptr;
  sl::GameObject* treeBtn = nullptr;
  sl::Text* grade = nullptr;
  sl::GameObject* comment = nullptr;
  sl::GameObject* m_SecCell = nullptr;
  sl::GameObject* m_FinalEndCell = nullptr;
  sl::GameObject* m_ContentParent = nullptr;
  sl::GameObject* m_Content = nullptr;
  sl::GameObject* reviewPointCell = nullptr;
  sl::GameObject* missing = nullptr;
  std::map<int, TreeData> treeList;
  MagnumOpusCellData data;
  int idx_ = -1;
  bool isInit = false;
  float l = 0.f;
  sl::GameObject* treeBtnIcon = nullptr;
};

}  // namespace game
