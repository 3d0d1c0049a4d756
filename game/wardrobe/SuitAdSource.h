#pragma once
// The ad-reward form's suit source backed by the suit module, so the form
// and the suit forms read and spend fragments through one map. Installed
// with SuitAdSource::Install() once the module registry holds SuitUIModule.
#include "game/services/AdSuitSource.h"

namespace game {

class SuitUIModule;

class SuitAdSource final : public IAdSuitSource {
 public:
  const SuitPrototype* GetSuitItemDataByType(int type, int level) override;
  const SuitPrototype* GetNextSuitItemDataByType(int type, int level) override;
  int GetSuitDebrisUpLineByType(int type, int level) override;
  int GetSuitPieceTypeBySuitTypeAndLevel(int type, int level) override;
  int GetSuitDebrisCountByType(int pieceType) override;
  int GetSuitLevelByType(int type) override;
  bool AddSuitDebrisCount(int pieceType, int count) override;

  // Makes this the source AdSuitSource::Current() hands out.
  static void Install();

 private:
  // The registry's module, looked up on every call (the registry may be
  // rebuilt); null when there is none.
  static SuitUIModule* Module();
};

}  // namespace game
