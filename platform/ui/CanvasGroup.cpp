#include "platform/ui/CanvasGroup.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "platform/scene/GameObject.h"
#include "platform/ui/WidgetSettings.h"

namespace sl {

namespace {
// Walks the enabled groups from the object up, until one ignores its parents.
// Every selectable asks this on every frame, and most objects on the way
// up have no group: those are passed over by a comparison of types (the
// class is final, so that is exact) rather than a cast per component.
template <class F>
void ForEachGroup(const GameObject& object, F&& fn) {
  for (const GameObject* o = &object; o; o = o->Parent()) {
    const auto& all = o->Components();
    if (std::none_of(all.begin(), all.end(), [](Component* c) { return typeid(*c) == typeid(CanvasGroup); }))
      continue;
    bool stop = false;
    for (CanvasGroup* g : o->GetComponents<CanvasGroup>()) {
      if (!g->Enabled()) continue;
      if (!fn(*g)) return;
      if (g->IgnoreParentGroups()) stop = true;
    }
    if (stop) return;
  }
}
}  // namespace

void CanvasGroup::SetAlpha(float alpha) {
  if (!std::isfinite(alpha)) alpha = 0.0f;
  alpha_ = std::clamp(alpha, 0.0f, 1.0f);
}

float CanvasGroup::EffectiveAlpha(const GameObject& object) {
  float a = 1.0f;
  ForEachGroup(object, [&](const CanvasGroup& g) {
    a *= g.alpha_;
    return true;
  });
  return a;
}

bool CanvasGroup::AllowsInteraction(const GameObject& object) {
  bool ok = true;
  ForEachGroup(object, [&](const CanvasGroup& g) {
    if (!g.interactable_) ok = false;
    return ok;
  });
  return ok;
}

bool CanvasGroup::AllowsRaycasts(const GameObject& object) {
  bool ok = true;
  ForEachGroup(object, [&](const CanvasGroup& g) {
    if (!g.blocksRaycasts_) ok = false;
    return ok;
  });
  return ok;
}

void CanvasGroup::ReadSettings(const json::Json& settings) {
  SettingsReader r(settings, *this, TypeName());
  float a = alpha_;
  r.Float("alpha", a);
  SetAlpha(a);
  r.Bool("interactable", interactable_);
  r.Bool("blocksRaycasts", blocksRaycasts_);
  r.Bool("ignoreParentGroups", ignoreParentGroups_);
}

void CanvasGroup::WriteSettings(json::Json& settings) const {
  settings["alpha"] = FloatToJson(alpha_);
  settings["interactable"] = interactable_;
  settings["blocksRaycasts"] = blocksRaycasts_;
  settings["ignoreParentGroups"] = ignoreParentGroups_;
}

}  // namespace sl
