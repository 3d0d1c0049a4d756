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
  if (!sl::ComponentTypeRegistry::Has("GuideTarget")) sl::ComponentTypeRegistry::Register<GuideTarget>("GuideTarget");
  if (!sl::ComponentTypeRegistry::Has("RedDotItem")) sl::ComponentTypeRegistry::Register<RedDotItem>("RedDotItem");
  if (!sl::ComponentTypeRegistry::Has("GuideUI")) sl::ComponentTypeRegistry::Register<GuideUI>("GuideUI");
  if (!sl::ComponentTypeRegistry::Has("GuideMaskImage")) sl::ComponentTypeRegistry::Register<GuideMaskImage>("GuideMaskImage");
  if (!sl::ComponentTypeRegistry::Has("GuideUIMaskRect")) sl::ComponentTypeRegistry::Register<GuideUIMaskRect>("GuideUIMaskRect");
  if (!sl::ComponentTypeRegistry::Has("GuideUIMaskCircle")) {
    sl::ComponentTypeRegistry::Register<GuideUIMaskCircle>("GuideUIMaskCircle");
  }
  RegisterMainScreenTypes();
  RegisterPopularityTypes();
  if (!sl::ComponentTypeRegistry::Has("TaskPanelUI")) sl::ComponentTypeRegistry::Register<TaskPanelUI>("TaskPanelUI");
  if (!sl::ComponentTypeRegistry::Has("AddStaminaUI")) sl::ComponentTypeRegistry::Register<AddStaminaUI>("AddStaminaUI");
  if (!sl::ComponentTypeRegistry::Has("ADUI")) sl::ComponentTypeRegistry::Register<ADUI>("ADUI");
  if (!sl::ComponentTypeRegistry::Has("OptionsUI")) sl::ComponentTypeRegistry::Register<OptionsUI>("OptionsUI");
  if (!sl::ComponentTypeRegistry::Has("ShareUI")) sl::ComponentTypeRegistry::Register<ShareUI>("ShareUI");
  RegisterMessageBoardTypes();
  RegisterEconomyTypes();
  RegisterProfileUITypes();
  RegisterStoryTypes();
  RegisterScheduleTypes();
  RegisterLiveRoomTypes();
  RegisterWardrobeTypes();
  RegisterSocialTypes();
}

void RegisterFormLogics(sl::SceneUIFormHelper& helper) {
  RegisterFormTypes();
  if (!helper.HasFormLogic("DialogForm")) helper.RegisterFormLogic<TipUI>("DialogForm");
  if (!helper.HasFormLogic("TipsUI")) helper.RegisterFormLogic<TipsUI>("TipsUI");
  if (!helper.HasFormLogic("UserTipsUI")) helper.RegisterFormLogic<UserTipsUI>("UserTipsUI");
  if (!helper.HasFormLogic("LoginUI")) helper.RegisterFormLogic<LoginUI>("LoginUI");
  if (!helper.HasFormLogic("LoginUITemp")) helper.RegisterFormLogic<LoginUITemp>("LoginUITemp");
  if (!helper.HasFormLogic("GuideUI")) helper.RegisterFormLogic<GuideUI>("GuideUI");
  if (!helper.HasFormLogic("TaskPanel")) helper.RegisterFormLogic<TaskPanelUI>("TaskPanel");
  if (!helper.HasFormLogic("AddStaminaUI")) helper.RegisterFormLogic<AddStaminaUI>("AddStaminaUI");
  if (!helper.HasFormLogic("ADUI")) helper.RegisterFormLogic<ADUI>("ADUI");
  if (!helper.HasFormLogic("OptionsUI")) helper.RegisterFormLogic<OptionsUI>("OptionsUI");
  if (!helper.HasFormLogic("ShareUI")) helper.RegisterFormLogic<ShareUI>("ShareUI");
  RegisterPopularityFormLogics(helper);
  RegisterEconomyFormLogics(helper);
  RegisterProfileUIFormLogics(helper);
  RegisterScheduleFormLogics(helper);
  RegisterLiveRoomFormLogics(helper);
}

}  // namespace game
