/*
 * Maps each listed UserDataType to a factory function, so that a record object can be made from
 * its type value alone. The factories are instances of one template, and each returns a new record
 * through a BaseUserData pointer.
 */
#include "game/boot/GameRecords.h"

#include <memory>

#include "game/data/BaseUserData.h"
#include "game/data/PlayerProfile.h"
#include "game/data/UserDataType.h"
#include "game/liveroom/MQHProfile.h"
#include "game/schedule/NPCFavorProfile.h"
#include "game/schedule/ScheduleProfile.h"
#include "game/social/FriendCircleProfile.h"
#include "game/social/FriendListProfile.h"
#include "game/story/AVGProfile.h"
#include "game/story/PlotPropsBPProfile.h"
#include "game/tasks/TaskProfile.h"
#include "game/wardrobe/SuitProfile.h"

namespace game {

namespace {

// Gives every record class a plain function of the same signature, whose address SetDataDefine can
// take. T must convert to BaseUserData and be constructible without arguments, or its line in
// RegisterAll does not compile.
template <class T>
std::unique_ptr<BaseUserData> Make() {
  return std::make_unique<T>();
}

}  // namespace

void GameRecords::RegisterAll() {
  SetDataDefine(UserDataType::PlayerProfile, &Make<PlayerProfile>);
  SetDataDefine(UserDataType::AVGProfile, &Make<AVGProfile>);
  SetDataDefine(UserDataType::MQHProfile, &Make<MQHProfile>);
  SetDataDefine(UserDataType::ScheduleProfile, &Make<ScheduleProfile>);
  SetDataDefine(UserDataType::NPCFavorProfile, &Make<NPCFavorProfile>);
  SetDataDefine(UserDataType::PlotPropsBPProfile, &Make<PlotPropsBPProfile>);
  SetDataDefine(UserDataType::TaskProfile, &Make<TaskProfile>);
  SetDataDefine(UserDataType::SuitProfile, &Make<SuitProfile>);
  SetDataDefine(UserDataType::FriendCircleProfile, &Make<FriendCircleProfile>);
  SetDataDefine(UserDataType::FriendListProfile, &Make<FriendListProfile>);
}

}  // namespace game
