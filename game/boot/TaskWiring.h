#pragma once
// Connects the start-up's task-chain hooks (InitGameTasks, PrepareTaskRecord)
// when the task component is installed; hooks set already are kept.
namespace game {

struct BootServices;

void ConnectTaskHooks(BootServices& boot);

// The task record at main-game entry: a record with a task moves on past a
// claimed one; a record without one starts the chain at task 1 and is saved.
void PrepareTaskRecord();

}  // namespace game
