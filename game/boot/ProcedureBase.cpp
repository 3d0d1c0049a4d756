/*
 * Gives the start-up procedures their shared event and logging plumbing. Subscriptions are made
 * with the procedure as owner, which lets OnLeave drop them in one call. The logged_ set is
 * emptied on entry and remembers which lines were written since, so a waiting procedure can report
 * on each update without flooding the log.
 */
#include "game/boot/ProcedureBase.h"

#include <memory>

#include "game/ui/LoadingEvents.h"
#include "game/shell/MainGame.h"
#include "platform/core/Log.h"
#include "platform/framework/EventPool.h"

namespace game {

void ProcedureBase::OnEnter() {
  logged_.clear();
  sl::ProcedureBase::OnEnter();
}

void ProcedureBase::OnLeave(bool isShutdown) {
  if (auto* pool = MainGame::Event()) pool->UnsubscribeOwner(this);
  sl::ProcedureBase::OnLeave(isShutdown);
}

void ProcedureBase::ListenId(int id, std::function<void(const sl::GameEventArgs&)> handler) {
  auto* pool = MainGame::Event();
  if (!pool) {
    LogOnce("no event pool; the procedure hears no events");
    return;
  }
  pool->Subscribe(id, this, std::move(handler));
}

std::string ProcedureBase::ShortName() const {
  std::string name = Name();
  // "game::ProcedureStart" has its last "::" at 4, so the text from 6 on, "ProcedureStart", is
  // returned. A name without "::" comes back whole.
  auto pos = name.rfind("::");
  return pos == std::string::npos ? name : name.substr(pos + 2);
}

void ProcedureBase::ChangeProgress(float progress) {
  auto* pool = MainGame::Event();
  if (!pool) {
    LogOnce("no event pool; loading progress is not reported");
    return;
  }
  pool->Fire(std::make_shared<LoadingUIChangeProgressEventArgs>(progress), this);
}

void ProcedureBase::LogWaiting(const std::string& what) {
  // The "waiting:" prefix keeps these keys apart from those of LogOnce, so the same text can be
  // logged once by each.
  if (logged_.insert("waiting:" + what).second) sl::Log::Info(ShortName() + ": waiting for " + what);
}

void ProcedureBase::LogOnce(const std::string& what) {
  if (logged_.insert(what).second) sl::Log::Info(ShortName() + ": " + what);
}

}  // namespace game
