#pragma once
// The announcements tab: the popularity rank bands, each with the good
// endings reached in its A- and C-class schedules; a band opens its list.
#include <string>

#include "game/tools/OrderedDictionary.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Component.h"

namespace sl {
class LoopScrollRect;
class Text;
}  // namespace sl

namespace game {

class TongGaoInterface : public sl::Cloneable<TongGaoInterface, sl::Behaviour> {
 public:
  TongGaoInterface() = default;
  TongGaoInterface(const TongGaoInterface& other) : Cloneable(other) {}

  void OnOpen(sl::Text* text);

  const OrderedDictionary<int, std::string>& Bands() const { return renQiLevel; }
  std::string StarNumText() const;
  sl::LoopScrollRect* Scroll() const { return scrollRect; }

 private:
  void BuildRows();

  sl::LoopScrollRect* scrollRect = nullptr;
  sl::Text* starNum = nullptr;
  OrderedDictionary<int, std::string> renQiLevel;
  bool isInit = false;
};

}  // namespace game
