#pragma once
// The version check of the updatable mode; no check is made, it leads
// straight to the preloading.
#include "game/boot/ProcedureBase.h"

namespace game {

class ProcedureCheckVersion : public ProcedureBase {
 public:
  void OnUpdate(double elapsed, double realElapsed) override;
  bool UseNativeDialog() const override { return true; }
};

}  // namespace game
