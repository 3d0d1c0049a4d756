#pragma once
// Makes the wardrobe's components and forms known by type name, so the main
// scene's layout and the wardrobe's form and cell layouts get them attached.
namespace game {

void RegisterWardrobeTypes();

}  // namespace game
