#pragma once
// The ten persisted player records by type. The record classes live with
// their features; the composition root ties each type to its class once at
// start (GameRecords::RegisterAll), so this base knows no feature.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace game {

class BaseUserData;

// The member's name is also the name of its record class and the record's
// name in local keys and server requests.
enum class UserDataType : int {
  None = 0,
  PlayerProfile = 1,
  AVGProfile = 2,
  MQHProfile = 3,
  ScheduleProfile = 4,
  NPCFavorProfile = 5,
  PlotPropsBPProfile = 6,
  TaskProfile = 7,
  SuitProfile = 8,
  FriendCircleProfile = 9,
  FriendListProfile = 10,
};

// Every record type, in value order (None excluded).
const std::array<UserDataType, 10>& AllUserDataTypes();

// "PlayerProfile" for 1, "None" for 0; the decimal text of an undefined value.
std::string UserDataTypeName(UserDataType type);
// The member of that name; nothing for an unknown name or "None".
std::optional<UserDataType> UserDataTypeFromName(std::string_view name);

// The marker of a record type: which class its records are. `ClassType`
// makes an empty record of that class with its parameterless constructor.
class DataDefineAttribute {
 public:
  using Factory = std::unique_ptr<BaseUserData> (*)();

  DataDefineAttribute(const char* className, Factory classType) : ClassName(className), ClassType(classType) {}

  const char* ClassName;
  Factory ClassType;
};

// Ties a record type to its class; a later call for the same type replaces
// the earlier one. None and undefined values are ignored.
void SetDataDefine(UserDataType type, DataDefineAttribute::Factory classType);
// The marker of a member, or null for None, for values without one and for a
// type whose class was not tied to it yet.
const DataDefineAttribute* GetDataDefine(UserDataType type);
// An empty record of the type's class (its constructor's defaults, nothing
// else run), or null when the type has no class.
std::unique_ptr<BaseUserData> CreateUserData(UserDataType type);

}  // namespace game
