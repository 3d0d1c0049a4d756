#pragma once
// Sizes an object asks of whoever lays it out (a scroll list, say); -1 means
// "not set": the object's own rectangle counts then.
#include <string>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Component.h"
#include "platform/ui/WidgetTypes.h"

namespace sl {

class LayoutElement : public Cloneable<LayoutElement, Behaviour> {
 public:
  LayoutElement() = default;

  float MinWidth() const { return minWidth_; }
  float MinHeight() const { return minHeight_; }
  float PreferredWidth() const { return preferredWidth_; }
  float PreferredHeight() const { return preferredHeight_; }
  void SetMinWidth(float v) { minWidth_ = v; }
  void SetMinHeight(float v) { minHeight_ = v; }
  void SetPreferredWidth(float v) { preferredWidth_ = v; }
  void SetPreferredHeight(float v) { preferredHeight_ = v; }
  bool IgnoreLayout() const { return ignoreLayout_; }
  void SetIgnoreLayout(bool v) { ignoreLayout_ = v; }

  std::string TypeName() const override { return RegisteredTypeName(*this, "LayoutElement"); }
  // Settings: "minWidth", "minHeight", "preferredWidth", "preferredHeight",
  // "ignoreLayout".
  void ReadSettings(const json::Json& settings) override;
  void WriteSettings(json::Json& settings) const override;

 private:
  float minWidth_ = -1.0f;
  float minHeight_ = -1.0f;
  float preferredWidth_ = -1.0f;
  float preferredHeight_ = -1.0f;
  bool ignoreLayout_ = false;
};

}  // namespace sl
