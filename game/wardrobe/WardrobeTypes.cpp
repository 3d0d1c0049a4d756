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

namespace {

template <class T>
void Register(const char* name) {
  if (!sl::ComponentTypeRegistry::Has(name)) sl::ComponentTypeRegistry::Register<T>(name);
}

}  // namespace

void RegisterWardrobeTypes() {
  Register<ChangeSkin>("ChangeSkin");
  Register<ChangeSkinBtn>("ChangeSkinBtn");
  Register<ChangeAnimBtn>("ChangeAnimBtn");
  Register<ClothesItemCell>("ClothesItemCell");
  Register<ChangeClothesUI>("ChangeClothesUI");
  Register<ChangeClothesItemUI>("ChangeClothesItemUI");
  Register<NewClothesTipsUI>("NewClothesTipsUI");
  Register<SuitUI>("SuitUI");
  Register<SuitItemCell>("SuitItemCell");
  Register<SuitCellUI>("SuitCellUI");
  Register<SuitCellUICell>("SuitCellUICell");
}

}  // namespace game
