#pragma once
// One line of a schedule run's talk log, as the transcript shows it.
#include <string>

namespace game {

struct ScheduleTalkData {
  ScheduleTalkData(int npcType, std::string talk, bool isSelf) : NpcType(npcType), Talk(std::move(talk)), IsSelf(isSelf) {}
  int NpcType = 0;  // the speaker's NPC type; 0 for the player's own choice
  std::string Talk;
  bool IsSelf = false;
};

}  // namespace game
