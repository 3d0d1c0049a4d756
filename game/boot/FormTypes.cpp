/*
 * Ties the type names used in layouts and the asset names of forms to C++ classes.
 * RegisterFormTypes feeds the component type registry; RegisterFormLogics calls it first and then
 * tells one form helper which class runs which form asset. Both mix direct entries for single
 * classes with calls into feature areas that register their own. Names have to be registered
 * before a layout or form that needs them is loaded.
 */
#include "game/boot/FormTypes.h"

#include "game/boot/LoadingUI.h"
#include "game/boot/LoginUI.h"
#include "game/boot/LoginUITemp.h"
#include "game/economy/EconomyTypes.h"
#include "game/guide/GuideMaskImage.h"
#include "game/guide/GuideUI.h"
#include "game/guide/GuideUIMask.h"
#include "game/reddot/RedDotItem.h"
#include "game/schedule/ScheduleTypes.h"
#include "game/liveroom/LiveRoomTypes.h"
#include "game/mainscreen/MainUI.h"
#include "game/messageboard/MessageBoardTypes.h"
#include "game/popularity/PopularityTypes.h"
#include "game/profileui/ProfileUITypes.h"
#include "game/services/ADUI.h"
#include "game/settings/OptionsUI.h"
#include "game/share/ShareUI.h"
#include "game/social/SocialTypes.h"
#include "game/stamina/AddStaminaUI.h"
#include "game/story/StoryTypes.h"
#include "game/tasks/TaskPanelUI.h"
#include "game/uikit/GuideTarget.h"
#include "game/uikit/TipUI.h"
#include "game/uikit/TipsUI.h"
#include "game/uikit/UserTipsUI.h"
#include "game/wardrobe/WardrobeTypes.h"
#include "game/review/ReviewTypes.h"
#include "platform/scene/ComponentTypeRegistry.h"
#include "platform/uimanager/SceneUIFormHelper.h"

namespace game {

void RegisterFormTypes() {
  // Registering twice is refused by the registry and harmless.
  sl::ComponentTypeRegistry::RegisterOnce<LoadingUI>("LoadingUI");
  sl::ComponentTypeRegistry::RegisterOnce<TipUI>("TipUI");
  sl::ComponentTypeRegistry::RegisterOnce<TipsUI>("TipsUI");
  sl::ComponentTypeRegistry::RegisterOnce<UserTipsUI>("UserTipsUI");
  sl::ComponentTypeRegistry::RegisterOnce<LoginUI>("LoginUI");
  sl::ComponentTypeRegistry::RegisterOnce<LoginUITemp>("LoginUITemp");
  // GuideTarget, RedDotItem and the mask classes get a type name here but no direct form-logic
  // entry below, so a layout has to name them.
  sl::ComponentTypeRegistry::RegisterOnce<GuideTarget>("GuideTarget");
  sl::ComponentTypeRegistry::RegisterOnce<RedDotItem>("RedDotItem");
  sl::ComponentTypeRegistry::RegisterOnce<GuideUI>("GuideUI");
  sl::ComponentTypeRegistry::RegisterOnce<GuideMaskImage>("GuideMaskImage");
  sl::ComponentTypeRegistry::RegisterOnce<GuideUIMaskRect>("GuideUIMaskRect");
  sl::ComponentTypeRegistry::RegisterOnce<GuideUIMaskCircle>("GuideUIMaskCircle");
  // A new class of such an area is added in the area's own function, not in this list.
  RegisterMainScreenTypes();
  RegisterPopularityTypes();
  sl::ComponentTypeRegistry::RegisterOnce<TaskPanelUI>("TaskPanelUI");
  sl::ComponentTypeRegistry::RegisterOnce<AddStaminaUI>("AddStaminaUI");
  sl::ComponentTypeRegistry::RegisterOnce<ADUI>("ADUI");
  sl::ComponentTypeRegistry::RegisterOnce<OptionsUI>("OptionsUI");
  sl::ComponentTypeRegistry::RegisterOnce<ShareUI>("ShareUI");
  RegisterMessageBoardTypes();
  RegisterEconomyTypes();
  RegisterProfileUITypes();
  RegisterStoryTypes();
  RegisterScheduleTypes();
  RegisterLiveRoomTypes();
  RegisterWardrobeTypes();
  RegisterSocialTypes();
  RegisterReviewTypes();
}

void RegisterFormLogics(sl::SceneUIFormHelper& helper) {
  // Lets a helper be set up without a separate call. InstallFormLayer has already registered the
  // types by then, and the repeat changes nothing.
  RegisterFormTypes();
  // The key is the asset name, which differs from the type name here: the layout type is TipUI,
  // the asset DialogForm. With the type name as key, a DialogForm layout that names no type would
  // get no logic.
  helper.RegisterFormLogicOnce<TipUI>("DialogForm");
  helper.RegisterFormLogicOnce<TipsUI>("TipsUI");
  helper.RegisterFormLogicOnce<UserTipsUI>("UserTipsUI");
  helper.RegisterFormLogicOnce<LoginUI>("LoginUI");
  helper.RegisterFormLogicOnce<LoginUITemp>("LoginUITemp");
  helper.RegisterFormLogicOnce<GuideUI>("GuideUI");
  // The other pair that differs: asset TaskPanel, type TaskPanelUI. The remaining direct entries
  // use the same string in both functions.
  helper.RegisterFormLogicOnce<TaskPanelUI>("TaskPanel");
  helper.RegisterFormLogicOnce<AddStaminaUI>("AddStaminaUI");
  helper.RegisterFormLogicOnce<ADUI>("ADUI");
  helper.RegisterFormLogicOnce<OptionsUI>("OptionsUI");
  helper.RegisterFormLogicOnce<ShareUI>("ShareUI");
  // Five areas add form logics. The main-screen, message-board, story, wardrobe, social and review
  // areas are called for types alone.
  RegisterPopularityFormLogics(helper);
  RegisterEconomyFormLogics(helper);
  RegisterProfileUIFormLogics(helper);
  RegisterScheduleFormLogics(helper);
  RegisterLiveRoomFormLogics(helper);
}

}  // namespace game
