/*
 * Holds a player's attributes in maps and moves them to and from their save strings. A change
 * notes the old value, stores the new one, then saves and posts an event as its flags ask; integer
 * adds may also call the hooks. On loading, AfterSerialize fills the maps from the strings, and
 * FillDefaults adds only the attributes that are still absent, through the same setters with both
 * flags off. BeforeSave goes the other way and must run before the strings are written out. Saving
 * and rank reports both stop at a profile marked foreign.
 */
#include "game/data/PlayerProfile.h"

#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "game/data/PlayerAttributeEvents.h"
#include "game/data/SharedRows.h"
#include "game/server/GetSvrDataComponent.h"
#include "game/shell/MainGame.h"
#include "game/shell/ModuleComponent.h"
#include "game/shell/TimeComponent.h"
#include "game/tools/TextCodec.h"
#include "platform/core/Base64.h"
#include "platform/core/Log.h"
#include "platform/core/NumberText.h"
#include "platform/framework/DataTableManager.h"
#include "platform/framework/EventPool.h"

namespace game {

namespace {

// Attributes whose adds always post their change event, with or without the flag.
bool AlwaysNotifiesOnAdd(IdType key) {
  // PopularityNum is not listed: a quiet add of it posts no event, though AddIntValue still runs
  // the fans-task step for it.
  switch (key) {
    case IdType::LikesNum:
    case IdType::PublicPraise:
    case IdType::SingingSkills:
    case IdType::ActingSkills:
    case IdType::EloquenceLV:
    case IdType::NetworkValue:
    case IdType::LivesLv:
    case IdType::PopularityLv:
    case IdType::HairLevel:
    case IdType::ClothesLevel:
    case IdType::EarringsLevel:
    case IdType::NecklaceLevel:
    case IdType::SceneLevel:
    case IdType::LightingLevel:
      return true;
    default:
      return false;
  }
}

int64_t NowMs() {
  // The sources are tried in turn, so a time can be had even while MainGame has no time component
  // or no runtime.
  if (auto* time = MainGame::Time()) return time->CurrentTimeStamp();
  if (auto* rt = MainGame::Runtime()) return rt->clock().UtcNowMs();
  return sl::SystemWallSource().NowUtcMs();
}

const PlayerInitPrototype& InitRow() {
  // A static row, so the reference returned stays valid after the call when the table or its row
  // is absent.
  static const PlayerInitPrototype empty;
  if (auto* tables = MainGame::DataTable()) {
    if (auto* table = tables->GetDataTable<PlayerInitPrototype>()) {
      if (const auto* row = table->GetDataRow(1)) return *row;
    }
  }
  sl::Log::Warning("PlayerProfile: the PlayerInit table has no row 1; a new player's attributes start from 0.");
  return empty;
}

// Reads one save string into a map, skipping malformed entries.
template <class T, class ReadValue>
void ReadSaveString(const std::string& text, const char* field, OrderedDictionary<IdType, T>& map, ReadValue read) {
  // An empty save string adds nothing and logs nothing.
  if (text.empty()) return;
  // Another player's record may be made to be malformed: a few lines name
  // entries, the rest are counted, so it cannot fill the log.
  constexpr int kNamedMalformed = 5;
  // Counts from 1 and includes malformed entries, so a number in the log is the entry's place in
  // the save string.
  int index = 0;
  int malformed = 0;
  for (std::string_view entry : TextCodec::Split(text, '|')) {
    ++index;
    auto parts = TextCodec::Split(entry, ',');
    // An entry needs exactly two parts, so "1002,5,6" is malformed. The value is read only once
    // the key has parsed.
    std::optional<int> key = parts.size() == 2 ? sl::ParseInt(parts[0]) : std::nullopt;
    std::optional<T> value = key ? read(parts[1]) : std::nullopt;
    if (!key || !value) {
      // The entry itself stays out of the log: text entries are the player's own words.
      if (++malformed <= kNamedMalformed) {
        sl::Log::Warning(std::string("PlayerProfile: entry ") + std::to_string(index) + " of " + field +
                         " is malformed and was skipped.");
      }
      continue;
    }
    // The number is not checked against the members of IdType, so an entry with an unknown key is
    // kept and goes back into the save string at the next BeforeSave.
    map.Set(static_cast<IdType>(*key), std::move(*value));
  }
  // With seven malformed entries, the first five get a line each and this one reports 2 more.
  if (malformed > kNamedMalformed) {
    sl::Log::Warning(std::string("PlayerProfile: ") + std::to_string(malformed - kNamedMalformed) + " more entries of " +
                     field + " are malformed and were skipped.");
  }
}

// The counterpart of ReadSaveString: LikesNum 5 and PopularityNum 7 give "1002,5|1003,7", and an
// empty map gives an empty text. What `write` returns must hold neither '|' nor ',', or the entry
// would be split wrongly when read back.
template <class T, class Write>
std::string WriteSaveString(const OrderedDictionary<IdType, T>& map, Write write) {
  std::string out;
  bool first = true;
  for (const auto& [key, value] : map) {
    if (!first) out.push_back('|');
    first = false;
    out += std::to_string(static_cast<int>(key));
    out.push_back(',');
    out += write(value);
  }
  return out;
}

bool IsBase64Text(std::string_view text) {
  // Strict decoding is the check; an empty text is the empty value.
  return text.empty() || sl::base64::Decode(text).has_value();
}

}  // namespace

// One set of hooks is shared by all profiles and built on first use. Callers assign through the
// returned reference.
PlayerProfile::Hooks& PlayerProfile::GetHooks() {
  static Hooks hooks;
  return hooks;
}

template <class... A>
void PlayerProfile::Post(A&&... args) const {
  // Without an event pool the change is still stored, and its event is dropped without a log line.
  // The argument types choose the event's constructor and so the pair of values that is filled,
  // which is why callers pass the old and new value in the same type.
  auto* pool = MainGame::Event();
  if (!pool) return;
  pool->Fire(std::make_shared<PlayerAttributeChangeEventArgs>(std::forward<A>(args)...), this);
}

// ---------------------------------------------------------------- reading

int PlayerProfile::GetIntValue(IdType key) const {
  // Each kind has its own map, so a key is found only by the getter of its kind. Coin1, for
  // example, gets its default as a float, and asking for it here warns and gives 0 unless an
  // integer was stored under it too.
  if (const int* v = dictInt.Find(key)) return *v;
  sl::Log::Warning("key: " + IdTypeName(key) + "not find in dictInt");
  return 0;
}

int64_t PlayerProfile::GetLongValue(IdType key) const {
  if (const int64_t* v = dictLong.Find(key)) return *v;
  sl::Log::Warning("key: " + IdTypeName(key) + "not find in dictLong");
  return 0;
}

float PlayerProfile::GetFloatValue(IdType key) const {
  if (const float* v = dictFloat.Find(key)) return *v;
  sl::Log::Warning("key: " + IdTypeName(key) + "not find in dicfloat");
  return 0.0f;
}

std::string PlayerProfile::GetStringValue(IdType key) const {
  const std::string* stored = dictString.Find(key);
  if (!stored) {
    sl::Log::Warning("key: " + IdTypeName(key) + "not find in dictString");
    return {};
  }
  // Decoding is done afresh on each read and leaves the stored text as it was, even when it is not
  // valid.
  auto decoded = sl::base64::Decode(*stored);
  if (!decoded) {
    sl::Log::Warning("PlayerProfile: the text of " + IdTypeName(key) + " is not valid Base64; it reads as empty.");
    return {};
  }
  return std::move(*decoded);
}

// ---------------------------------------------------------------- setting

void PlayerProfile::ChangeIntValue(IdType key, int value, bool isSave, bool isNotifyChange) {
  const int* present = dictInt.Find(key);
  // The old value is copied before Set, since the pointer leads into the map that is about to
  // change.
  const int last = present ? *present : 0;
  dictInt.Set(key, value);
  if (isSave) SaveSelf();
  // Must come after Set, because ReportLikes reads the likes back from dictInt. It does not depend
  // on either flag, so a default written for LikesNum gets here too.
  if (key == IdType::LikesNum) ReportLikes();
  if (isNotifyChange) Post(key, last, value);
}

void PlayerProfile::ChangeLongValue(IdType key, int64_t value, bool isSave, bool isNotifyChange) {
  const int64_t* present = dictLong.Find(key);
  const int64_t last = present ? *present : 0;
  dictLong.Set(key, value);
  if (isSave) SaveSelf();
  if (isNotifyChange) Post(key, last, value);
}

void PlayerProfile::ChangeFloatValue(IdType key, float value, bool isSave, bool isNotifyChange) {
  const float* present = dictFloat.Find(key);
  const float last = present ? *present : 0.0f;
  dictFloat.Set(key, value);
  if (isSave) SaveSelf();
  if (isNotifyChange) Post(key, last, value);
}

void PlayerProfile::ChangeStringValue(IdType key, const std::string& value, bool isSave, bool isNotifyChange) {
  // A text already held therefore cannot be cleared through this call; it stays as it was.
  if (value.empty()) return;
  std::string last;
  // The old text is decoded only when an event will carry it. One that does not decode is posted
  // as an empty text.
  if (isNotifyChange) {
    if (const std::string* present = dictString.Find(key)) {
      auto decoded = sl::base64::Decode(*present);
      if (decoded) last = std::move(*decoded);
    }
  }
  // Base64 uses neither '|' nor ',', so player text with these marks cannot break the save string.
  // The default of FansLeaveWord is made of '|' alone and depends on this.
  dictString.Set(key, sl::base64::Encode(value));
  if (isSave) SaveSelf();
  if (isNotifyChange) Post(key, std::move(last), value);
}

void PlayerProfile::AddIntValue(IdType key, int value, bool isSave, bool isNotifyChange) {
  const int* present = dictInt.Find(key);
  const int last = present ? *present : 0;
  // A large reward on a large count must not wrap round to a negative number.
  int64_t sum = static_cast<int64_t>(last) + static_cast<int64_t>(value);
  // Adding 1000 to 2147483000 gives 2147484000 in 64 bits, which is stored as 2147483647.
  if (sum > std::numeric_limits<int>::max()) sum = std::numeric_limits<int>::max();
  if (sum < std::numeric_limits<int>::min()) sum = std::numeric_limits<int>::min();
  dictInt.Set(key, static_cast<int>(sum));

  // The toast depends only on the sign of the delta, not on the two flags. A gain or an add of 0
  // shows none.
  if (key == IdType::PhysicalStrength && value < 0) {
    if (auto& tips = GetHooks().OpenTips) {
      std::string text = StaminaLossTips(value);
      sl::Runtime::Guard("PlayerProfile stamina toast", [&] { tips(text); });
    }
  }
  if (isSave) SaveSelf();
  const bool posted = isNotifyChange || AlwaysNotifiesOnAdd(key);
  // The event carries the delta as it was asked for, even when the stored sum was cut off at a
  // limit.
  if (posted) Post(key, last, value);
  // Popularity is added quietly everywhere (live-room levels, gig and story
  // awards), yet fans tasks ask for it: its growth counts for them too.
  if (posted || key == IdType::PopularityNum) {
    // `posted` says that an event was due, not that a pool took it, so the step also runs when
    // there is no event pool.
    if (auto& step = GetHooks().FansTaskStep) {
      sl::Runtime::Guard("PlayerProfile fans-task step", [&] { step(key, value); });
    }
  }
}

void PlayerProfile::AddFloatValue(IdType key, float value, bool isSave, bool isNotifyChange) {
  const float* present = dictFloat.Find(key);
  const float last = present ? *present : 0.0f;
  // Unlike AddIntValue, this has no limits, no hooks and no keys that always notify: the flag
  // alone decides about the event.
  dictFloat.Set(key, last + value);
  if (isSave) SaveSelf();
  if (isNotifyChange) Post(key, last, value);
}

// The minus sign comes from the number itself, so a delta of -5 gives "<sprite=101>  -5".
std::string PlayerProfile::StaminaLossTips(int delta) { return "<sprite=101>  " + std::to_string(delta); }

void PlayerProfile::SaveSelf() {
  if (foreign_) {
    sl::Log::Warning("PlayerProfile: another player's profile is never saved.");
    return;
  }
  auto* store = MainGame::GetSvrData();
  // Without a store the change lives on in memory only, and no warning is logged.
  if (!store) return;
  if (store->Get<PlayerProfile>(UserDataType::PlayerProfile) != this) {
    // Only the store's own record is the player's; a copy saving would write the store's record instead.
    sl::Log::Warning("PlayerProfile: a profile that is not the store's record asked to be saved; ignored.");
    return;
  }
  // Save is given only the record's key, not this object, which is why the identity check above
  // has to come first.
  store->Save(UserDataType::PlayerProfile);
}

void PlayerProfile::ReportLikes() {
  if (foreign_) return;
  auto* store = MainGame::GetSvrData();
  const int* uid = dictInt.Find(IdType::UID);
  // Likes are reported only when the profile's UID is held and equals the store's account id. A
  // profile that is not marked foreign but carries another id is stopped here.
  if (!store || !uid || *uid != store->AccountId) return;
  if (auto& report = GetHooks().UpdateMyRankPoint) {
    // The result of Find is used without a check, so LikesNum must already be in dictInt.
    // ChangeIntValue ensures this by storing it just before the call.
    const int likes = *dictInt.Find(IdType::LikesNum);
    sl::Runtime::Guard("PlayerProfile rank report", [&] { report(likes); });
  }
}

// ---------------------------------------------------------------- defaults

void PlayerProfile::setDefaultValueInt(IdType key, int value) {
  // Presence decides, not the value: a stored 0 is kept and not replaced by the default. The same
  // holds for the other three kinds.
  if (!dictInt.Contains(key)) ChangeIntValue(key, value, false, false);
}
void PlayerProfile::setDefaultValueLong(IdType key, int64_t value) {
  if (!dictLong.Contains(key)) ChangeLongValue(key, value, false, false);
}
void PlayerProfile::setDefaultValueFloat(IdType key, float value) {
  if (!dictFloat.Contains(key)) ChangeFloatValue(key, value, false, false);
}
void PlayerProfile::setDefaultValueString(IdType key, const std::string& value) {
  if (!dictString.Contains(key)) ChangeStringValue(key, value, false, false);
}

// Unlike CheckNewAdd, this leaves foreign_ alone and lets the profile take the store's account id
// as its UID.
void PlayerProfile::NewData() { FillDefaults(true); }

void PlayerProfile::CheckNewAdd() {
  // Another player's copy: it keeps the account id it came with, or none, so
  // it can never pass for the player's own record.
  foreign_ = true;
  FillDefaults(false);
}

// Can be run on a profile that already has data, as only gaps are filled. `own` affects nothing
// but the UID.
void PlayerProfile::FillDefaults(bool own) {
  initDict();
  const PlayerInitPrototype& row = InitRow();

  setDefaultValueString(IdType::Name, "");
  setDefaultValueString(IdType::RedDot, "-1");
  setDefaultValueString(IdType::RedDotOnlyOne, row.InitialRedDot);
  setDefaultValueString(IdType::FansLeaveWord, "|||||||||");
  // These are held as texts, even FragmentNum, so they are read with GetStringValue. The "-1" is
  // stored as its Base64 "LTE=", which makes the entry of HairSkin "1032,LTE=".
  for (IdType key : {IdType::playerComment, IdType::HairSkin, IdType::ClothesSkin, IdType::EarringSkin,
                     IdType::NecklaceSkin, IdType::SceneSkin, IdType::LightingSkin, IdType::HairAccessorySkin,
                     IdType::SpecialSkin, IdType::FragmentNum, IdType::PublicPraiseTitle, IdType::AllTitle}) {
    setDefaultValueString(key, "-1");
  }
  // UnlockSkin and HeadIcon are both 1056, so in the text map the two names share one entry.
  setDefaultValueString(IdType::UnlockSkin, row.InitialSkin);

  if (own) {
    auto* store = MainGame::GetSvrData();
    // The UID goes in before LikesNum, because setting LikesNum calls ReportLikes, which compares
    // the UID with the account id. In the reverse order a new profile would have no UID yet and
    // its first likes would not be reported.
    setDefaultValueInt(IdType::UID, store ? store->AccountId : 0);
  }
  setDefaultValueInt(IdType::LikesNum, row.LikesNum);
  setDefaultValueInt(IdType::PopularityNum, row.PopularityNum);
  setDefaultValueInt(IdType::LivesLv, row.LivesLv);
  setDefaultValueInt(IdType::PopularityLv, row.PopularityLv);
  setDefaultValueInt(IdType::PhysicalStrength, row.PhysicalStrength);
  setDefaultValueInt(IdType::ClothesCoupon, 0);
  setDefaultValueInt(IdType::HairLevel, row.HairLevel);
  setDefaultValueInt(IdType::ClothesLevel, row.ClothesLevel);
  setDefaultValueInt(IdType::EarringsLevel, row.EarringsLevel);
  setDefaultValueInt(IdType::NecklaceLevel, row.NecklaceLevel);
  setDefaultValueInt(IdType::SceneLevel, row.SceneLevel);
  setDefaultValueInt(IdType::LightingLevel, row.LightingLevel);
  setDefaultValueInt(IdType::FANSNum, row.fansnum);
  // FansTaskTime is kept as a plain integer, unlike the 64-bit times below. IsFirstInGame shares
  // 1057 with ClickADTime, so an integer stored under either name is seen under both.
  for (IdType key : {IdType::ActingSkills, IdType::SingingSkills, IdType::EloquenceLV, IdType::Inform,
                     IdType::PublicPraise, IdType::ComprehensiveStrength, IdType::NetworkValue, IdType::StarNum,
                     IdType::StarExchangetimes, IdType::AdTiLiCount, IdType::ChangeNameCount, IdType::RenQiAuto,
                     IdType::FansTaskId, IdType::FansTaskNeedCount, IdType::FansTaskTime, IdType::CurrentGuideId,
                     IdType::IsFirstInGame}) {
    setDefaultValueInt(key, 0);
  }

  for (IdType key : {IdType::CreateTime, IdType::LastLoginTime, IdType::CurrentLoginTime, IdType::LastExitTime,
                     IdType::LastPSUpTime, IdType::LastAdTiLiTime}) {
    // The check comes first so that the clock is read only for a missing time. It is read again
    // for each key, so the times of a new profile may differ slightly.
    if (!dictLong.Contains(key)) setDefaultValueLong(key, NowMs());
  }

  // The coins are floats and so change through AddFloatValue, without the integer limits.
  setDefaultValueFloat(IdType::Coin1, row.Coin1);
  setDefaultValueFloat(IdType::Coin2, row.Coin2);
  setDefaultValueFloat(IdType::SecondCoin1, 0.0f);
  setDefaultValueFloat(IdType::SecondCoin2, 0.0f);
  setDefaultValueFloat(IdType::Music, 1.0f);
  setDefaultValueFloat(IdType::Sound, 1.0f);
}

// ---------------------------------------------------------------- save strings

std::string PlayerProfile::IntMapToString(const OrderedDictionary<IdType, int>& map) {
  return WriteSaveString(map, [](int v) { return std::to_string(v); });
}
std::string PlayerProfile::LongMapToString(const OrderedDictionary<IdType, int64_t>& map) {
  return WriteSaveString(map, [](int64_t v) { return std::to_string(v); });
}
std::string PlayerProfile::FloatMapToString(const OrderedDictionary<IdType, float>& map) {
  // Shortest exact text: the coins read back to the very same float, however
  // often the record is saved and loaded.
  return WriteSaveString(map, [](float v) { return sl::FloatToShortest(v); });
}
std::string PlayerProfile::StringMapToString(const OrderedDictionary<IdType, std::string>& map) {
  // The values in the map are Base64 already and are written as they stand. Encoding them again
  // would make a loaded text read as Base64 instead of the player's words.
  return WriteSaveString(map, [](const std::string& v) { return v; });
}

void PlayerProfile::BeforeSave() {
  // Changes touch only the maps, so until this runs the four strings still hold the state of the
  // last load or save.
  StrInt = IntMapToString(dictInt);
  StrLong = LongMapToString(dictLong);
  StrFloat = FloatMapToString(dictFloat);
  StrString = StringMapToString(dictString);
}

void PlayerProfile::AfterSerialize() {
  initDict();
  // Each reader returns nothing for a value it cannot parse, and ReadSaveString then skips that
  // entry alone: "1002,12|1003,x" keeps the likes and drops the popularity.
  ReadSaveString<int>(StrInt, "StrInt", dictInt, [](std::string_view t) { return sl::ParseInt(t); });
  ReadSaveString<int64_t>(StrLong, "StrLong", dictLong, [](std::string_view t) { return sl::ParseInt64(t); });
  ReadSaveString<float>(StrFloat, "StrFloat", dictFloat, [](std::string_view t) { return sl::ParseFloat(t); });
  ReadSaveString<std::string>(StrString, "StrString", dictString, [](std::string_view t) -> std::optional<std::string> {
    // A text that is not Base64 is kept as it is, so nothing is lost; it
    // reads as empty with a warning.
    if (!IsBase64Text(t)) sl::Log::Warning("PlayerProfile: a stored text is not valid Base64; it reads as empty.");
    // A value is returned in either case, so an invalid text does not count as malformed and is
    // written back unchanged at the next save.
    return std::string(t);
  });
}

}  // namespace game
