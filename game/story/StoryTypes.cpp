/*
 * Registers the story's components under the names that layouts use for them. The call has to come
 * before a layout that names one of these types is loaded.
 */
#include "game/story/StoryTypes.h"

#include "game/story/AVGEndUI.h"
#include "game/story/AVGMessageCell.h"
#include "game/story/AVGReviewUI.h"
#include "game/story/AvgTalkCell.h"
#include "game/story/BaseBodyCell.h"
#include "game/story/BaseSecCell.h"
#include "game/story/SecCell.h"
#include "game/story/StoryInterface.h"
#include "game/story/AVGUI.h"
#include "game/story/BullChat.h"
#include "platform/scene/ComponentTypeRegistry.h"

namespace game {

void RegisterStoryTypes() {
  // Each string is a key that layouts refer to, so it must stay the same even if the class is
  // renamed. A new story component that layouts place needs its own entry here.
  sl::ComponentTypeRegistry::RegisterOnce<AVGUI>("AVGUI");
  sl::ComponentTypeRegistry::RegisterOnce<BullChat>("BullChat");
  sl::ComponentTypeRegistry::RegisterOnce<AVGMessageCell>("AVGMessageCell");
  sl::ComponentTypeRegistry::RegisterOnce<AVGEndUI>("AVGEndUI");
  sl::ComponentTypeRegistry::RegisterOnce<AVGReviewUI>("AVGReviewUI");
  sl::ComponentTypeRegistry::RegisterOnce<AvgTalkCell>("AvgTalkCell");
  sl::ComponentTypeRegistry::RegisterOnce<StoryInterface>("StoryInterface");
  sl::ComponentTypeRegistry::RegisterOnce<BaseSecCell>("BaseSecCell");
  sl::ComponentTypeRegistry::RegisterOnce<BaseBodyCell>("BaseBodyCell");
  sl::ComponentTypeRegistry::RegisterOnce<SecCell>("SecCell");
}

}  // namespace game
