#pragma once
// Marks a form element that a tutorial step points at. Forms offer the
// active targets inside them to the tutorial module when they open.
#include "platform/scene/Component.h"
#include "platform/ui/WidgetSettings.h"

namespace game {

class GuideTarget : public sl::Cloneable<GuideTarget> {
 public:
  int TargetId = 0;

  void ReadSettings(const sl::json::Json& settings) override {
    sl::SettingsReader r(settings, *this, "GuideTarget");
    r.Int("TargetId", TargetId);
  }
  void WriteSettings(sl::json::Json& settings) const override { settings["TargetId"] = TargetId; }
};

}  // namespace game
