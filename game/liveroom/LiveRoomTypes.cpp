#include "game/liveroom/LiveRoomTypes.h"

#include "game/liveroom/MQHAnaCell.h"
#include "game/liveroom/MQHAnaUI.h"
#include "game/liveroom/MQHGiftUI.h"
#include "game/liveroom/MQHMainUI.h"
#include "game/liveroom/MQHMessage.h"
#include "game/liveroom/MQHMessageCell.h"
#include "game/liveroom/MQHVoiceUI.h"
#include "platform/scene/ComponentTypeRegistry.h"
#include "platform/uimanager/SceneUIFormHelper.h"

namespace game {

namespace {

template <class T>
void Type(const char* name) {
  if (!sl::ComponentTypeRegistry::Has(name)) sl::ComponentTypeRegistry::Register<T>(name);
}

template <class T>
void Form(sl::SceneUIFormHelper& helper, const char* name) {
  if (!helper.HasFormLogic(name)) helper.RegisterFormLogic<T>(name);
}

}  // namespace

void RegisterLiveRoomTypes() {
  Type<MQHMainUI>("MQHMainUI");
  Type<MQHGiftUI>("MQHGiftUI");
  Type<MQHAnaUI>("MQHAnaUI");
  Type<MQHAnaCell>("MQHAnaCell");
  Type<MQHMessage>("MQHMessage");
  Type<MQHMessageCell>("MQHMessageCell");
  Type<MQHVoiceUI>("MQHVoiceUI");
}

void RegisterLiveRoomFormLogics(sl::SceneUIFormHelper& helper) {
  RegisterLiveRoomTypes();
  Form<MQHMainUI>(helper, "MQHMainUI");
  Form<MQHGiftUI>(helper, "MQHGiftUI");
  Form<MQHAnaUI>(helper, "MQHAnaUI");
  Form<MQHVoiceUI>(helper, "MQHVoiceUI");
}

}  // namespace game
