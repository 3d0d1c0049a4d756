#include "game/messageboard/MessageBoardTypes.h"

#include "game/messageboard/FansTask.h"
#include "game/messageboard/MessageBoardUI.h"
#include "game/messageboard/MessageCell.h"
#include "platform/scene/ComponentTypeRegistry.h"

namespace game {

void RegisterMessageBoardTypes() {
  if (!sl::ComponentTypeRegistry::Has("MessageBoardUI")) {
    sl::ComponentTypeRegistry::Register<MessageBoardUI>("MessageBoardUI");
  }
  if (!sl::ComponentTypeRegistry::Has("FansTask")) sl::ComponentTypeRegistry::Register<FansTask>("FansTask");
  if (!sl::ComponentTypeRegistry::Has("MessageCell")) sl::ComponentTypeRegistry::Register<MessageCell>("MessageCell");
}

}  // namespace game
