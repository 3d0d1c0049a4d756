#pragma once
// The record behind one upgrade item of the main form's strip. The main form
// makes the six records, registers them in the list-cell registry and fills
// in the table handles and its income text; the cells read them.
#include "game/data/EconomyRows.h"
#include "game/data/IdType.h"
#include "game/data/SharedRows.h"
#include "game/data/ToolsRows.h"
#include "game/economy/UpClothesType.h"
#include "platform/framework/DataTable.h"

namespace sl {
class Text;
}

namespace game {

class GetMoneyCellData {
 public:
  GetMoneyCellData(UpClothesType type, IdType idType) : type(type), IdType(idType) {}

  const sl::DataTable<ClothesLevelPrototype>* clothesLevelPrototypes = nullptr;
  const sl::DataTable<ZhiBoJianlevelPrototype>* zhiBoJianlevelPrototypes = nullptr;
  const sl::DataTable<NumberConversionPrototype>* numberConversionPrototypes = nullptr;
  const sl::DataTable<RenQiDengJiPrototype>* renQiDengJiPrototypes = nullptr;
  // The main form's income text (read by nobody here; kept for the form).
  sl::Text* coinAddText = nullptr;
  UpClothesType type;
  game::IdType IdType;
};

}  // namespace game
