#pragma once
// Registers the player-card area's component types (for layouts) and its
// form logics (by asset name).
namespace sl {
class SceneUIFormHelper;
}

namespace game {

void RegisterProfileUITypes();
void RegisterProfileUIFormLogics(sl::SceneUIFormHelper& helper);

}  // namespace game
