#pragma once
// Base of every form: fits itself to its group, keeps its canvas order, fades
// in when it opens or comes back and fades out when it closes.
//
// On open it also asks the red-dot widgets inside it to look at their state
// again and offers its tutorial targets to the tutorial module.
//
// Fades run on unscaled frame time: a form that pauses the game (time scale
// 0) still fades in, and its fading close still ends. A fade-out asked of a
// form that is not visible closes it at once, since nothing would be seen.
#include <any>
#include <functional>
#include <memory>
#include <vector>

#include "platform/scene/WeakRef.h"

#include "platform/uimanager/UIFormLogic.h"

namespace sl {
class Canvas;
class CanvasGroup;
class GameObject;
class RectTransform;
}  // namespace sl

namespace game {

struct FontAsset;
class GuideTarget;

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
  // Fits a rectangle to the screen's safe area (by its anchors).
  static void MakePanelSafe(sl::RectTransform& rt);
  // Plays a UI sound by its Sound table id.
  void PlayUISound(int uiSoundId);
  // The fonts shared by all forms; an empty font is refused (logged) and the
  // previous one kept. Only the rich-text font is put on forms' texts.
  static void SetMainFont(std::shared_ptr<const FontAsset> font);
  static void SetMainTMPFont(std::shared_ptr<const FontAsset> font);

  // Tells every red-dot widget in the active objects under the form to check its state.
  void RefreshRedDot();
  // Keeps the active tutorial targets under the form and, once the player is
  // past the first story scene, offers each to the tutorial module.
  void checkGuide();
  const std::vector<sl::WeakRef<GuideTarget>>& GuideTargets() const { return guideTargets; }

  void OnInit(const std::any& userData) override;
  void OnOpen(const std::any& userData) override;
  void OnClose(bool isShutdown, const std::any& userData) override;
  void OnResume() override;
  void OnUpdate(double elapseSeconds, double realElapseSeconds) override;
  void OnDepthChanged(int uiGroupDepth, int depthInUIGroup) override;

 protected:
  UGUIForm() = default;
  UGUIForm(const UGUIForm& other);
  ~UGUIForm() override;

  // Starts a fade from the current alpha; stops any fade running.
  void FadeTo(float alpha, double duration, bool closeAfter);
  void StopFade();

 private:
  void SubscribeBaseEvents();
  void UnsubscribeBaseEvents();
  void OfferGuideTargetsForNextStep();

  sl::Canvas* OwnCanvas() const;
  sl::CanvasGroup* OwnGroup() const;

  int originalDepth_ = 0;
  bool fading_ = false;
  bool closeAfterFade_ = false;
  float fadeFrom_ = 0.f;
  float fadeTo_ = 1.f;
  double fadeElapsed_ = 0.0;
  double fadeDuration_ = 0.0;
  std::vector<sl::WeakRef<GuideTarget>> guideTargets;
  // The base's own event subscriptions have their own owner, so a form that
  // drops its own subscriptions does not drop these.
  char baseSubscriptions_ = 0;
  bool baseSubscribed_ = false;
};

}  // namespace game
