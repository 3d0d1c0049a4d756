#pragma once
// Chooses the way to the preloading by the resource mode: straight there in
// the development mode, through the resource initialisation in the packaged
// mode, through the version check otherwise.
#include "game/boot/ProcedureBase.h"

namespace game {

class ProcedureInit : public ProcedureBase {
 public:
  void OnUpdate(double elapsed, double realElapsed) override;
  bool UseNativeDialog() const override { return true; }
};

}  // namespace game
