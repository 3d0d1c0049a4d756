#pragma once
// One quotation of the list: its text, the lock cover with the level that
// opens it, and the last grade once its favour was taken. The start button
// opens the rating form, and only for an open quotation: the lock is
// checked again when it is pressed.
#include "platform/scene/Component.h"
#include "platform/ui/ScrollCell.h"

namespace sl {
class GameObject;
class Text;
}  // namespace sl

namespace game {

class MQHAnaCellData;

class MQHAnaCell : public sl::Cloneable<MQHAnaCell>, public sl::IScrollCell {
 public:
  static constexpr const char* kLockFormat = "好感度达到{0}后解锁";

  MQHAnaCell() = default;
  MQHAnaCell(const MQHAnaCell&) : Cloneable() {}

  void ScrollCellIndex(int idx) override;
  const MQHAnaCellData* Data() const { return data; }
  // Opens the rating form for this cell's quotation when it is open;
  // otherwise shows the lock as a toast. False when nothing opened.
  bool Start();

 private:
  sl::Text* Message = nullptr;
  sl::GameObject* StartBtn = nullptr;
  sl::GameObject* Cover = nullptr;
  sl::Text* Grade = nullptr;
  sl::Text* Tip = nullptr;
  bool isInit = false;
  MQHAnaCellData* data = nullptr;
};

}  // namespace game
