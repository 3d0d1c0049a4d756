#pragma once
// What the ad-reward form needs of the suits: the level rows of a suit, the
// fragments the next level costs and the fragments the player holds. The
// suit module (SuitUIModule) owns these rules and installs its source when
// it loads; until then the form gets a source without suits.
#include <memory>

namespace game {

class SuitPrototype;

class IAdSuitSource {
 public:
  virtual ~IAdSuitSource() = default;
  // The row of suit `type` whose Level is `level` (-1: the current level).
  virtual const SuitPrototype* GetSuitItemDataByType(int type, int level) = 0;
  // Among the rows of suit `type`, the first at list position `level` or
  // later (-1: the current level) whose Icon is not "0".
  virtual const SuitPrototype* GetNextSuitItemDataByType(int type, int level) = 0;
  // The Piece / PieceType of the row for level + 1; -1 when there is none.
  virtual int GetSuitDebrisUpLineByType(int type, int level) = 0;
  virtual int GetSuitPieceTypeBySuitTypeAndLevel(int type, int level) = 0;
  virtual int GetSuitDebrisCountByType(int pieceType) = 0;
  // False, nothing changed, when the count would fall below 0.
  virtual bool AddSuitDebrisCount(int pieceType, int count) = 0;
};

class AdSuitSource {
 public:
  // The source in use: the one set, else one without suits.
  static IAdSuitSource& Current();
  static void SetCurrent(std::shared_ptr<IAdSuitSource> source);
};

}  // namespace game
