#pragma once
// Events about the player's data: one change of one attribute, and a request
// to redraw the player's card data (name, impression labels).
#include <cstdint>
#include <string>
#include <utility>

#include "game/data/IdType.h"
#include "platform/framework/GameEventArgs.h"

namespace game {

// One change of one attribute. Only the pair of the changed attribute's kind
// is filled. After a set, `Last...` is the value before (0 or the empty text
// when the attribute was absent) and `Current...` the value set; after an
// add, `Last...` is the value before and `Current...` the amount added, not
// the new total. Texts are plain, not Base64.
class PlayerAttributeChangeEventArgs final : public sl::GameEvent<PlayerAttributeChangeEventArgs> {
 public:
  PlayerAttributeChangeEventArgs() = default;
  PlayerAttributeChangeEventArgs(IdType changeType, int lastValue, int currentValue)
      : ChangeType(changeType), CurrentIntValue(currentValue), LastIntValue(lastValue) {}
  PlayerAttributeChangeEventArgs(IdType changeType, int64_t lastValue, int64_t currentValue)
      : ChangeType(changeType), CurrentLongValue(currentValue), LastLongValue(lastValue) {}
  PlayerAttributeChangeEventArgs(IdType changeType, float lastValue, float currentValue)
      : ChangeType(changeType), CurrentFloatValue(currentValue), LastFloatValue(lastValue) {}
  PlayerAttributeChangeEventArgs(IdType changeType, std::string lastValue, std::string currentValue)
      : ChangeType(changeType), CurrentStringValue(std::move(currentValue)), LastStringValue(std::move(lastValue)) {}
  // Without this a pair of string literals would pick the bool form.
  PlayerAttributeChangeEventArgs(IdType changeType, const char* lastValue, const char* currentValue)
      : PlayerAttributeChangeEventArgs(changeType, std::string(lastValue ? lastValue : ""),
                                       std::string(currentValue ? currentValue : "")) {}
  PlayerAttributeChangeEventArgs(IdType changeType, bool lastValue, bool currentValue)
      : ChangeType(changeType), CurrentBoolValue(currentValue), LastBoolValue(lastValue) {}

  IdType ChangeType = IdType::None;
  int CurrentIntValue = 0;
  int LastIntValue = 0;
  int64_t CurrentLongValue = 0;
  int64_t LastLongValue = 0;
  float CurrentFloatValue = 0.0f;
  float LastFloatValue = 0.0f;
  std::string CurrentStringValue;
  std::string LastStringValue;
  bool CurrentBoolValue = false;
  bool LastBoolValue = false;
};

// The player's card data (name, impression labels) changed; the main form
// and the player card redraw.
class PlayerInfoRefreshDataEventArgs final : public sl::GameEvent<PlayerInfoRefreshDataEventArgs> {};

}  // namespace game
