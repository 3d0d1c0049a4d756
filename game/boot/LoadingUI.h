#pragma once
// The loading screen: one bar that moves towards the latest progress target
// by a fixed step per frame (0.1 once the target is 1, else 0.01) and posts
// its completion once. Closes itself at once when asked to.
//
// Layout: "SafePanel" (fitted to the safe area), "SafePanel/SlPb" (a slider),
// "SafePanel/TxStatus" (hidden; shows why the start-up cannot go on when a
// start-up load fails).
#include <any>
#include <string>

#include "game/ui/UGUIForm.h"
#include "platform/scene/Component.h"

namespace sl {
class Slider;
class UIManager;
class Text;
}  // namespace sl

namespace game {

class LoadingUI : public sl::Cloneable<LoadingUI, UGUIForm> {
 public:
  LoadingUI() = default;
  LoadingUI(const LoadingUI& other) : Cloneable(other) {}
  ~LoadingUI() override;

  float Progress() const { return progress; }
  float CurProgress() const { return curProgress; }
  bool IsUpdating() const { return isUpdate; }
  // The line shown to the player about a failed start-up, empty when none.
  const std::string& StatusText() const { return statusText_; }

  void OnInit(const std::any& userData) override;
  void OnClose(bool isShutdown, const std::any& userData) override;
  void OnUpdate(double elapseSeconds, double realElapseSeconds) override;

  // The built-in template, a layout in JSON.
  static const char* BuiltInLayout();
  // A new loading screen from the built-in template, in group "Top", at once.
  static void Open(sl::UIManager& ui);

 private:
  void Unsubscribe();
  void ShowStatus(const std::string& text);
  sl::Slider* SlPb = nullptr;
  sl::Text* TxStatus = nullptr;
  std::string statusText_;
  bool isUpdate = false;
  bool subscribed_ = false;
  float progress = 0.f;
  float curProgress = 0.f;
};

}  // namespace game
