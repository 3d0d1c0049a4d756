/*
 * Keeps one table that ties each user data type to its name and to the factory that creates its
 * object. Names and the list of types work from the start, but GetDataDefine and CreateUserData
 * return null for a type until SetDataDefine has given it a factory. All lookups go through the
 * same static array.
 */
#include "game/data/UserDataType.h"

#include "game/data/BaseUserData.h"

namespace game {

namespace {

struct Member {
  UserDataType type;
  const char* name;
  DataDefineAttribute define;
};

// The classes start untied; GameRecords::RegisterAll ties them.
std::array<Member, 10>& Members() {
  // Returned by non-const reference because SetDataDefine writes factories into it.
  static std::array<Member, 10> members = {{
      {UserDataType::PlayerProfile, "PlayerProfile", {"PlayerProfile", nullptr}},
      {UserDataType::AVGProfile, "AVGProfile", {"AVGProfile", nullptr}},
      {UserDataType::MQHProfile, "MQHProfile", {"MQHProfile", nullptr}},
      {UserDataType::ScheduleProfile, "ScheduleProfile", {"ScheduleProfile", nullptr}},
      {UserDataType::NPCFavorProfile, "NPCFavorProfile", {"NPCFavorProfile", nullptr}},
      {UserDataType::PlotPropsBPProfile, "PlotPropsBPProfile", {"PlotPropsBPProfile", nullptr}},
      {UserDataType::TaskProfile, "TaskProfile", {"TaskProfile", nullptr}},
      {UserDataType::SuitProfile, "SuitProfile", {"SuitProfile", nullptr}},
      {UserDataType::FriendCircleProfile, "FriendCircleProfile", {"FriendCircleProfile", nullptr}},
      {UserDataType::FriendListProfile, "FriendListProfile", {"FriendListProfile", nullptr}},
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
    // Copies just the enum values, in table order, so factories set later do not affect this list.
    for (size_t i = 0; i < a.size(); ++i) a[i] = Members()[i].type;
    return a;
  }();
  return all;
}

std::string UserDataTypeName(UserDataType type) {
  // None has no table entry, so without this line it would come out as a number. For the same
  // reason UserDataTypeFromName("None") finds nothing.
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

void SetDataDefine(UserDataType type, DataDefineAttribute::Factory classType) {
  for (auto& m : Members()) {
    // A later call replaces the factory, null unties the type again, and a type outside the table
    // is ignored.
    if (m.type == type) m.define.ClassType = classType;
  }
}

const DataDefineAttribute* GetDataDefine(UserDataType type) {
  const Member* m = Find(type);
  return m && m->define.ClassType ? &m->define : nullptr;
}

std::unique_ptr<BaseUserData> CreateUserData(UserDataType type) {
  const DataDefineAttribute* define = GetDataDefine(type);
  // The caller owns the new object.
  return define && define->ClassType ? define->ClassType() : nullptr;
}

}  // namespace game
