#pragma once
// What the message board and the fans task need from areas that are wired
// in elsewhere: rewarded videos, task-chain progress and the fans-task
// reward. A call whose slot is empty logs and declines (the reward is paid
// to the record directly), so the board works in rigs that load only part of
// the game. Connect fills only empty slots: a test may have set its own first.
#include <functional>

#include "game/data/IdType.h"

namespace game {

struct MessageBoardServices {
  // Plays a rewarded video; the callback reports whether to grant the
  // reward. It may answer at once, later or never. Empty: answers false.
  std::function<void(std::function<void(bool)> callback)> PlayRewardVideo;
  // Progress of the guide task chain (kind, finish number, condition).
  // Empty: logged only.
  std::function<void(int kind, int finishNum, IdType condition)> PostGameTaskFinish;
  // Pays the running fans task's reward. Empty: FansTaskRules::AddFansTaskRewardValue.
  std::function<void()> AddFansTaskRewardValue;

  static MessageBoardServices& Get();
  // Resets every slot (tests).
  static void Reset();
};

// Fills the empty slots from the game's modules where they offer the call,
// and connects the player profile's fans-task step (PlayerProfile hooks) to
// the player module, or to FansTaskRules while no player module is
// registered. Called by the boot wiring.
void ConnectMessageBoard();

}  // namespace game
