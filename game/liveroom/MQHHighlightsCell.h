#pragma once
// One highlight video of the list: its text and, while 穆青禾's favour is
// below the video's level, the lock cover. The start button opens the video
// form only for an open video: the lock is checked again when it is pressed.
#include "platform/scene/Component.h"
#include "platform/ui/ScrollCell.h"

namespace sl {
class GameObject;
class Text;
}  // namespace sl

namespace game {

class VideoCellData;

class MQHHighlightsCell : public sl::Cloneable<MQHHighlightsCell>, public sl::IScrollCell {
 public:
  static constexpr const char* kLockFormat = "好感度达到{0}后解锁";

  MQHHighlightsCell() = default;
  MQHHighlightsCell(const MQHHighlightsCell&) : Cloneable() {}

  void ScrollCellIndex(int idx) override;
  const VideoCellData* Data() const { return data; }
  bool Start();

 private:
  sl::Text* Message = nullptr;
  sl::GameObject* StartBtn = nullptr;
  sl::GameObject* Cover = nullptr;
  sl::Text* CoverText = nullptr;
  bool isInit = false;
  VideoCellData* data = nullptr;
};

}  // namespace game
