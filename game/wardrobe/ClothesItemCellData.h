#pragma once
// The record behind one entry of the wardrobe's list: an outfit set (in the
// set list) or a clothes row (in every other list), and the list's part.
#include "game/wardrobe/ChangeSkin.h"

namespace game {

class ChangeClothesPrototype;
class ChangeClothesPlusPrototype;

class ClothesItemCellData {
 public:
  const ChangeClothesPlusPrototype* changeClothesPlusPrototype = nullptr;
  const ChangeClothesPrototype* changeClothesPrototype = nullptr;
  ChangeSkin::ItemType type = ChangeSkin::ItemType::Hair;
};

}  // namespace game
