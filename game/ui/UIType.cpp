/*
 * Answers which asset, UI group and flags belong to a form type, from one fixed table. A type's
 * numeric value is its row number, so both public functions use the same bounds-checked lookup and
 * differ in how they treat a value outside the table: one gives the number as text, the other an
 * empty optional. The table is constexpr, so calls need no set-up.
 */
#include "game/ui/UIType.h"

#include <array>

namespace game {
namespace {

// Rows and the UIDefineAttribute made from them are filled by position, so the field order
// matters: swapping the two bools would still compile and silently exchange the flags.
struct Row {
  const char* member;
  const char* asset;  // null: the member's name
  const char* group;
  bool multi;
  bool pause;
};

// Rows must stand in UIType order without gaps: MainUI is 4, so it is the fifth row. A new type
// needs its row at the matching position and a larger array size; a size above the number of rows
// compiles, but leaves entries whose member pointer is null.
constexpr std::array<Row, 50> kRows{{
    {"None", nullptr, "Common", true, true},
    {"DialogForm", nullptr, "Pop", true, true},
    {"LoadingUI", nullptr, "Top", false, true},
    {"LoginUITemp", nullptr, "Common", false, true},
    {"MainUI", nullptr, "Common", false, true},
    {"PlayerInfoUI", nullptr, "Common", false, false},
    {"OptionsUI", nullptr, "Pop", false, true},
    {"AVGUI", nullptr, "Common", false, true},
    {"AVGReviewUI", nullptr, "Pop", false, false},
    {"AVGEndUI", nullptr, "Common", false, true},
    {"RLPlayerInfoUI", nullptr, "Common", false, true},
    {"AddStaminaUI", nullptr, "Pop", false, true},
    {"MQHMainUI", nullptr, "Common", false, true},
    {"MQHGiftUI", nullptr, "Common", false, false},
    {"MQHAnaUI", nullptr, "Common", false, false},
    {"MQHVoiceUI", nullptr, "Common", false, true},
    {"MQHHighlightsUI", nullptr, "Common", false, false},
    {"ScheduleUIPanel", nullptr, "Common", false, true},
    {"FriendInfoUIPanel", nullptr, "Common", false, true},
    {"ScheduleEndUI", nullptr, "Pop", false, false},
    {"VideoUI", nullptr, "Common", false, true},
    {"ChangeNameUI", nullptr, "Common", false, false},
    {"HighLadderUI", nullptr, "Common", false, true},
    {"CareerReviewUI", nullptr, "Common", false, true},
    {"ChangeSchEndUI", nullptr, "Common", false, false},
    {"TaskPanel", nullptr, "Pop", false, false},
    {"ChangeCommentUI", nullptr, "Common", false, false},
    {"RenQiLevelUpUI", nullptr, "Common", false, false},
    {"ChangeClothesUI", nullptr, "Common", false, true},
    {"MagnumOpusCommentUI", nullptr, "Common", false, true},
    {"NpcScheduleInfoPanel", nullptr, "Pop", false, true},
    {"CareerReviewUI1", nullptr, "Common", false, true},
    {"SchedulePlayUIPanel", nullptr, "Common", false, false},
    {"ScheduleReviewUI", nullptr, "Pop", false, false},
    {"ChangeClothesItemUI", nullptr, "Common", false, true},
    {"SuitUI", nullptr, "Common", false, false},
    {"SuitCellUI", nullptr, "Common", false, false},
    {"StarExchangePanel", nullptr, "Pop", false, false},
    {"NPCSchedulePlayUIPanel", nullptr, "Common", false, true},
    {"WeiBoUI", nullptr, "Common", false, true},
    {"VisitPlayerUIPanel", nullptr, "Common", false, true},
    {"TipsUI", nullptr, "Top", false, false},
    {"GuideUI", nullptr, "AlwaysTop", false, false},
    {"LoginUI", nullptr, "Common", true, false},
    {"NewClothesTipsUI", nullptr, "Pop", true, false},
    {"ShareUI", nullptr, "Common", true, false},
    {"ADUI", nullptr, "Pop", false, true},
    {"OffLineUiPanel", "OffLineUIPanel", "Pop", false, true},
    {"ScheduleDefaultEndUI", nullptr, "Pop", false, true},
    {"UserTipsUI", nullptr, "Pop", false, true},
}};

// An enum value can hold a number that is no member, so both ends are checked: -1 and 50 give
// null, 0 to 49 give a row.
const Row* Lookup(UIType type) {
  int v = static_cast<int>(type);
  if (v < 0 || v >= static_cast<int>(kRows.size())) return nullptr;
  return &kRows[static_cast<size_t>(v)];
}

}  // namespace

std::string UITypeName(UIType type) {
  const Row* r = Lookup(type);
  return r ? std::string(r->member) : std::to_string(static_cast<int>(type));
}

// None has a row too, so it yields an attribute with the asset "None", not an empty result.
// OffLineUiPanel is the one type whose asset name differs from its own.
std::optional<UIDefineAttribute> FindUIDefineAttribute(UIType type) {
  const Row* r = Lookup(type);
  if (!r) return std::nullopt;
  return UIDefineAttribute{r->asset ? r->asset : r->member, r->group, r->multi, r->pause};
}

}  // namespace game
