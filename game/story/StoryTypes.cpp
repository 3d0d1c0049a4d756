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

namespace {

template <class T>
void Add(const char* name) {
  if (!sl::ComponentTypeRegistry::Has(name)) sl::ComponentTypeRegistry::Register<T>(name);
}

}  // namespace

void RegisterStoryTypes() {
  Add<AVGUI>("AVGUI");
  Add<BullChat>("BullChat");
  Add<AVGMessageCell>("AVGMessageCell");
  Add<AVGEndUI>("AVGEndUI");
  Add<AVGReviewUI>("AVGReviewUI");
  Add<AvgTalkCell>("AvgTalkCell");
  Add<StoryInterface>("StoryInterface");
  Add<BaseSecCell>("BaseSecCell");
  Add<BaseBodyCell>("BaseBodyCell");
  Add<SecCell>("SecCell");
}

}  // namespace game
