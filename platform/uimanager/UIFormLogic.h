#pragma once
// The logic of one form: the component the UI manager talks to on a form's
// instance object. Game forms derive from it and override the callbacks they
// need, calling the base operation first.
//
// The UI manager calls, for one instance:
//   OnInit(userData)            once, when the instance has been made;
//   OnOpen(userData)            at each opening (the form then enters its group
//                               paused and covered, and the group refresh
//                               resumes and reveals it unless a form above
//                               pauses or covers it);
//   OnResume / OnPause          when it stops / starts being paused by a form
//                               above it that pauses the forms it covers (or
//                               by a paused group), and OnPause before it
//                               closes;
//   OnReveal / OnCover          when it becomes / stops being the top form of
//                               its group, and OnCover before it closes;
//   OnRefocus(userData)         when it is brought to the top again;
//   OnDepthChanged(group, place) whenever its group depth or its place in the
//                               group (1 at the bottom) changes;
//   OnUpdate(elapsed, real)     every frame while open, paused or not;
//   OnClose(isShutdown, data)   at each closing;
//   OnRecycle()                 at the step after closing, when the instance
//                               goes back to the manager's pool.
// Every call is guarded by the manager: one that throws is logged and the
// manager carries on.
#include <any>
#include <memory>
#include <string>

#include "platform/scene/Behaviour.h"

namespace sl {

class UIForm;

class UIFormLogic : public Behaviour {
 public:
  ~UIFormLogic() override;

  // The manager's record of this instance; null until the first opening.
  UIForm* GetUIForm() const { return form_; }
  // Between OnOpen and OnClose.
  bool Available() const { return available_; }
  // Shown: available and not hidden.
  bool Visible() const { return available_ && visible_; }
  // Shows or hides the form; ignored (with a warning) while it is not open.
  void SetVisible(bool visible);

  virtual void OnInit(const std::any& userData);
  virtual void OnRecycle();
  // Base: the form becomes available and visible.
  virtual void OnOpen(const std::any& userData);
  // Base: the form becomes hidden and unavailable.
  virtual void OnClose(bool isShutdown, const std::any& userData);
  // Base: hides the form.
  virtual void OnPause();
  // Base: shows the form.
  virtual void OnResume();
  virtual void OnCover();
  virtual void OnReveal();
  virtual void OnRefocus(const std::any& userData);
  virtual void OnUpdate(double elapseSeconds, double realElapseSeconds);
  virtual void OnDepthChanged(int uiGroupDepth, int depthInUIGroup);

 protected:
  UIFormLogic() = default;
  // A copy (from a template) belongs to no form yet.
  UIFormLogic(const UIFormLogic& other);

  // How visibility reaches the screen; base: the instance object's active flag.
  virtual void InternalSetVisible(bool visible);

 private:
  friend class UIForm;
  friend class UIManager;

  UIForm* form_ = nullptr;
  bool available_ = false;
  bool visible_ = false;
};

}  // namespace sl
