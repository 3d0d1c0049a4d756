#pragma once
// The table of gift codes the server accepts, read from a tab-separated file:
//
//   # code <TAB> reward <TAB> once
//   STAGELIGHT	1	1
//
// `reward` is the id of the gift-pack row (LiBaoReward) the game grants;
// `once` is 1 when each account may use the code once, 0 when an account may
// use it again and again (an absent column counts as 1). Lines beginning with
// "#" and blank lines are skipped; a malformed line is logged with its number
// and skipped, and a code met again replaces the earlier line.
#include <string>
#include <string_view>
#include <vector>

namespace gameserver {

struct GiftCode {
  std::string code;
  std::string reward;
  bool oncePerAccount = true;
};

class GiftCodeTable {
 public:
  static std::vector<GiftCode> Parse(std::string_view text, std::string_view sourceName);
  // False with `error` set when the file cannot be read.
  static bool Load(const std::string& path, std::vector<GiftCode>& codes, std::string& error);
};

}  // namespace gameserver
