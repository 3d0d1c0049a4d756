/*
 * Supplies a scroll list with cells through two callbacks that keep no state of their own and use
 * ResourceManager's pool as the store. The first takes a cell by the list's template name and
 * completes it with the matching component; the second hands it back when the list lets it go.
 */
#include "game/wardrobe/WardrobeCellSource.h"

#include "game/uikit/CellPool.h"
#include "game/wardrobe/ClothesItemCell.h"
#include "game/wardrobe/SuitCellUICell.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/LoopScrollRect.h"
#include "platform/ui/TemplateCellSource.h"

namespace game {

std::shared_ptr<sl::ILoopCellSource> MakeWardrobeCellSource() {
  return std::make_shared<sl::FunctionCellSource>(
      [](sl::LoopScrollRect& list) -> sl::GameObject* {
        ResourceManager* pool = ResourceManager::Instance();
        if (!pool) return nullptr;
        const std::string& name = list.CellTemplateName();
        // A list without a positive pool size still asks for one cell.
        sl::GameObject* cell = pool->GetObjectFromPool(name, true, list.PoolSize() > 0 ? list.PoolSize() : 1);
        if (!cell) {
          sl::Log::Warning("No list cell '" + name + "' could be had from the cell pool.");
          return nullptr;
        }
        // The GetComponent test keeps a reused cell from gaining a second component.
        if (name == "ClothesItemCell" && !cell->GetComponent<ClothesItemCell>()) cell->AddComponent<ClothesItemCell>();
        if (name == "SuitCellUICell" && !cell->GetComponent<SuitCellUICell>()) cell->AddComponent<SuitCellUICell>();
        return cell;
      },
      [](sl::LoopScrollRect&, sl::GameObject* cell) {
        if (!cell) return;
        // Runs before the pool gets the cell, while it still belongs to this list.
        if (auto* clothes = cell->GetComponent<ClothesItemCell>()) clothes->ScrollCellReturn();
        if (ResourceManager* pool = ResourceManager::Instance()) pool->ReturnObjectToPool(cell);
      });
}

}  // namespace game
