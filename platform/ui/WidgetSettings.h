#pragma once
// Reading and writing the layout settings of widgets. A member that is absent
// keeps the widget's default; one of the wrong type is logged, naming the
// widget, its object and the member, and keeps the default too.
#include <array>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "platform/json/Json.h"
#include "platform/scene/Geometry.h"
#include "platform/ui/Color.h"

namespace sl {

class Component;
class GameObject;

class SettingsReader {
 public:
  SettingsReader(const json::Json& settings, const Component& component, std::string_view typeName);

  bool Has(const char* key) const;
  void Bool(const char* key, bool& out) const;
  void Int(const char* key, int& out) const;
  void Float(const char* key, float& out) const;
  void String(const char* key, std::string& out) const;
  void ColorValue(const char* key, Color& out) const;
  void Vec(const char* key, Vec2& out) const;
  // Four numbers: [left, bottom, right, top] or {"left": .., ...}.
  void Edges(const char* key, std::array<float, 4>& out) const;

  // An enumeration written by name (case-sensitive) or by its number.
  template <class E>
  void Enum(const char* key, E& out, std::initializer_list<std::pair<const char*, E>> names) const {
    const json::Json* j = Find(key);
    if (!j) return;
    if (j->is_string()) {
      const std::string s = j->get<std::string>();
      for (const auto& [name, value] : names) {
        if (s == name) {
          out = value;
          return;
        }
      }
    } else if (j->is_number_integer()) {
      const long long n = j->get<long long>();
      for (const auto& [name, value] : names) {
        if (static_cast<long long>(value) == n) {
          out = value;
          return;
        }
      }
    }
    Wrong(key, "one of its names", *j);
  }

 private:
  const json::Json* Find(const char* key) const;
  void Wrong(const char* key, const char* expected, const json::Json& value) const;

  const json::Json& settings_;
  const Component& component_;
  std::string typeName_;
};

json::Json VecToJson(Vec2 v);
json::Json EdgesToJson(const std::array<float, 4>& edges);
json::Json FloatToJson(float f);

template <class E>
const char* EnumName(E value, std::initializer_list<std::pair<const char*, E>> names) {
  for (const auto& [name, v] : names) {
    if (v == value) return name;
  }
  return "";
}

// An object reached from `from` by a path of child names joined by "/";
// each leading "../" first goes up one parent. Empty path or no match: null.
GameObject* ResolveRelativePath(const GameObject& from, std::string_view path);
// The path that ResolveRelativePath turns back into `to`, or empty when `to`
// is not in the same tree.
std::string RelativePathBetween(const GameObject& from, const GameObject& to);

}  // namespace sl
