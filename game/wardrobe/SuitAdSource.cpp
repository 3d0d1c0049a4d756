/*
 * Passes the ad-reward form's suit questions on to SuitUIModule and keeps no state of its own.
 * Module() finds the suit module through MainGame on each call and logs a warning when it is
 * absent; the caller then gets null, -1, 0 or false in place of an answer.
 */
#include "game/wardrobe/SuitAdSource.h"

#include <memory>

#include "game/shell/MainGame.h"
#include "game/shell/ModuleComponent.h"
#include "game/wardrobe/SuitUIModule.h"
#include "platform/core/Log.h"

namespace game {

SuitUIModule* SuitAdSource::Module() {
  ModuleComponent* modules = MainGame::Module();
  SuitUIModule* m = modules ? modules->GetModule<SuitUIModule>() : nullptr;
  if (!m) sl::Log::Warning("SuitAdSource: the suit module is not registered.");
  return m;
}

const SuitPrototype* SuitAdSource::GetSuitItemDataByType(int type, int level) {
  SuitUIModule* m = Module();
  return m ? m->GetSuitItemDataByType(type, level) : nullptr;
}
const SuitPrototype* SuitAdSource::GetNextSuitItemDataByType(int type, int level) {
  SuitUIModule* m = Module();
  return m ? m->GetNextSuitItemDataByType(type, level) : nullptr;
}
// -1 is also what the module answers when a suit has no next level, so callers see one value for
// "no cost".
int SuitAdSource::GetSuitDebrisUpLineByType(int type, int level) {
  SuitUIModule* m = Module();
  return m ? m->GetSuitDebrisUpLineByType(type, level) : -1;
}
int SuitAdSource::GetSuitPieceTypeBySuitTypeAndLevel(int type, int level) {
  SuitUIModule* m = Module();
  return m ? m->GetSuitPieceTypeBySuitTypeAndLevel(type, level) : -1;
}
int SuitAdSource::GetSuitDebrisCountByType(int pieceType) {
  SuitUIModule* m = Module();
  return m ? m->GetSuitDebrisCountByType(pieceType) : 0;
}
int SuitAdSource::GetSuitLevelByType(int type) {
  SuitUIModule* m = Module();
  return m ? m->CurrentLevel(type) : 0;
}
bool SuitAdSource::AddSuitDebrisCount(int pieceType, int count) {
  SuitUIModule* m = Module();
  return m && m->AddSuitDebrisCount(pieceType, count);
}

// The source holds no module pointer, so it can be installed while the module is still loading.
void SuitAdSource::Install() { AdSuitSource::SetCurrent(std::make_shared<SuitAdSource>()); }

}  // namespace game
