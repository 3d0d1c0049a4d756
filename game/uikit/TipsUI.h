#pragma once
// The toast form: one-line messages over every other form, each on its own
// clock: shown 2 s, then faded out while drifting up 10 units over 0.3 s.
// The form closes itself when the last toast has gone.
//
// Layout: "TipsTemplate" (a toast: a canvas group, its first child the text),
// "TipsRoot" (the parent of the toasts on screen).
//
// Toast timers live with the form: a form closed another way drops its
// toasts with it, and nothing fires later on a closed form. Toast objects are
// kept for reuse across openings, parked under the scene's recycle root
// (ObjectPoolExtension) while idle.
#include <any>
#include <string>
#include <vector>

#include "game/ui/UGUIForm.h"
#include "platform/scene/Component.h"
#include "platform/scene/Geometry.h"
#include "platform/scene/WeakRef.h"

namespace sl {
class GameEventArgs;
class GameObject;
}  // namespace sl

namespace game {

class TipsUI : public sl::Cloneable<TipsUI, UGUIForm> {
 public:
  static constexpr double ShowTime = 2.0;
  static constexpr double fadeTime = 0.3;
  static constexpr float DriftUp = 10.f;

  TipsUI() = default;
  TipsUI(const TipsUI& other) : Cloneable(other) {}
  ~TipsUI() override;

  void OnInit(const std::any& userData) override;
  void OnOpen(const std::any& userData) override;
  void OnClose(bool isShutdown, const std::any& userData) override;
  void OnUpdate(double elapseSeconds, double realElapseSeconds) override;

  // Toasts on screen now.
  int ShownCount() const { return static_cast<int>(shown_.size()); }
  // "\n" in a toast text (a backslash and n) becomes a line break.
  static std::string ToastText(const std::vector<std::any>& param);

 private:
  struct Shown {
    sl::WeakRef<sl::GameObject> object;
    double age = 0.0;
    sl::Vec2 start{};
  };
  void showTip(const std::vector<std::any>& param);
  void hideTip(size_t index);
  sl::GameObject* createTip();
  void Subscribe();
  void Unsubscribe();

  sl::GameObject* tipsTemplate_ = nullptr;
  sl::GameObject* tipsRoot_ = nullptr;
  std::vector<Shown> shown_;
  std::vector<sl::WeakRef<sl::GameObject>> idle_;
  bool subscribed_ = false;
};

}  // namespace game
