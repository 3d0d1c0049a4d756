#pragma once
// The red-dot widget on a button of a form layout. A leaf (type Leaves)
// stands for its own Id and clears it when its button is clicked; any other
// type stands for a group of ids: LeavesNodeId from the layout plus the
// built-in range of its Id (5: 100..899, 6: 100..199, 7: 200..299,
// 17..22: 300..399 .. 800..899). The dot object shows while any of its ids
// is lit.
//
// Layout settings: "redDotType" (the field `type`: "None", "Root", "Leaves",
// "Middle" or 0..3; "type" names the component in a layout),
// "Id", "RedDot" and "m_Button" (paths relative to the widget's object),
// "LeavesNodeId" (an array of ids), "OnlyOneTime".
#include <string>
#include <vector>

#include "game/reddot/RedDotManager.h"
#include "game/ui/RedDotWidget.h"
#include "platform/scene/Component.h"
#include "platform/scene/WeakRef.h"

namespace sl {
class GameEventArgs;
class GameObject;
}  // namespace sl

namespace game {

class RedDotItem : public sl::Cloneable<RedDotItem, RedDotWidget> {
 public:
  using RedDotType = RedDotManager::RedDotType;

  RedDotItem() = default;
  RedDotItem(const RedDotItem& other);
  ~RedDotItem() override;

  RedDotType type = RedDotType::None;
  int Id = 0;
  std::vector<int> LeavesNodeId;
  bool OnlyOneTime = false;

  sl::GameObject* RedDot() const { return redDot_.Get(); }
  void SetRedDot(sl::GameObject* dot);
  sl::GameObject* Button() const { return button_.Get(); }

  // The built-in ids of a group widget with this Id (none for other ids).
  static std::vector<int> BuiltInRange(int id);

  void CheckState() override;
  void Click();

  std::string TypeName() const override;
  void ReadSettings(const sl::json::Json& settings) override;
  void WriteSettings(sl::json::Json& settings) const override;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void checkRedDot(const sl::GameEventArgs& e);
  void Unsubscribe();

  std::string redDotPath_;
  std::string buttonPath_;
  sl::WeakRef<sl::GameObject> redDot_;
  sl::WeakRef<sl::GameObject> button_;
  bool subscribed_ = false;
};

}  // namespace game
