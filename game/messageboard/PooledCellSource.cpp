#include "game/messageboard/PooledCellSource.h"

#include "game/messageboard/MessageCell.h"
#include "game/uikit/CellPool.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/LoopScrollRect.h"
#include "platform/ui/TemplateCellSource.h"

namespace game {

std::shared_ptr<sl::ILoopCellSource> MakePooledCellSource() {
  return std::make_shared<sl::FunctionCellSource>(
      [](sl::LoopScrollRect& list) -> sl::GameObject* {
        auto* pool = ResourceManager::Instance();
        if (!pool) return nullptr;
        const std::string& name = list.CellTemplateName();
        sl::GameObject* cell = pool->GetObjectFromPool(name, true, list.PoolSize() > 0 ? list.PoolSize() : 1);
        if (!cell) {
          sl::Log::Warning("No list cell '" + name + "' could be had from the cell pool.");
          return nullptr;
        }
        // The shipped cell layout carries no logic of its own.
        if (name == "MessageCell" && !cell->GetComponent<MessageCell>()) cell->AddComponent<MessageCell>();
        return cell;
      },
      [](sl::LoopScrollRect&, sl::GameObject* cell) {
        if (auto* pool = ResourceManager::Instance()) pool->ReturnObjectToPool(cell);
      });
}

}  // namespace game
