#pragma once
// Makes the game's form classes known by type name, so a layout that names
// one ({"type": "TipUI"}) gets it attached, and a form asset whose layout
// names none gets the class registered under its asset name.
namespace sl {
class SceneUIFormHelper;
}

namespace game {

void RegisterFormTypes();
void RegisterFormLogics(sl::SceneUIFormHelper& helper);

}  // namespace game
