/*
 * Wraps the game's pooled cell source with a setup step that gives a chat cell its binding
 * component just once.
 */
#include "game/messageboard/PooledCellSource.h"

#include "game/messageboard/MessageCell.h"
#include "platform/scene/GameObject.h"

namespace game {

std::shared_ptr<sl::ILoopCellSource> MakeBoardCellSource() {
  return MakePooledCellSource([](const std::string& name, sl::GameObject& cell) {
    if (name == "MessageCell" && !cell.GetComponent<MessageCell>()) cell.AddComponent<MessageCell>();
  });
}

}  // namespace game
