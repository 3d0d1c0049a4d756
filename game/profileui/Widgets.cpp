#include "game/profileui/Widgets.h"

#include "game/profileui/CameraShanks.h"
#include "game/profileui/CircleImage.h"
#include "game/profileui/GButton.h"
#include "game/profileui/ImageEffects.h"
#include "game/profileui/SetImageAlpha.h"
#include "game/profileui/UIDrageScrollView.h"
#include "platform/scene/ComponentTypeRegistry.h"

namespace game {

namespace {

template <class T>
void Register(const char* name) {
  if (!sl::ComponentTypeRegistry::Has(name)) sl::ComponentTypeRegistry::Register<T>(name);
}

}  // namespace

void RegisterWidgetComponents() {
  Register<CircleImage>("CircleImage");
  Register<UIDrageScrollView>("UIDrageScrollView");
  Register<GButton>("GButton");
  Register<CameraShanks>("CameraShanks");
  Register<SetImageAlpha>("SetImageAlpha");
  Register<RawImage>("RawImage");
}

}  // namespace game
