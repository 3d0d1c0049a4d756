#include "game/data/UserDataType.h"

#include "game/data/BaseUserData.h"
#include "game/data/PlayerProfile.h"
#include "game/liveroom/MQHProfile.h"
#include "game/schedule/NPCFavorProfile.h"
#include "game/schedule/ScheduleProfile.h"
#include "game/social/FriendCircleProfile.h"
#include "game/social/FriendListProfile.h"
#include "game/story/AVGProfile.h"
#include "game/story/PlotPropsBPProfile.h"
#include "game/uikit/TaskProfile.h"
#include "game/wardrobe/SuitProfile.h"

namespace game {

namespace {

template <class T>
std::unique_ptr<BaseUserData> Make() {
  return std::make_unique<T>();
}

struct Member {
  UserDataType type;
  const char* name;
  DataDefineAttribute define;
};

const std::array<Member, 10>& Members() {
  static const std::array<Member, 10> members = {{
      {UserDataType::PlayerProfile, "PlayerProfile", {"PlayerProfile", &Make<PlayerProfile>}},
      {UserDataType::AVGProfile, "AVGProfile", {"AVGProfile", &Make<AVGProfile>}},
      {UserDataType::MQHProfile, "MQHProfile", {"MQHProfile", &Make<MQHProfile>}},
      {UserDataType::ScheduleProfile, "ScheduleProfile", {"ScheduleProfile", &Make<ScheduleProfile>}},
      {UserDataType::NPCFavorProfile, "NPCFavorProfile", {"NPCFavorProfile", &Make<NPCFavorProfile>}},
      {UserDataType::PlotPropsBPProfile, "PlotPropsBPProfile", {"PlotPropsBPProfile", &Make<PlotPropsBPProfile>}},
      {UserDataType::TaskProfile, "TaskProfile", {"TaskProfile", &Make<TaskProfile>}},
      {UserDataType::SuitProfile, "SuitProfile", {"SuitProfile", &Make<SuitProfile>}},
      {UserDataType::FriendCircleProfile, "FriendCircleProfile",
       {"FriendCircleProfile", &Make<FriendCircleProfile>}},
      {UserDataType::FriendListProfile, "FriendListProfile", {"FriendListProfile", &Make<FriendListProfile>}},
  }};
  return members;
}

const Member* Find(UserDataType type) {
  for (const auto& m : Members()) {
    if (m.type == type) return &m;
  }
  return nullptr;
}

}  // namespace

const std::array<UserDataType, 10>& AllUserDataTypes() {
  static const std::array<UserDataType, 10> all = [] {
    std::array<UserDataType, 10> a{};
    for (size_t i = 0; i < a.size(); ++i) a[i] = Members()[i].type;
    return a;
  }();
  return all;
}

std::string UserDataTypeName(UserDataType type) {
  if (type == UserDataType::None) return "None";
  if (const Member* m = Find(type)) return m->name;
  return std::to_string(static_cast<int>(type));
}

std::optional<UserDataType> UserDataTypeFromName(std::string_view name) {
  for (const auto& m : Members()) {
    if (name == m.name) return m.type;
  }
  return std::nullopt;
}

const DataDefineAttribute* GetDataDefine(UserDataType type) {
  const Member* m = Find(type);
  return m ? &m->define : nullptr;
}

std::unique_ptr<BaseUserData> CreateUserData(UserDataType type) {
  const DataDefineAttribute* define = GetDataDefine(type);
  return define && define->ClassType ? define->ClassType() : nullptr;
}

}  // namespace game
