#pragma once
// Plain records to JSON and back, one way for the whole project.
//
// A record lists its members once, in declaration order:
//
//   struct LoginData {
//     std::string UserName;
//     int AccountId = 0;
//     template <class V> void Fields(V& v) { v("UserName", UserName); v("AccountId", AccountId); }
//   };
//
// Writing gives one JSON object with the members in that order. Reading is
// tolerant: absent members keep the constructor's defaults, unknown members
// are ignored, and a member of the wrong type is logged and left as it was.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/Log.h"

namespace sl::json {

using Json = nlohmann::ordered_json;

template <class T, class = void>
struct HasFields : std::false_type {};
struct ProbeVisitor {
  template <class M>
  void operator()(const char*, M&) {}
};
template <class T>
struct HasFields<T, std::void_t<decltype(std::declval<T&>().template Fields<ProbeVisitor>(std::declval<ProbeVisitor&>()))>>
    : std::true_type {};

template <class T> struct IsVector : std::false_type {};
template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T> struct IsStringMap : std::false_type {};
template <class T, class C, class A> struct IsStringMap<std::map<std::string, T, C, A>> : std::true_type {};

// A float as the shortest decimal that reads back to the same float, so 0.1f
// is written "0.1" rather than 0.10000000149011612.
inline double FloatForJson(float f) {
  if (!std::isfinite(f)) return 0.0;
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, f);
  double d = 0;
  std::from_chars(buf, r.ptr, d);
  return d;
}

template <class T>
Json ToJson(const T& value);

struct WriteVisitor {
  Json* out;
  template <class M>
  void operator()(const char* name, const M& member) {
    (*out)[name] = ToJson(member);
  }
};

template <class T>
Json ToJson(const T& value) {
  if constexpr (HasFields<T>::value) {
    Json obj = Json::object();
    WriteVisitor w{&obj};
    const_cast<T&>(value).Fields(w);
    return obj;
  } else if constexpr (IsVector<T>::value) {
    Json arr = Json::array();
    for (const auto& item : value) arr.push_back(ToJson(item));
    return arr;
  } else if constexpr (IsStringMap<T>::value) {
    Json obj = Json::object();
    for (const auto& [k, v] : value) obj[k] = ToJson(v);
    return obj;
  } else if constexpr (std::is_same_v<T, float>) {
    return Json(FloatForJson(value));
  } else if constexpr (std::is_same_v<T, double>) {
    return Json(std::isfinite(value) ? value : 0.0);
  } else {
    return Json(value);
  }
}

// Reads `j` into `value`. Returns false (and logs, naming `path`) when the
// JSON has the wrong type; `value` then keeps what it had.
template <class T>
bool FromJson(const Json& j, T& value, const std::string& path);

struct ReadVisitor {
  const Json* in;
  const std::string* path;
  bool ok = true;
  template <class M>
  void operator()(const char* name, M& member) {
    auto it = in->find(name);
    if (it == in->end() || it->is_null()) return;
    if (!FromJson(*it, member, *path + "." + name)) ok = false;
  }
};

inline void LogWrongType(const std::string& path, const char* expected, const Json& j) {
  Log::Error("JSON member '" + path + "' should be " + expected + " but is " + j.type_name());
}

template <class T>
bool FromJson(const Json& j, T& value, const std::string& path) {
  if constexpr (HasFields<T>::value) {
    if (!j.is_object()) {
      LogWrongType(path, "an object", j);
      return false;
    }
    ReadVisitor r{&j, &path};
    value.Fields(r);
    return r.ok;
  } else if constexpr (IsVector<T>::value) {
    if (!j.is_array()) {
      LogWrongType(path, "an array", j);
      return false;
    }
    T result;
    bool ok = true;
    for (size_t i = 0; i < j.size(); ++i) {
      typename T::value_type item{};
      if (FromJson(j[i], item, path + "[" + std::to_string(i) + "]")) {
        result.push_back(std::move(item));
      } else {
        ok = false;
      }
    }
    value = std::move(result);
    return ok;
  } else if constexpr (IsStringMap<T>::value) {
    if (!j.is_object()) {
      LogWrongType(path, "an object", j);
      return false;
    }
    T result;
    bool ok = true;
    for (auto it = j.begin(); it != j.end(); ++it) {
      typename T::mapped_type item{};
      if (FromJson(it.value(), item, path + "." + it.key())) {
        result[it.key()] = std::move(item);
      } else {
        ok = false;
      }
    }
    value = std::move(result);
    return ok;
  } else if constexpr (std::is_same_v<T, bool>) {
    if (!j.is_boolean()) {
      LogWrongType(path, "a boolean", j);
      return false;
    }
    value = j.get<bool>();
    return true;
  } else if constexpr (std::is_integral_v<T>) {
    if (j.is_number_integer()) {
      if (j.is_number_unsigned()) {
        auto u = j.get<uint64_t>();
        if (u > static_cast<uint64_t>(std::numeric_limits<T>::max())) {
          LogWrongType(path, "an integer in range", j);
          return false;
        }
        value = static_cast<T>(u);
        return true;
      }
      auto v = j.get<int64_t>();
      if (v < static_cast<int64_t>(std::numeric_limits<T>::min()) ||
          (v > 0 && static_cast<uint64_t>(v) > static_cast<uint64_t>(std::numeric_limits<T>::max()))) {
        LogWrongType(path, "an integer in range", j);
        return false;
      }
      value = static_cast<T>(v);
      return true;
    }
    LogWrongType(path, "an integer", j);
    return false;
  } else if constexpr (std::is_floating_point_v<T>) {
    if (!j.is_number()) {
      LogWrongType(path, "a number", j);
      return false;
    }
    value = static_cast<T>(j.get<double>());
    return true;
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (!j.is_string()) {
      LogWrongType(path, "a string", j);
      return false;
    }
    value = j.get<std::string>();
    return true;
  } else {
    static_assert(sizeof(T) == 0, "type not supported by sl::json");
  }
}

// The record as compact JSON text (members in declaration order, UTF-8).
template <class T>
std::string Write(const T& record) {
  return ToJson(record).dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Parses `text` into `record`. Returns false when the text is not JSON or not
// an object (the record is then unchanged); wrong member types are logged,
// skipped and make the result false while the rest is still read.
template <class T>
bool Read(std::string_view text, T& record, std::string* error = nullptr) {
  Json j = Json::parse(text.begin(), text.end(), nullptr, false);
  if (j.is_discarded()) {
    if (error) *error = "not valid JSON";
    return false;
  }
  if (!j.is_object()) {
    if (error) *error = "not a JSON object";
    return false;
  }
  bool ok = FromJson(j, record, "$");
  if (!ok && error) *error = "some members had the wrong type";
  return ok;
}

// Parses any JSON text; a discarded value on failure, never an exception.
inline Json Parse(std::string_view text) {
  return Json::parse(text.begin(), text.end(), nullptr, false);
}

}  // namespace sl::json
