/*
 * Puts a hit point to the stored function under Runtime::Guard.
 */
#include "platform/ui/HitTestFilter.h"

#include "platform/core/Runtime.h"
#include "platform/scene/GameObject.h"

namespace sl {

bool HitTestFilter::IsRaycastLocationValid(Vec2 screenPoint) const {
  if (!filter_) return true;
  // Keeps this value when the function throws before returning.
  bool valid = true;
  std::string where = "hit-test filter on '" + Owner().Path() + "'";
  Runtime::Guard(where.c_str(), [&] { valid = filter_(screenPoint); });
  return valid;
}

}  // namespace sl
