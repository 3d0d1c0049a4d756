#pragma once
// After every finished section outside the prologue: the section's name,
// what the run paid, the star bar towards the next star exchange, and the
// ways on (back, or the following section). The story has already moved to
// the following section when the form shows.
#include <any>

#include "game/ui/UGUIForm.h"
#include "platform/scene/Component.h"

namespace sl {
class GameEventArgs;
class GameObject;
class Slider;
class Text;
}  // namespace sl

namespace game {

class AVGUIModule;
class PlayerProfile;

class AVGEndUI : public sl::Cloneable<AVGEndUI, UGUIForm> {
 public:
  AVGEndUI() = default;
  AVGEndUI(const AVGEndUI& other) : Cloneable(other) {}

  void OnInit(const std::any& userData) override;
  void OnOpen(const std::any& userData) override;
  void OnClose(bool isShutdown, const std::any& userData) override;
  void OnUpdate(double elapseSeconds, double realElapseSeconds) override;

  float CurProgress() const { return curProgress; }
  bool IsUpdating() const { return isUpdate; }

 private:
  void refstarnum(const sl::GameEventArgs& e);
  void OnNext();

  sl::Text* title = nullptr;
  sl::Text* award = nullptr;
  sl::Slider* slider = nullptr;
  sl::Text* slidertext = nullptr;
  sl::GameObject* returnBtn = nullptr;
  sl::GameObject* nextBtn = nullptr;
  AVGUIModule* module = nullptr;
  PlayerProfile* profile = nullptr;
  bool isUpdate = false;
  float progress = 0;
  float curProgress = 0;
};

}  // namespace game
