#pragma once
// One backlog entry of a story run: a line as shown, or a chosen option.
#include <string>

namespace game {

enum class AVGTalk { None = 0, IsSelf = 1, IsSelfChoise = 2, IsNpc = 3, IsNarrator = 4 };

struct AVGReview {
  AVGReview() = default;
  AVGReview(std::string name, std::string talk, bool isChoice, AVGTalk avgtalk)
      : name(std::move(name)), talk(std::move(talk)), avgtalk(avgtalk), isChoice(isChoice) {}
  // The speaker code as decimal text, or the player's name for a chosen option.
  std::string name;
  // The line or option text as the table has it ("{0}" not yet filled).
  std::string talk;
  AVGTalk avgtalk = AVGTalk::IsNpc;
  bool isChoice = false;
};

}  // namespace game
