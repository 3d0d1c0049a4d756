#pragma once
// The names of the six UI groups, bottom to top.
namespace game {

struct UIGroups {
  static constexpr const char* UIGROUP_BOTTOM = "Bottom";
  static constexpr const char* UIGROUP_BG = "Bg";
  static constexpr const char* UIGROUP_COMMON = "Common";
  static constexpr const char* UIGROUP_POP = "Pop";
  static constexpr const char* UIGROUP_TOP = "Top";
  static constexpr const char* UIGROUP_ALWAYSTOP = "AlwaysTop";
};

}  // namespace game
