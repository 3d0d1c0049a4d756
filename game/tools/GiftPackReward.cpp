/*
 * Splits a reward cell on "|" and then ",", and collects the usable entries in a dictionary nested
 * by kind and key.
 */
#include "game/tools/GiftPackReward.h"

#include "game/tools/TextCodec.h"
#include "platform/core/Log.h"
#include "platform/core/NumberText.h"

namespace game {

RewardDictionary GiftPackReward::Read(std::string_view rewardCell) {
  RewardDictionary out;
  if (rewardCell.empty()) return out;
  for (std::string_view entry : TextCodec::Split(rewardCell, '|')) {
    const auto parts = TextCodec::Split(entry, ',');
    // "2,7," splits into three parts and passes with an empty text; "2,7" gives two and is
    // skipped.
    if (parts.size() != 3) {
      sl::Log::Warning("Gift-pack reward entry '" + std::string(entry) + "' is not three parts; skipped");
      continue;
    }
    const auto kind = sl::ParseInt(parts[0]);
    const auto key = sl::ParseInt(parts[1]);
    if (!kind || !key) {
      sl::Log::Warning("Gift-pack reward entry '" + std::string(entry) + "' does not start with two integers; skipped");
      continue;
    }
    // The first entry of a kind creates its inner dictionary, so "1,5,a|2,1,b|1,6,c" enumerates
    // kind 1 (keys 5, 6) before kind 2.
    out[static_cast<IdType>(*kind)].Set(*key, std::string(parts[2]));
  }
  return out;
}

}  // namespace game
