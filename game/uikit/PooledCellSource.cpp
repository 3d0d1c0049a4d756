/*
 * Builds a cell source from two callbacks: one takes a cell from the pool under the list's
 * template name and prepares it, the other hands it back. Both look the pool up on every call
 * instead of keeping a pointer to it.
 */
#include "game/uikit/PooledCellSource.h"

#include <utility>

#include "game/uikit/CellPool.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/LoopScrollRect.h"
#include "platform/ui/TemplateCellSource.h"

namespace game {

std::shared_ptr<sl::ILoopCellSource> MakePooledCellSource(CellPreparer prepare) {
  return std::make_shared<sl::FunctionCellSource>(
      [prepare = std::move(prepare)](sl::LoopScrollRect& list) -> sl::GameObject* {
        ResourceManager* pool = ResourceManager::Instance();
        if (!pool) return nullptr;
        const std::string& name = list.CellTemplateName();
        // A PoolSize of 6 is passed on as 6; 0 or less becomes 1.
        sl::GameObject* cell = pool->GetObjectFromPool(name, true, list.PoolSize() > 0 ? list.PoolSize() : 1);
        if (!cell) {
          sl::Log::Warning("No list cell '" + name + "' could be had from the cell pool.");
          return nullptr;
        }
        // Runs on every take, so a preparer may meet a cell it has already prepared.
        if (prepare) prepare(name, *cell);
        return cell;
      },
      [](sl::LoopScrollRect&, sl::GameObject* cell) {
        if (ResourceManager* pool = ResourceManager::Instance()) pool->ReturnObjectToPool(cell);
      });
}

}  // namespace game
