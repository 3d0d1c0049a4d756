#pragma once
// Makes the board's components known by type name to the layouts:
// "MessageBoardUI", "FansTask" and "MessageCell".
namespace game {

void RegisterMessageBoardTypes();

}  // namespace game
