#pragma once
// A hit-test filter set in code: every pointer hit on a graphic of its object
// or below is offered to the function, which may refuse it; a refused hit
// passes to what lies below. Forms that are filters themselves implement
// IRaycastFilter instead. The function is not copied with the object.
#include <functional>
#include <string>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Component.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/WidgetTypes.h"

namespace sl {

class HitTestFilter : public Cloneable<HitTestFilter, Behaviour>, public IRaycastFilter {
 public:
  using Filter = std::function<bool(Vec2 screenPoint)>;

  HitTestFilter() = default;
  HitTestFilter(const HitTestFilter& other) : Cloneable<HitTestFilter, Behaviour>(other) {}

  void SetFilter(Filter filter) { filter_ = std::move(filter); }
  // Without a function every hit is accepted; a function that throws is
  // logged and the hit accepted.
  bool IsRaycastLocationValid(Vec2 screenPoint) const override;

  std::string TypeName() const override { return RegisteredTypeName(*this, "HitTestFilter"); }

 private:
  Filter filter_;
};

}  // namespace sl
