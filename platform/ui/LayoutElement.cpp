/*
 * Carries an element's four sizes and its ignore flag to and from JSON under the same keys, so
 * what is written can be read back; a size that is not set is written as its stored -1, not left
 * out.
 */
#include "platform/ui/LayoutElement.h"

#include "platform/ui/WidgetSettings.h"

namespace sl {

void LayoutElement::ReadSettings(const json::Json& settings) {
  SettingsReader r(settings, *this, TypeName());
  r.Float("minWidth", minWidth_);
  r.Float("minHeight", minHeight_);
  r.Float("preferredWidth", preferredWidth_);
  r.Float("preferredHeight", preferredHeight_);
  r.Bool("ignoreLayout", ignoreLayout_);
}

void LayoutElement::WriteSettings(json::Json& settings) const {
  settings["minWidth"] = FloatToJson(minWidth_);
  settings["minHeight"] = FloatToJson(minHeight_);
  settings["preferredWidth"] = FloatToJson(preferredWidth_);
  settings["preferredHeight"] = FloatToJson(preferredHeight_);
  settings["ignoreLayout"] = ignoreLayout_;
}

}  // namespace sl
