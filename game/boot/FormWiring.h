#pragma once
// Connects the start-up's form hooks (loading screen, opening forms by type)
// to the form layer, when the runtime has a UI layer.
namespace sl {
class Runtime;
class UIManager;
}

namespace game {

struct BootServices;

void ConnectFormHooks(BootServices& boot);

// Adds the six groups, bottom to top at depths 0 to 5, and stretches the
// form root and every group over the whole screen.
void AddUIGroups(sl::UIManager& ui);

// Puts the form layer into a runtime that has a scene and no UI layer yet:
// the UI manager with the scene-based form helper, the widget and form types
// known by name, layouts decoded once by the resources, and the six groups.
void InstallFormLayer(sl::Runtime& runtime);

}  // namespace game
