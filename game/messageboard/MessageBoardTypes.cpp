/*
 * Ties the type names used by layouts to the board's component classes; it has to run before a
 * layout that names them is built.
 */
#include "game/messageboard/MessageBoardTypes.h"

#include "game/messageboard/FansTask.h"
#include "game/messageboard/MessageBoardUI.h"
#include "game/messageboard/MessageCell.h"
#include "platform/scene/ComponentTypeRegistry.h"

namespace game {

void RegisterMessageBoardTypes() {
  sl::ComponentTypeRegistry::RegisterOnce<MessageBoardUI>("MessageBoardUI");
  sl::ComponentTypeRegistry::RegisterOnce<FansTask>("FansTask");
  sl::ComponentTypeRegistry::RegisterOnce<MessageCell>("MessageCell");
}

}  // namespace game
