/*
 * Keeps a toggle's on/off state, its check graphic and its group membership in step. Clicks and
 * setters end in Set, which refuses a change the group forbids, stores the state, updates the
 * graphic, lets the group turn the others off and then runs listeners. Awake turns setting paths
 * into references before OnEnable joins the group, and registered_ records whether the group's
 * list holds this toggle.
 */
#include "platform/ui/Toggle.h"

#include "platform/scene/CloneMap.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ToggleGroup.h"
#include "platform/ui/WidgetSettings.h"

namespace sl {

Toggle::~Toggle() {
  if (ToggleGroup* g = group_.Get(); g && registered_) g->Unregister(this);
}

// The group has a say only while this toggle is registered, so a disabled toggle changes freely.
// With notify false only this toggle's own listeners are skipped; those of members the group
// switches off still run.
void Toggle::Set(bool on, bool notify) {
  if (on == isOn_) return;
  ToggleGroup* g = registered_ ? group_.Get() : nullptr;
  // The one toggle that is on in a group that must keep one stays on.
  if (!on && g && !g->AllowSwitchOff()) {
    bool othersOn = false;
    for (Toggle* t : g->Toggles()) {
      if (t != this && t->isOn_) othersOn = true;
    }
    if (!othersOn) return;
  }
  // The state is stored before anyone is told, since NotifyToggleOn runs the other toggles'
  // listeners and they must already see this one on.
  isOn_ = on;
  UpdateGraphic();
  if (on && g) g->NotifyToggleOn(this);
  if (notify) {
    onValueChanged.SetWhere("onValueChanged of toggle '" + Owner().Path() + "'");
    onValueChanged.Invoke(isOn_);
  }
}

void Toggle::SetIsOn(bool on) { Set(on, true); }
void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

// A toggle that is not active only stores the reference here, and OnEnable joins the group later.
// The path is cleared so that WriteSettings derives it from the new group instead of saving the
// old one.
void Toggle::SetGroup(ToggleGroup* group) {
  ToggleGroup* old = group_.Get();
  if (old == group) return;
  if (old && registered_) old->Unregister(this);
  registered_ = false;
  group_ = group;
  groupPath_.clear();
  if (group && IsActiveAndEnabled()) {
    group->Register(this);
    registered_ = true;
  }
}

void Toggle::SetCheckGraphic(Graphic* graphic) {
  graphic_ = graphic;
  graphicPath_.clear();
  UpdateGraphic();
}

void Toggle::UpdateGraphic() {
  if (Graphic* g = graphic_.Get()) g->SetEnabled(isOn_);
}

void Toggle::OnPointerClick(PointerEventData& e) {
  if (!IsInteractable()) return;
  SetIsOn(!isOn_);
}

// A path is looked up only when no live reference is set, so a group or graphic assigned in code
// wins over the settings.
void Toggle::Awake() {
  Selectable::Awake();
  if (!group_ && !groupPath_.empty()) {
    if (GameObject* o = ResolveRelativePath(Owner(), groupPath_)) group_ = o->GetComponent<ToggleGroup>();
  }
  if (!graphic_ && !graphicPath_.empty()) {
    if (GameObject* o = ResolveRelativePath(Owner(), graphicPath_)) graphic_ = o->GetComponent<Graphic>();
  }
  UpdateGraphic();
}

void Toggle::OnEnable() {
  Selectable::OnEnable();
  // The flag prevents a second join when SetGroup has already registered the toggle.
  if (ToggleGroup* g = group_.Get(); g && !registered_) {
    g->Register(this);
    registered_ = true;
  }
}

// The group reference and isOn_ are kept, so enabling again rejoins. If A is disabled while on and
// B is then turned on, enabling A again switches B off.
void Toggle::OnDisable() {
  if (ToggleGroup* g = group_.Get(); g && registered_) g->Unregister(this);
  registered_ = false;
  Selectable::OnDisable();
}

void Toggle::RemapReferences(const CloneMap& map) {
  Selectable::RemapReferences(map);
  group_ = map.Map(group_);
  graphic_ = map.Map(graphic_);
  // The copy constructor also copies this flag, but the group's list holds the original and not
  // the copy. Left true, it would make OnEnable skip the join.
  registered_ = false;
}

void Toggle::ReadSettings(const json::Json& settings) {
  SettingsReader r(settings, *this, TypeName());
  ReadSelectableSettings(r, settings);
  // Written straight to the field: no listener runs and no group is asked. Awake then shows the
  // state on the graphic, and OnEnable settles it with the group.
  r.Bool("isOn", isOn_);
  r.String("group", groupPath_);
  r.String("graphic", graphicPath_);
}

void Toggle::WriteSettings(json::Json& settings) const {
  WriteSelectableSettings(settings);
  settings["isOn"] = isOn_;
  // A path that came from settings is written back unchanged; only when there is none is it worked
  // out from the live reference.
  std::string g = groupPath_;
  if (g.empty() && group_) g = RelativePathBetween(Owner(), group_->Owner());
  if (!g.empty()) settings["group"] = g;
  std::string c = graphicPath_;
  if (c.empty() && graphic_) c = RelativePathBetween(Owner(), graphic_->Owner());
  if (!c.empty()) settings["graphic"] = c;
}

// ---------------------------------------------------------------- group

std::vector<Toggle*> ToggleGroup::Toggles() const {
  // A new vector each time, so callers can loop over it while listeners make toggles join or leave
  // toggles_.
  std::vector<Toggle*> out;
  for (const auto& t : toggles_) {
    if (Toggle* p = t.Get(); p && !p->IsDestroyed()) out.push_back(p);
  }
  return out;
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> out;
  for (Toggle* t : Toggles()) {
    if (t->IsOn()) out.push_back(t);
  }
  return out;
}

bool ToggleGroup::AnyTogglesOn() const { return !ActiveToggles().empty(); }

void ToggleGroup::SetAllTogglesOff() {
  // Without lifting the rule for the loop, Set would refuse to turn off the last toggle that is
  // on.
  bool keep = allowSwitchOff_;
  allowSwitchOff_ = true;
  for (Toggle* t : Toggles()) t->SetIsOn(false);
  allowSwitchOff_ = keep;
}

void ToggleGroup::Register(Toggle* toggle) {
  for (const auto& t : toggles_) {
    if (t.Get() == toggle) return;
  }
  toggles_.push_back(toggle);
  // A toggle that joins while on wins over the one that was on.
  if (toggle->IsOn()) NotifyToggleOn(toggle);
}

void ToggleGroup::Unregister(Toggle* toggle) {
  for (auto it = toggles_.begin(); it != toggles_.end();) {
    // Expired entries are swept out in the same pass, so the list does not keep growing with
    // toggles that are gone.
    if (it->Expired() || it->Address() == toggle) {
      it = toggles_.erase(it);
    } else {
      ++it;
    }
  }
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle) {
  for (Toggle* t : Toggles()) {
    if (t == toggle || !t->IsOn()) continue;
    // Switching the others off is always allowed: one is on now.
    t->isOn_ = false;
    t->UpdateGraphic();
    t->onValueChanged.SetWhere("onValueChanged of toggle '" + t->Owner().Path() + "'");
    t->onValueChanged.Invoke(false);
  }
}

void ToggleGroup::ReadSettings(const json::Json& settings) {
  SettingsReader r(settings, *this, TypeName());
  r.Bool("allowSwitchOff", allowSwitchOff_);
}

void ToggleGroup::WriteSettings(json::Json& settings) const { settings["allowSwitchOff"] = allowSwitchOff_; }

}  // namespace sl
