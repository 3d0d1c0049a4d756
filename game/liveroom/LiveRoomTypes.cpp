#include "game/liveroom/LiveRoomTypes.h"

#include "game/liveroom/MQHAnaCell.h"
#include "game/liveroom/MQHAnaUI.h"
#include "game/liveroom/MQHGiftUI.h"
#include "game/liveroom/MQHHighlightsCell.h"
#include "game/liveroom/MQHHighlightsUI.h"
#include "game/liveroom/MQHMainUI.h"
#include "game/liveroom/MQHMessage.h"
#include "game/liveroom/MQHMessageCell.h"
#include "game/liveroom/MQHVoiceUI.h"
#include "game/liveroom/VideoUI.h"
#include "platform/media/VideoImage.h"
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
  Type<MQHHighlightsUI>("MQHHighlightsUI");
  Type<MQHHighlightsCell>("MQHHighlightsCell");
  Type<VideoUI>("VideoUI");
  Type<sl::VideoImage>("VideoImage");
}

void RegisterLiveRoomFormLogics(sl::SceneUIFormHelper& helper) {
  RegisterLiveRoomTypes();
  Form<MQHMainUI>(helper, "MQHMainUI");
  Form<MQHGiftUI>(helper, "MQHGiftUI");
  Form<MQHAnaUI>(helper, "MQHAnaUI");
  Form<MQHVoiceUI>(helper, "MQHVoiceUI");
  Form<MQHHighlightsUI>(helper, "MQHHighlightsUI");
  Form<VideoUI>(helper, "VideoUI");
}

}  // namespace game
