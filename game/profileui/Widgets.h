#pragma once
// Registers the small widget components (CircleImage, UIDrageScrollView,
// GButton, CameraShanks, SetImageAlpha, RawImage) for layouts.
namespace game {

void RegisterWidgetComponents();

}  // namespace game
