/*
 * Hands over to ProcedurePreload on its first update, right after the base update, whatever the
 * state of the resources.
 */
#include "game/boot/ProcedureCheckVersion.h"

#include "game/boot/ProcedurePreload.h"
#include "platform/framework/ProcedureManager.h"

namespace game {

void ProcedureCheckVersion::OnUpdate(double elapsed, double realElapsed) {
  ProcedureBase::OnUpdate(elapsed, realElapsed);
  ChangeState<ProcedurePreload>();
}

}  // namespace game
