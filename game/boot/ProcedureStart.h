#pragma once
// The first procedure: opens the loading screen; once it is there, starts the
// publisher SDK and the server time sync; once the first server time has
// arrived, sets the interface language and the resource variant and moves on
// to ProcedureInit.
#include "game/boot/ProcedureBase.h"
#include "platform/framework/Localization.h"

namespace game {

class ProcedureStart : public ProcedureBase {
 public:
  void OnEnter() override;
  void OnUpdate(double elapsed, double realElapsed) override;
  bool UseNativeDialog() const override { return true; }

  bool IsInitSuccess() const { return isInitSuccess; }

  // The resource variant of a language ("zh-cn" for any without its own).
  static const char* VariantOf(sl::Language language);

 private:
  void OnLoadingOpen();
  void OnTimeSync();
  void InitLanguageSettings();
  void InitCurrentVariant();

  bool isInitSuccess = false;
};

}  // namespace game
