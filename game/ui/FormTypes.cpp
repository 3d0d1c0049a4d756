/*
 * Binds string names to the classes behind forms in two places: the component registry and the
 * form helper's logic table. RegisterFormLogics fills the registry first and then the helper, so
 * one call prepares both. Every entry is added only while its name is free, so a repeated call
 * changes nothing and an earlier binding of the same name wins.
 */
#include "game/ui/FormTypes.h"

#include "game/boot/LoadingUI.h"
#include "game/boot/LoginUI.h"
#include "game/boot/LoginUITemp.h"
#include "game/uikit/GuideTarget.h"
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
  if (!sl::ComponentTypeRegistry::Has("LoginUI")) sl::ComponentTypeRegistry::Register<LoginUI>("LoginUI");
  if (!sl::ComponentTypeRegistry::Has("LoginUITemp")) sl::ComponentTypeRegistry::Register<LoginUITemp>("LoginUITemp");
  // GuideTarget, like LoadingUI above, is entered as a component only; RegisterFormLogics gives
  // neither a form logic.
  if (!sl::ComponentTypeRegistry::Has("GuideTarget")) sl::ComponentTypeRegistry::Register<GuideTarget>("GuideTarget");
}

void RegisterFormLogics(sl::SceneUIFormHelper& helper) {
  RegisterFormTypes();
  // The two names differ for this class: the component registry knows it as TipUI, the form helper
  // as DialogForm.
  if (!helper.HasFormLogic("DialogForm")) helper.RegisterFormLogic<TipUI>("DialogForm");
  if (!helper.HasFormLogic("TipsUI")) helper.RegisterFormLogic<TipsUI>("TipsUI");
  if (!helper.HasFormLogic("UserTipsUI")) helper.RegisterFormLogic<UserTipsUI>("UserTipsUI");
  if (!helper.HasFormLogic("LoginUI")) helper.RegisterFormLogic<LoginUI>("LoginUI");
  if (!helper.HasFormLogic("LoginUITemp")) helper.RegisterFormLogic<LoginUITemp>("LoginUITemp");
}

}  // namespace game
