#pragma once
// Base of every form: fits itself to its group, keeps its canvas order, fades
// in when it opens or comes back and fades out when it closes.
//
// Fades run on unscaled frame time: a form that pauses the game (time scale
// 0) still fades in, and its fading close still ends. A fade-out asked of a
// form that is not visible closes it at once, since nothing would be seen.
#include <any>
#include <functional>

#include "platform/uimanager/UIFormLogic.h"

namespace sl {
class Canvas;
class CanvasGroup;
class GameObject;
}  // namespace sl

namespace game {

class UGUIForm : public sl::UIFormLogic {
 public:
  static constexpr int DepthFactor = 100;
  static constexpr int GroupDepthFactor = 1000;
  static constexpr double FadeTime = 0.3;

  void Close() { Close(false); }
  void Close(bool ignoreFade);

  int OriginalDepth() const { return originalDepth_; }
  void SetOriginalDepth(int depth) { originalDepth_ = depth; }
  // The current sorting order of the form's own canvas.
  int Depth() const;
  float Alpha() const;
  bool IsFading() const { return fading_; }
  bool IsClosingByFade() const { return fading_ && closeAfterFade_; }

  // A dimming child "mask" placed first under `go`, one unit larger on every
  // side; a click runs `onClick` through the click hook.
  static sl::GameObject* MakeMask(sl::GameObject& go, std::function<void()> onClick, unsigned char alpha);
  static void ClearMask(sl::GameObject& go);
  static void ChangeMaskClickAction(sl::GameObject& go, std::function<void()> onClick);

  void OnInit(const std::any& userData) override;
  void OnOpen(const std::any& userData) override;
  void OnClose(bool isShutdown, const std::any& userData) override;
  void OnResume() override;
  void OnUpdate(double elapseSeconds, double realElapseSeconds) override;
  void OnDepthChanged(int uiGroupDepth, int depthInUIGroup) override;

 protected:
  UGUIForm() = default;
  UGUIForm(const UGUIForm& other);

  // Starts a fade from the current alpha; stops any fade running.
  void FadeTo(float alpha, double duration, bool closeAfter);
  void StopFade();

 private:
  sl::Canvas* OwnCanvas() const;
  sl::CanvasGroup* OwnGroup() const;

  int originalDepth_ = 0;
  bool fading_ = false;
  bool closeAfterFade_ = false;
  float fadeFrom_ = 0.f;
  float fadeTo_ = 1.f;
  double fadeElapsed_ = 0.0;
  double fadeDuration_ = 0.0;
};

}  // namespace game
