#pragma once
// The reward cell of a gift pack (LiBaoReward) read as a dictionary.
//
// Entries are joined by "|"; each is an IdType number, an integer key and a
// text joined by "," (the text may be empty, its "," still there). Entries
// keep the order of the cell; a later entry with the same IdType and key
// replaces the text. An entry that is not three parts, or whose IdType or key
// is not an integer, is logged and skipped, so one bad entry costs only
// itself.
#include <string>
#include <string_view>

#include "game/data/IdType.h"
#include "game/tools/OrderedDictionary.h"

namespace game {

using RewardDictionary = OrderedDictionary<IdType, OrderedDictionary<int, std::string>>;

class GiftPackReward {
 public:
  static RewardDictionary Read(std::string_view rewardCell);
};

}  // namespace game
