#pragma once
// The build target: which game server the game talks to and which login
// form it shows. The negative members serve internal and test servers, the
// others the released builds; a negative value selects the test login form.
#include <optional>
#include <string>
#include <string_view>

namespace game {

enum class PlatformType : int {
  公司内网 = -100,
  公司外网 = -99,
  测试外网 = -98,
  Android_Quovel = 1,
  IOS_Quovel = 100,
};

inline std::string PlatformTypeName(PlatformType type) {
  switch (type) {
    case PlatformType::公司内网: return "公司内网";
    case PlatformType::公司外网: return "公司外网";
    case PlatformType::测试外网: return "测试外网";
    case PlatformType::Android_Quovel: return "Android_Quovel";
    case PlatformType::IOS_Quovel: return "IOS_Quovel";
  }
  return std::to_string(static_cast<int>(type));
}

inline std::optional<PlatformType> PlatformTypeFromName(std::string_view name) {
  for (PlatformType t : {PlatformType::公司内网, PlatformType::公司外网, PlatformType::测试外网,
                         PlatformType::Android_Quovel, PlatformType::IOS_Quovel}) {
    if (PlatformTypeName(t) == name) return t;
  }
  return std::nullopt;
}

// Builds that talk to the release servers (the test build 测试外网 shares the
// release server with Android_Quovel).
inline bool IsReleaseServer(PlatformType type) {
  return type == PlatformType::Android_Quovel || type == PlatformType::IOS_Quovel ||
         type == PlatformType::测试外网;
}

}  // namespace game
