/*
 * Registers the small reusable widgets under the names that layouts use for them;
 * RegisterProfileUITypes calls it together with the form types.
 */
#include "game/profileui/Widgets.h"

#include "game/profileui/CameraShanks.h"
#include "game/profileui/CircleImage.h"
#include "game/profileui/GButton.h"
#include "game/profileui/ImageEffects.h"
#include "game/profileui/SetImageAlpha.h"
#include "game/profileui/UIDrageScrollView.h"
#include "platform/scene/ComponentTypeRegistry.h"

namespace game {

void RegisterWidgetComponents() {
  sl::ComponentTypeRegistry::RegisterOnce<CircleImage>("CircleImage");
  sl::ComponentTypeRegistry::RegisterOnce<UIDrageScrollView>("UIDrageScrollView");
  sl::ComponentTypeRegistry::RegisterOnce<GButton>("GButton");
  // For the types whose TypeName() returns a fixed string, such as SetImageAlpha and RawImage, the
  // name given here is the same string, and the two should change together.
  sl::ComponentTypeRegistry::RegisterOnce<CameraShanks>("CameraShanks");
  sl::ComponentTypeRegistry::RegisterOnce<SetImageAlpha>("SetImageAlpha");
  sl::ComponentTypeRegistry::RegisterOnce<RawImage>("RawImage");
}

}  // namespace game
