#pragma once
// The live room's component and form types, known by name to the layouts
// and the form layer.
namespace sl {
class SceneUIFormHelper;
}

namespace game {

void RegisterLiveRoomTypes();
void RegisterLiveRoomFormLogics(sl::SceneUIFormHelper& helper);

}  // namespace game
