/*
 * Fills ComponentTypeRegistry with the wardrobe's classes, each under a text key. It has to run
 * before a layout that names one of them is built, since a name not yet registered has no class to
 * lead to.
 */
#include "game/wardrobe/WardrobeTypes.h"

#include "game/wardrobe/ChangeAnimBtn.h"
#include "game/wardrobe/ChangeClothesItemUI.h"
#include "game/wardrobe/ChangeClothesUI.h"
#include "game/wardrobe/ChangeSkin.h"
#include "game/wardrobe/ChangeSkinBtn.h"
#include "game/wardrobe/ClothesItemCell.h"
#include "game/wardrobe/NewClothesTipsUI.h"
#include "game/wardrobe/SuitCellUI.h"
#include "game/wardrobe/SuitCellUICell.h"
#include "game/wardrobe/SuitItemCell.h"
#include "game/wardrobe/SuitUI.h"
#include "platform/scene/ComponentTypeRegistry.h"

namespace game {

void RegisterWardrobeTypes() {
  // The key is plain text, so renaming the class does not change it; layouts depend on the text.
  sl::ComponentTypeRegistry::RegisterOnce<ChangeSkin>("ChangeSkin");
  sl::ComponentTypeRegistry::RegisterOnce<ChangeSkinBtn>("ChangeSkinBtn");
  sl::ComponentTypeRegistry::RegisterOnce<ChangeAnimBtn>("ChangeAnimBtn");
  sl::ComponentTypeRegistry::RegisterOnce<ClothesItemCell>("ClothesItemCell");
  sl::ComponentTypeRegistry::RegisterOnce<ChangeClothesUI>("ChangeClothesUI");
  sl::ComponentTypeRegistry::RegisterOnce<ChangeClothesItemUI>("ChangeClothesItemUI");
  sl::ComponentTypeRegistry::RegisterOnce<NewClothesTipsUI>("NewClothesTipsUI");
  sl::ComponentTypeRegistry::RegisterOnce<SuitUI>("SuitUI");
  sl::ComponentTypeRegistry::RegisterOnce<SuitItemCell>("SuitItemCell");
  sl::ComponentTypeRegistry::RegisterOnce<SuitCellUI>("SuitCellUI");
  // The wardrobe cell source compares template names with this text too, but attaches the class
  // directly, without the registry.
  sl::ComponentTypeRegistry::RegisterOnce<SuitCellUICell>("SuitCellUICell");
}

}  // namespace game
