#pragma once
// Base of the ten persisted player records.
//
// A record is a plain object whose public fields are its JSON text, the
// base's `Version` first and then the record's own fields in declaration
// order; maps and references to run-time objects are private and mirrored in
// text fields that BeforeSave fills and AfterSerialize reads back. Reading is
// tolerant: a member absent from the text keeps the constructor's value,
// which is why records mark a missing value with -1 or an empty text and
// repair it in NewData.
//
// The store calls the operations in fixed orders: a record made afresh sees
// NewData, AfterSerialize, NewData; a loaded one AfterSerialize, NewData; a
// save runs BeforeSave, raises Version by one, then takes ToSaveString.
//
// A record class derives from UserData<Itself> (which gives the JSON form)
// and lists its members in `Fields`, starting with v("Version", Version).
#include <cstdint>
#include <string>
#include <string_view>

#include "game/data/UserDataType.h"
#include "platform/json/Json.h"

namespace game {

class IUserData {
 public:
  virtual ~IUserData() = default;
  // The record's JSON text.
  virtual std::string ToSaveString() const = 0;
  // Gives every missing part of the record its default; never overwrites a
  // present value, so running it twice changes nothing the second time.
  virtual void NewData() = 0;
  // The same check for a record read from another player's copy.
  virtual void CheckNewAdd() = 0;
};

class BaseUserData : public IUserData {
 public:
  BaseUserData() = default;
  BaseUserData(const BaseUserData&) = default;
  BaseUserData& operator=(const BaseUserData&) = default;
  ~BaseUserData() override = default;

  // Raised by one by the store on every save, before the text is taken.
  int Version = 0;

  virtual UserDataType Key() const = 0;
  // Writes run-time maps into their text fields.
  virtual void BeforeSave() {}
  // Rebuilds run-time maps from their text fields.
  virtual void AfterSerialize() {}
  // The game was closed from `lastExitMs` until `nowMs` (device time, ms) and
  // the data sync starts now. True when the record changed and must be saved.
  virtual bool AfterClosedTime(int64_t lastExitMs, int64_t nowMs) { return false; }

  // Reads a record's JSON text into this object. False when the text is not
  // a JSON object or a member has the wrong type; `error` then says why.
  virtual bool FromSaveString(std::string_view text, std::string* error = nullptr) = 0;
};

// The JSON form of a record class, from its `Fields`.
template <class Derived>
class UserData : public BaseUserData {
 public:
  std::string ToSaveString() const final { return sl::json::Write(static_cast<const Derived&>(*this)); }
  bool FromSaveString(std::string_view text, std::string* error = nullptr) final {
    return sl::json::Read(text, static_cast<Derived&>(*this), error);
  }
};

}  // namespace game
