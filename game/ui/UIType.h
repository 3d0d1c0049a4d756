#pragma once
// Every form of the game, named by type; its asset, group and flags come from
// UIDefineAttribute.
#include <optional>
#include <string>

namespace game {

enum class UIType : int {
  None = 0,
  DialogForm = 1,
  LoadingUI = 2,
  LoginUITemp = 3,
  MainUI = 4,
  PlayerInfoUI = 5,
  OptionsUI = 6,
  AVGUI = 7,
  AVGReviewUI = 8,
  AVGEndUI = 9,
  RLPlayerInfoUI = 10,
  AddStaminaUI = 11,
  MQHMainUI = 12,
  MQHGiftUI = 13,
  MQHAnaUI = 14,
  MQHVoiceUI = 15,
  MQHHighlightsUI = 16,
  ScheduleUIPanel = 17,
  FriendInfoUIPanel = 18,
  ScheduleEndUI = 19,
  VideoUI = 20,
  ChangeNameUI = 21,
  HighLadderUI = 22,
  CareerReviewUI = 23,
  ChangeSchEndUI = 24,
  TaskPanel = 25,
  ChangeCommentUI = 26,
  RenQiLevelUpUI = 27,
  ChangeClothesUI = 28,
  MagnumOpusCommentUI = 29,
  NpcScheduleInfoPanel = 30,
  CareerReviewUI1 = 31,
  SchedulePlayUIPanel = 32,
  ScheduleReviewUI = 33,
  ChangeClothesItemUI = 34,
  SuitUI = 35,
  SuitCellUI = 36,
  StarExchangePanel = 37,
  NPCSchedulePlayUIPanel = 38,
  WeiBoUI = 39,
  VisitPlayerUIPanel = 40,
  TipsUI = 41,
  GuideUI = 42,
  LoginUI = 43,
  NewClothesTipsUI = 44,
  ShareUI = 45,
  ADUI = 46,
  OffLineUiPanel = 47,
  ScheduleDefaultEndUI = 48,
  UserTipsUI = 49,
};

struct UIDefineAttribute {
  std::string AssetName;
  std::string UIGroupName;
  bool AllowMultiInstance = false;
  bool PauseCoveredUIForm = false;
};

// The member's name ("MainUI"); the number as text for a value that is no member.
std::string UITypeName(UIType type);
// Empty for a value that is no member.
std::optional<UIDefineAttribute> FindUIDefineAttribute(UIType type);

}  // namespace game
