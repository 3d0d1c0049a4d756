#include "game/ui/FormTypes.h"

#include "game/boot/LoadingUI.h"
#include "game/uikit/TipUI.h"
#include "game/uikit/TipsUI.h"
#include "game/uikit/UserTipsUI.h"
#include "platform/scene/ComponentTypeRegistry.h"
#include "platform/uimanager/SceneUIFormHelper.h"

namespace game {

void RegisterFormTypes() {
  // Registering twice is refused by the registry and harmless.
  if (!sl::ComponentTypeRegistry::Has("LoadingUI")) sl::ComponentTypeRegistry::Register<LoadingUI>("LoadingUI");
  if (!sl::ComponentTypeRegistry::Has("TipUI")) sl::ComponentTypeRegistry::Register<TipUI>("TipUI");
  if (!sl::ComponentTypeRegistry::Has("TipsUI")) sl::ComponentTypeRegistry::Register<TipsUI>("TipsUI");
  if (!sl::ComponentTypeRegistry::Has("UserTipsUI")) sl::ComponentTypeRegistry::Register<UserTipsUI>("UserTipsUI");
}

void RegisterFormLogics(sl::SceneUIFormHelper& helper) {
  RegisterFormTypes();
  if (!helper.HasFormLogic("DialogForm")) helper.RegisterFormLogic<TipUI>("DialogForm");
  if (!helper.HasFormLogic("TipsUI")) helper.RegisterFormLogic<TipsUI>("TipsUI");
  if (!helper.HasFormLogic("UserTipsUI")) helper.RegisterFormLogic<UserTipsUI>("UserTipsUI");
}

}  // namespace game
