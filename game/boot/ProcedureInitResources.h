#pragma once
// Prepares the packaged resources, then moves on to the preloading.
#include "game/boot/ProcedureBase.h"

namespace game {

class ProcedureInitResources : public ProcedureBase {
 public:
  void OnEnter() override;
  void OnUpdate(double elapsed, double realElapsed) override;
  bool UseNativeDialog() const override { return true; }

  bool InitResourcesComplete() const { return initResourcesComplete; }

 private:
  bool initResourcesComplete = false;
};

}  // namespace game
