#pragma once
// Small helpers for the row classes' own readings of cell items.
#include <string>
#include <string_view>
#include <vector>

#include "game/data/DataRowBase.h"
#include "platform/core/Utf8.h"

namespace game::celltext {

// Splits at every `sep`, keeping empty parts.
inline std::vector<std::string_view> Split(std::string_view text, char sep) { return sl::utf8::SplitViews(text, sep); }

inline int IntPart(std::string_view part, std::string_view item) {
  int v = 0;
  if (!DataRowBase::TryParseInt(part, v)) {
    throw CellParseError("'" + std::string(part) + "' in '" + std::string(item) + "' is not an integer");
  }
  return v;
}

inline float FloatPart(std::string_view part, std::string_view item) {
  float v = 0;
  if (!DataRowBase::TryParseFloat(part, v)) {
    throw CellParseError("'" + std::string(part) + "' in '" + std::string(item) + "' is not a number");
  }
  return v;
}

}  // namespace game::celltext
