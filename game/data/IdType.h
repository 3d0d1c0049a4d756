#pragma once
// The player's attributes and counters, and the codes that name things in
// reward, cost and condition cells of the tables.
#include <optional>
#include <string>
#include <string_view>

namespace game {

enum class IdType : int {
  None = 0,
  Property = 1,
  Options = 4,
  Annunciate = 6,
  LiveGiftType = 7,
  GOLDCOIN = 1001,
  LikesNum = 1002,
  PopularityNum = 1003,
  PublicPraise = 1004,
  SingingSkills = 1005,
  ActingSkills = 1006,
  AppearanceLV = 1007,
  EloquenceLV = 1008,
  FANSNum = 1009,
  PhysicalStrength = 1010,
  NetworkValue = 1011,
  Name = 1012,
  LastLoginTime = 1013,
  CurrentLoginTime = 1014,
  LastExitTime = 1015,
  CreateTime = 1016,
  UID = 1017,
  LivesLv = 1018,
  PopularityLv = 1019,
  LastPSUpTime = 1020,
  Coin1 = 1021,
  Coin2 = 1022,
  ClothesCoupon = 1023,
  HairLevel = 1024,
  ClothesLevel = 1025,
  EarringsLevel = 1026,
  NecklaceLevel = 1027,
  SceneLevel = 1028,
  LightingLevel = 1029,
  ComprehensiveStrength = 1030,
  playerComment = 1031,
  HairSkin = 1032,
  ClothesSkin = 1033,
  EarringSkin = 1034,
  NecklaceSkin = 1035,
  SceneSkin = 1036,
  LightingSkin = 1037,
  HairAccessorySkin = 1038,
  SpecialSkin = 1039,
  StarNum = 1040,
  FragmentNum = 1041,
  StarExchangetimes = 1042,
  SecondCoin1 = 1043,
  SecondCoin2 = 1044,
  Suit = 1045,
  AdTiLiCount = 1046,
  LastAdTiLiTime = 1047,
  PublicPraiseTitle = 1048,
  ChangeNameCount = 1049,
  AllTitle = 1050,
  RenQiAuto = 1051,
  FansTaskId = 1052,
  FansTaskTime = 1053,
  FansTaskNeedCount = 1054,
  CurrentGuideId = 1055,
  HeadIcon = 1056,
  UnlockSkin = 1056,
  ClickADTime = 1057,
  IsFirstInGame = 1057,
  NPCType = 2001,
  NPCFavor = 2002,
  RedDot = 3001,
  RedDotOnlyOne = 3002,
  Inform = 4001,
  Music = 4002,
  Sound = 4003,
  RenQiTaskCount = 5001,
  Annunciate_WorkS = 6001,
  Annunciate_WorkA = 6002,
  Annunciate_WorkC = 6003,
  Annunciate_NPC = 6004,
  Annunciate_Random = 6005,
  Annunciate_Course = 6006,
  SpuerLiveGift = 7001,
  NormalLiveGift = 7002,
  FansLeaveWord = 8001,
  MainPlot = 9001,
};

// The member name of a value ("LikesNum" for 1002). For the two values that
// carry two names the first declared wins ("HeadIcon", "ClickADTime"). An
// undefined value gives its decimal text.
std::string IdTypeName(IdType id);

// The member of a name, either of the two aliases included; nothing for an
// unknown name.
std::optional<IdType> IdTypeFromName(std::string_view name);

// True when `value` is a defined member.
bool IsDefinedIdType(int value);

}  // namespace game
