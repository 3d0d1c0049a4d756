/*
 * Reads and changes the suit levels and income bonuses, which are kept as texts of "key,value"
 * pairs joined by "|". Getters parse the text on each call, and the two Add methods parse it,
 * change or append a pair, write the text back and finish with SaveSelf. No parsed copy is held,
 * so the texts are the only state to keep right.
 */
#include "game/wardrobe/SuitProfile.h"

#include <optional>
#include <cmath>
#include <vector>

#include "game/server/GetSvrDataComponent.h"
#include "game/shell/MainGame.h"
#include "game/wardrobe/WardrobeText.h"
#include "platform/core/Log.h"
#include "platform/core/NumberText.h"

namespace game {
namespace {

// The item an entry names: by member name ("ClothesLevel"), or by number
// for texts written that way by hand.
std::optional<IdType> ItemOf(const std::string& name) {
  // The name is tried first, so a number is only read when no member has that name.
  if (auto named = IdTypeFromName(name)) return named;
  if (auto n = wardrobe::ParseInt(name)) return static_cast<IdType>(*n);
  return std::nullopt;
}

std::string JoinPairs(const std::vector<std::pair<std::string, std::string>>& pairs) {
  std::string out;
  for (const auto& [a, b] : pairs) {
    if (!out.empty()) out += '|';
    out += a + "," + b;
  }
  return out;
}

}  // namespace

int SuitProfile::GetSuitLevelByType(int type) const {
  for (auto [t, level] : wardrobe::ParseIntPairs(SuitLevelData, "SuitLevelData")) {
    if (t == type) return level;
  }
  sl::Log::Info("没有对应套装等级的存储数据");
  return 0;
}

void SuitProfile::AddSuitLevelByType(int type) {
  auto pairs = wardrobe::ParseIntPairs(SuitLevelData, "SuitLevelData");
  bool found = false;
  for (auto& [t, level] : pairs) {
    if (t == type) {
      ++level;
      found = true;
      break;
    }
  }
  // With "1,2|3,1", raising suit 3 gives "1,2|3,2", and raising suit 4 appends "4,1".
  if (!found) pairs.emplace_back(type, 1);
  std::string text;
  for (auto [t, level] : pairs) {
    if (!text.empty()) text += '|';
    text += std::to_string(t) + "," + std::to_string(level);
  }
  SuitLevelData = text;
  SaveSelf();
}

float SuitProfile::GetSuitItemAddCoinByType(IdType type) const {
  for (const auto& [name, value] : wardrobe::ParseTextPairs(SuitItemAddCoin, "SuitItemAddCoin")) {
    auto item = ItemOf(name);
    if (!item || *item != type) continue;
    // Written as whole hundredths; a decimal one from an older save still reads.
    const std::optional<double> percent = sl::ParseDouble(value);
    // An unreadable bonus does not end the search; a later entry for the same item can still
    // answer.
    if (!percent) {
      sl::Log::Warning("SuitItemAddCoin: the bonus of " + name + " does not read: " + value);
      continue;
    }
    return static_cast<float>(*percent / 100.0);
  }
  return 0.0f;
}

void SuitProfile::AddSuitItemAddCoinByType(IdType type, int count) {
  auto pairs = wardrobe::ParseTextPairs(SuitItemAddCoin, "SuitItemAddCoin");
  bool found = false;
  for (auto& [name, value] : pairs) {
    auto item = ItemOf(name);
    if (!item || *item != type) continue;
    // An amount that does not parse counts as 0. "ClothesLevel,30" plus 10 becomes
    // "ClothesLevel,40", which the getter returns as 0.4.
    value = std::to_string(wardrobe::ParseInt(value).value_or(0) + count);
    found = true;
  }
  if (!found) pairs.emplace_back(IdTypeName(type), std::to_string(count));
  SuitItemAddCoin = JoinPairs(pairs);
  SaveSelf();
}

std::map<int, int> SuitProfile::GetAllSuitLevel() const {
  std::map<int, int> out;
  if (SuitLevelData.empty()) {
    sl::Log::Warning("套装等级数据为空");
    return out;
  }
  // emplace keeps the first entry of a repeated type, the same one GetSuitLevelByType returns.
  for (auto [t, level] : wardrobe::ParseIntPairs(SuitLevelData, "SuitLevelData")) out.emplace(t, level);
  return out;
}

void SuitProfile::SaveSelf() {
  GetSvrDataComponent* store = MainGame::GetSvrData();
  // The store saves by key, not by object, so the save only makes sense when this object is the
  // one it holds. On a separate copy the change stays in memory.
  if (store && store->GetRecord(UserDataType::SuitProfile) == this) {
    store->Save(UserDataType::SuitProfile);
  } else {
    sl::Log::Warning("SuitProfile: the record is not in the store; the change is not saved.");
  }
}

}  // namespace game
