#pragma once
// The player's attribute store, record 1 of the ten persisted records.
//
// Every scalar attribute lives in one of four maps by kind (integers, 64-bit
// integers, floats, texts), keyed by IdType, in the order of first insertion.
// The maps are persisted as four save strings, one entry per map entry
// joined by "|", each the IdType number, "," and the value:
//   integers    decimal, "-" for negatives
//   floats      the shortest text that reads back to the very same float,
//               "." as the decimal point ("0.1", "1234.5", "1e+20")
//   texts       the Base64 of the text's UTF-8 bytes
// A stored save string is read tolerantly: a malformed entry is skipped with
// a warning and the others are kept.
//
// Features read attributes with Get...Value and change them with
// Change...Value (set) or Add...Value (add a delta), choosing with two flags
// whether the record is saved and whether an attribute-change event is
// posted (delivered at the event pool's next step).
//
// Another player's profile (read from a friend reply) is prepared with
// AfterSerialize and CheckNewAdd; it keeps the account id it came with and is
// never saved or reported to the rank list.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "game/data/BaseUserData.h"
#include "game/data/IdType.h"
#include "game/tools/OrderedDictionary.h"

namespace game {


class PlayerProfile final : public UserData<PlayerProfile> {
 public:
  // Calls out of the profile to parts of the game that may not be there
  // (tests, early start-up). Each is skipped while empty.
  struct Hooks {
    // Shows a toast (the form layer's OpenTips): the stamina-loss text.
    std::function<void(const std::string& text)> OpenTips;
    // The player module's fans-task step for an add that posted its event.
    std::function<void(IdType key, int delta)> FansTaskStep;
    // Tells the rank list the player's own likes (UpdateMyRankPoint, "hot").
    std::function<void(int likes)> UpdateMyRankPoint;
  };
  static Hooks& GetHooks();

  PlayerProfile() = default;

  // The persisted mirrors of the four maps.
  std::string StrInt;
  std::string StrLong;
  std::string StrFloat;
  std::string StrString;

  template <class V>
  void Fields(V& v) {
    v("Version", Version);
    v("StrInt", StrInt);
    v("StrLong", StrLong);
    v("StrFloat", StrFloat);
    v("StrString", StrString);
  }

  UserDataType Key() const override { return UserDataType::PlayerProfile; }
  void NewData() override;
  void CheckNewAdd() override;
  void BeforeSave() override;
  void AfterSerialize() override;

  // The attribute; an absent one logs a warning and gives 0 (a text: the
  // empty text). Reading never adds the key. A text is decoded from Base64;
  // a stored text that is not valid Base64 reads as empty, with a warning.
  int GetIntValue(IdType key) const;
  int64_t GetLongValue(IdType key) const;
  float GetFloatValue(IdType key) const;
  std::string GetStringValue(IdType key) const;

  // Whether the attribute is held, without a warning.
  bool HasIntValue(IdType key) const { return dictInt.Contains(key); }
  bool HasLongValue(IdType key) const { return dictLong.Contains(key); }
  bool HasFloatValue(IdType key) const { return dictFloat.Contains(key); }
  bool HasStringValue(IdType key) const { return dictString.Contains(key); }

  void ChangeIntValue(IdType key, int value, bool isSave, bool isNotifyChange);
  void ChangeLongValue(IdType key, int64_t value, bool isSave, bool isNotifyChange);
  void ChangeFloatValue(IdType key, float value, bool isSave, bool isNotifyChange);
  // An empty text is ignored: nothing is stored, saved or posted.
  void ChangeStringValue(IdType key, const std::string& value, bool isSave, bool isNotifyChange);

  // Adds a delta (absent counts as 0). Integers add in 64 bits and saturate
  // at the limits of a 32-bit integer.
  void AddIntValue(IdType key, int value, bool isSave, bool isNotifyChange);
  void AddFloatValue(IdType key, float value, bool isSave, bool isNotifyChange);

  // True for a profile prepared with CheckNewAdd (another player's copy).
  bool IsForeign() const { return foreign_; }

  // The save-string form of one map, as BeforeSave writes it.
  static std::string IntMapToString(const OrderedDictionary<IdType, int>& map);
  static std::string LongMapToString(const OrderedDictionary<IdType, int64_t>& map);
  static std::string FloatMapToString(const OrderedDictionary<IdType, float>& map);
  static std::string StringMapToString(const OrderedDictionary<IdType, std::string>& map);

  // The stamina-loss toast text for a delta: "<sprite=101>  " and the delta.
  static std::string StaminaLossTips(int delta);

 private:
  void initDict() {}
  void FillDefaults(bool own);
  void setDefaultValueInt(IdType key, int value);
  void setDefaultValueLong(IdType key, int64_t value);
  void setDefaultValueFloat(IdType key, float value);
  void setDefaultValueString(IdType key, const std::string& value);
  void SaveSelf();
  void ReportLikes();
  template <class... A>
  void Post(A&&... args) const;

  OrderedDictionary<IdType, int> dictInt;
  OrderedDictionary<IdType, int64_t> dictLong;
  OrderedDictionary<IdType, std::string> dictString;  // Base64 of UTF-8
  OrderedDictionary<IdType, float> dictFloat;
  bool foreign_ = false;
};

}  // namespace game
