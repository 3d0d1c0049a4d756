#include "game/services/AdSuitSource.h"

namespace game {
namespace {

// Without the suit module there are no suits to offer: the form shows empty
// cells instead of reading the suit rules a second way.
class NoAdSuitSource final : public IAdSuitSource {
 public:
  const SuitPrototype* GetSuitItemDataByType(int, int) override { return nullptr; }
  const SuitPrototype* GetNextSuitItemDataByType(int, int) override { return nullptr; }
  int GetSuitDebrisUpLineByType(int, int) override { return -1; }
  int GetSuitPieceTypeBySuitTypeAndLevel(int, int) override { return -1; }
  int GetSuitDebrisCountByType(int) override { return 0; }
  bool AddSuitDebrisCount(int, int) override { return false; }
};

std::shared_ptr<IAdSuitSource>& Slot() {
  static std::shared_ptr<IAdSuitSource> source;
  return source;
}

}  // namespace

IAdSuitSource& AdSuitSource::Current() {
  static NoAdSuitSource fallback;
  auto& s = Slot();
  return s ? *s : fallback;
}

void AdSuitSource::SetCurrent(std::shared_ptr<IAdSuitSource> source) { Slot() = std::move(source); }

}  // namespace game
