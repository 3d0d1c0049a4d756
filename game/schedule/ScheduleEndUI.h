#pragma once
// The end of a section that is not a rollback ending: the section's awards,
// the star bar filling by the star just earned (and the star exchange when
// three are held), then the two ways on: back to the board (after a work
// schedule this may bring an emergency) or the next step (the next section,
// a new schedule from the pool, or a replay of a lost emergency).
//
// Arguments: {IdType kind, bool good ending, int next section (0: the
// schedule ended), bool counted}.
#include <any>
#include <string>
#include <vector>

#include "game/data/IdType.h"
#include "game/ui/UGUIForm.h"
#include "platform/scene/Component.h"

namespace sl {
class GameObject;
class Slider;
class Text;
}  // namespace sl

namespace game {

class ScheduleEndUI : public sl::Cloneable<ScheduleEndUI, UGUIForm> {
 public:
  static constexpr float kStep = 0.02f;

  ScheduleEndUI() = default;
  ScheduleEndUI(const ScheduleEndUI& other) : Cloneable(other) {}
  ~ScheduleEndUI() override;

  void OnInit(const std::any& userData) override;
  void OnOpen(const std::any& userData) override;
  void OnClose(bool isShutdown, const std::any& userData) override;
  void OnUpdate(double elapseSeconds, double realElapseSeconds) override;

  void returnBtn_OnClick();
  void nextBtn_OnClick();
  void refstarnum();

  float CurProgress() const { return curProgress; }
  float Progress() const { return progress; }
  bool Animating() const { return isUpdate; }
  std::string StarText() const;
  IdType Kind() const { return kind_; }
  bool NextShownWhenDone() const { return showNext_; }

 private:
  void Finish();
  void ShowButtons();

  sl::Text* award = nullptr;
  sl::Text* money = nullptr;
  sl::Slider* slider = nullptr;
  sl::Text* slidertext = nullptr;
  sl::GameObject* returnBtn = nullptr;
  sl::GameObject* nextBtn = nullptr;
  sl::GameObject* panel = nullptr;
  sl::GameObject* eff = nullptr;
  IdType kind_ = IdType::None;
  bool good_ = false;
  int nextSec_ = 0;
  bool counted_ = false;
  bool isUpdate = false;
  bool showNext_ = true;
  bool done_ = false;
  float progress = 0.f;
  float curProgress = 0.f;
  int opening_ = 0;
  bool subscribed_ = false;
};

}  // namespace game
