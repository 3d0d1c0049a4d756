/*
 * Ties the live room's classes to the names under which layouts and the form helper look them up.
 * Component registration covers forms, cells and the video image; form registration runs it first
 * and then adds the forms to the given helper. A new form therefore needs an entry in both
 * functions, a new cell only in the first.
 */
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

// Can run more than once, directly and through RegisterLiveRoomFormLogics, hence the Once variant
// for each type.
void RegisterLiveRoomTypes() {
  sl::ComponentTypeRegistry::RegisterOnce<MQHMainUI>("MQHMainUI");
  sl::ComponentTypeRegistry::RegisterOnce<MQHGiftUI>("MQHGiftUI");
  sl::ComponentTypeRegistry::RegisterOnce<MQHAnaUI>("MQHAnaUI");
  sl::ComponentTypeRegistry::RegisterOnce<MQHAnaCell>("MQHAnaCell");
  sl::ComponentTypeRegistry::RegisterOnce<MQHMessage>("MQHMessage");
  sl::ComponentTypeRegistry::RegisterOnce<MQHMessageCell>("MQHMessageCell");
  sl::ComponentTypeRegistry::RegisterOnce<MQHVoiceUI>("MQHVoiceUI");
  sl::ComponentTypeRegistry::RegisterOnce<MQHHighlightsUI>("MQHHighlightsUI");
  sl::ComponentTypeRegistry::RegisterOnce<MQHHighlightsCell>("MQHHighlightsCell");
  sl::ComponentTypeRegistry::RegisterOnce<VideoUI>("VideoUI");
  sl::ComponentTypeRegistry::RegisterOnce<sl::VideoImage>("VideoImage");
}

void RegisterLiveRoomFormLogics(sl::SceneUIFormHelper& helper) {
  // Comes first so that the component types are known before any form logic is registered.
  RegisterLiveRoomTypes();
  helper.RegisterFormLogicOnce<MQHMainUI>("MQHMainUI");
  helper.RegisterFormLogicOnce<MQHGiftUI>("MQHGiftUI");
  helper.RegisterFormLogicOnce<MQHAnaUI>("MQHAnaUI");
  helper.RegisterFormLogicOnce<MQHVoiceUI>("MQHVoiceUI");
  helper.RegisterFormLogicOnce<MQHHighlightsUI>("MQHHighlightsUI");
  helper.RegisterFormLogicOnce<VideoUI>("VideoUI");
}

}  // namespace game
