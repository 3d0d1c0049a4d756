#pragma once
// The schedules of one rank band: its A- and C-class schedules, finished
// ones first; each row unfolds into its sections, which replay uncounted.
#include <any>

#include "game/ui/UGUIForm.h"
#include "platform/scene/Component.h"

namespace sl {
class LoopScrollRect;
class Text;
}  // namespace sl

namespace game {

class CareerReviewUI1 : public sl::Cloneable<CareerReviewUI1, UGUIForm> {
 public:
  CareerReviewUI1() = default;
  CareerReviewUI1(const CareerReviewUI1& other) : Cloneable(other) {}

  void OnInit(const std::any& userData) override;
  void OnOpen(const std::any& userData) override;
  void OnResume() override;

  int CellLevel = 0;
  sl::LoopScrollRect* Scroll() const { return scrollRect; }

 private:
  void refreshData();

  sl::Text* level = nullptr;
  sl::Text* Count = nullptr;
  sl::LoopScrollRect* scrollRect = nullptr;
};

}  // namespace game
