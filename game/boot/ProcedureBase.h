#pragma once
// Base of the game's start-up procedures: progress reports to the loading
// screen, whether dialogs run natively while the procedure is current, and
// the log lines of a procedure that waits.
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "platform/framework/GameEventArgs.h"
#include "platform/framework/ProcedureBase.h"

namespace game {

class ProcedureBase : public sl::ProcedureBase {
 public:
  void OnInit() override { sl::ProcedureBase::OnInit(); }
  void OnEnter() override;
  void OnUpdate(double elapsed, double realElapsed) override { sl::ProcedureBase::OnUpdate(elapsed, realElapsed); }
  // Unsubscribes every event the procedure listened to.
  void OnLeave(bool isShutdown) override;
  void OnDestroy() override { sl::ProcedureBase::OnDestroy(); }

  // While true, a dialog request runs the dialog's confirm action at once
  // instead of opening the dialog form.
  virtual bool UseNativeDialog() const = 0;

  // Posts a new target for the loading bar, with this procedure as sender.
  void ChangeProgress(float progress);

  // The short class name ("ProcedureStart").
  std::string ShortName() const;

 protected:
  // Subscribes `handler` to event E until the procedure leaves.
  template <class E>
  void Listen(std::function<void(const E&)> handler) {
    ListenId(E::EventId(), [h = std::move(handler)](const sl::GameEventArgs& e) { h(static_cast<const E&>(e)); });
  }
  // Expires when the procedure is destroyed, so a late callback can tell.
  std::weak_ptr<int> AliveToken() const { return alive_; }

  // Logs "<procedure>: waiting for <what>" once per entry of the procedure.
  void LogWaiting(const std::string& what);
  // Logs "<procedure>: <what>" once per entry (for a call that is skipped).
  void LogOnce(const std::string& what);

 private:
  void ListenId(int id, std::function<void(const sl::GameEventArgs&)> handler);

  std::set<std::string> logged_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace game
