#pragma once
// Registers the popularity area's component types (for layouts) and its
// form logics (by asset name).
namespace sl {
class SceneUIFormHelper;
}

namespace game {

void RegisterPopularityTypes();
void RegisterPopularityFormLogics(sl::SceneUIFormHelper& helper);

}  // namespace game
