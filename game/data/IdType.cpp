/*
 * Translates between IdType values, their names and plain integers through one constant table. All
 * three functions scan it from the start, so they agree on which values are defined, and an
 * enumerator without an entry counts as undefined to each of them.
 */
#include "game/data/IdType.h"

#include <array>
#include <utility>

namespace game {
namespace {

struct Entry {
  const char* name;
  IdType value;
};

// Makes the name and the value from one token, so the text cannot drift from the enumerator and a
// misspelt one does not compile.
#define ID(n) Entry{#n, IdType::n}
constexpr std::array kEntries = {
    ID(None), ID(Property), ID(Options), ID(Annunciate), ID(LiveGiftType), ID(GOLDCOIN), ID(LikesNum),
    ID(PopularityNum), ID(PublicPraise), ID(SingingSkills), ID(ActingSkills), ID(AppearanceLV), ID(EloquenceLV),
    ID(FANSNum), ID(PhysicalStrength), ID(NetworkValue), ID(Name), ID(LastLoginTime), ID(CurrentLoginTime),
    ID(LastExitTime), ID(CreateTime), ID(UID), ID(LivesLv), ID(PopularityLv), ID(LastPSUpTime), ID(Coin1),
    ID(Coin2), ID(ClothesCoupon), ID(HairLevel), ID(ClothesLevel), ID(EarringsLevel), ID(NecklaceLevel),
    ID(SceneLevel), ID(LightingLevel), ID(ComprehensiveStrength), ID(playerComment), ID(HairSkin),
    ID(ClothesSkin), ID(EarringSkin), ID(NecklaceSkin), ID(SceneSkin), ID(LightingSkin), ID(HairAccessorySkin),
    ID(SpecialSkin), ID(StarNum), ID(FragmentNum), ID(StarExchangetimes), ID(SecondCoin1), ID(SecondCoin2),
    ID(Suit), ID(AdTiLiCount), ID(LastAdTiLiTime), ID(PublicPraiseTitle), ID(ChangeNameCount), ID(AllTitle),
    ID(RenQiAuto), ID(FansTaskId), ID(FansTaskTime), ID(FansTaskNeedCount), ID(CurrentGuideId), ID(HeadIcon),
    ID(UnlockSkin), ID(ClickADTime), ID(IsFirstInGame), ID(NPCType), ID(NPCFavor), ID(RedDot), ID(RedDotOnlyOne),
    ID(Inform), ID(Music), ID(Sound), ID(RenQiTaskCount), ID(Annunciate_WorkS), ID(Annunciate_WorkA),
    ID(Annunciate_WorkC), ID(Annunciate_NPC), ID(Annunciate_Random), ID(Annunciate_Course), ID(SpuerLiveGift),
    ID(NormalLiveGift), ID(FansLeaveWord), ID(MainPlot),
};
#undef ID
// Stops the build when an entry is added or lost without updating the count. It sees only this
// table, so a new enumerator needs both an entry and a higher number.
static_assert(kEntries.size() == 82);

}  // namespace

std::string IdTypeName(IdType id) {
  for (const auto& e : kEntries) {
    if (e.value == id) return e.name;
  }
  // A value without an entry becomes its decimal text, which IdTypeFromName does not turn back
  // into an id.
  return std::to_string(static_cast<int>(id));
}

// The match is exact, including letter case: "Music" is found, "music" gives nullopt.
std::optional<IdType> IdTypeFromName(std::string_view name) {
  for (const auto& e : kEntries) {
    if (name == e.name) return e.value;
  }
  return std::nullopt;
}

// Compares as integers, so a raw number can be tested before it is cast to IdType.
bool IsDefinedIdType(int value) {
  for (const auto& e : kEntries) {
    if (static_cast<int>(e.value) == value) return true;
  }
  return false;
}

}  // namespace game
