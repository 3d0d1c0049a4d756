/*
 * Moves widget settings between JSON and typed fields, and object references between pointers and
 * relative paths. Each reader looks its member up through Find and assigns `out` only after the
 * whole value has passed its checks; otherwise Wrong logs it and `out` stays as it was. Callers
 * therefore put the default in `out` beforehand. SettingsReader keeps references to the settings
 * and the component, so both must outlive it, while the type name is copied. The two path
 * functions are counterparts and must change together.
 */
#include "platform/ui/WidgetSettings.h"

#include <cmath>
#include <vector>

#include "platform/core/Log.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

namespace sl {

SettingsReader::SettingsReader(const json::Json& settings, const Component& component, std::string_view typeName)
    : settings_(settings), component_(component), typeName_(typeName) {}

// Settings that are not an object, an absent member and an explicit null all give null here, so
// the readers keep the default without logging.
const json::Json* SettingsReader::Find(const char* key) const {
  if (!settings_.is_object()) return nullptr;
  auto it = settings_.find(key);
  if (it == settings_.end() || it->is_null()) return nullptr;
  return &*it;
}

bool SettingsReader::Has(const char* key) const { return Find(key) != nullptr; }

// The `replace` handler matters: by default the dump throws on invalid UTF-8, and reporting a bad
// value would then fail itself.
void SettingsReader::Wrong(const char* key, const char* expected, const json::Json& value) const {
  Log::Error(typeName_ + " of '" + component_.Owner().Path() + "': '" + key + "' should be " + expected + " but is " +
             value.dump(-1, ' ', false, json::Json::error_handler_t::replace) + "; the default is kept");
}

void SettingsReader::Bool(const char* key, bool& out) const {
  if (const json::Json* j = Find(key)) {
    if (j->is_boolean()) {
      out = j->get<bool>();
    } else {
      Wrong(key, "true or false", *j);
    }
  }
}

void SettingsReader::Int(const char* key, int& out) const {
  if (const json::Json* j = Find(key)) {
    if (j->is_number_integer()) {
      // Read as long long first so that the range can be tested: 3000000000 is refused instead of
      // being wrapped into an int. A number written as 2.0 is a float in JSON and does not get
      // this far.
      long long v = j->get<long long>();
      if (v >= -2147483647LL - 1 && v <= 2147483647LL) {
        out = static_cast<int>(v);
        return;
      }
    }
    Wrong(key, "a whole number", *j);
  }
}

void SettingsReader::Float(const char* key, float& out) const {
  if (const json::Json* j = Find(key)) {
    if (j->is_number()) {
      double v = j->get<double>();
      if (std::isfinite(v)) {
        out = static_cast<float>(v);
        return;
      }
    }
    Wrong(key, "a number", *j);
  }
}

void SettingsReader::String(const char* key, std::string& out) const {
  if (const json::Json* j = Find(key)) {
    if (j->is_string()) {
      out = j->get<std::string>();
    } else {
      Wrong(key, "a text", *j);
    }
  }
}

void SettingsReader::ColorValue(const char* key, Color& out) const {
  if (const json::Json* j = Find(key)) {
    if (auto c = ColorFromJson(*j)) {
      out = *c;
    } else {
      Wrong(key, "a colour (\"#RRGGBBAA\" or [r, g, b, a])", *j);
    }
  }
}

void SettingsReader::Vec(const char* key, Vec2& out) const {
  if (const json::Json* j = Find(key)) {
    if (j->is_array() && j->size() == 2 && (*j)[0].is_number() && (*j)[1].is_number()) {
      out = {(*j)[0].get<float>(), (*j)[1].get<float>()};
      return;
    }
    // `contains` has to come before the lookups, since [] on a const object needs the key to
    // exist. Both members are required: {"x": 3} alone is refused whole.
    if (j->is_object() && j->contains("x") && j->contains("y") && (*j)["x"].is_number() && (*j)["y"].is_number()) {
      out = {(*j)["x"].get<float>(), (*j)["y"].get<float>()};
      return;
    }
    Wrong(key, "[x, y]", *j);
  }
}

void SettingsReader::Edges(const char* key, std::array<float, 4>& out) const {
  if (const json::Json* j = Find(key)) {
    if (j->is_array() && j->size() == 4) {
      std::array<float, 4> v{};
      bool ok = true;
      // The loop goes on after a bad entry, but `ok` then keeps the partly filled copy from
      // reaching `out`.
      for (size_t i = 0; i < 4; ++i) {
        if (!(*j)[i].is_number()) ok = false;
        else v[i] = (*j)[i].get<float>();
      }
      if (ok) {
        out = v;
        return;
      }
    } else if (j->is_object()) {
      static const char* kNames[4] = {"left", "bottom", "right", "top"};
      // The object form starts from the current values, so edges may be left out: {"top": 8} over
      // 1, 2, 3, 4 gives 1, 2, 3, 8. The order of kNames is the index order of the array. One edge
      // of the wrong type refuses them all.
      std::array<float, 4> v = out;
      bool ok = true;
      for (size_t i = 0; i < 4; ++i) {
        auto it = j->find(kNames[i]);
        if (it == j->end()) continue;
        if (!it->is_number()) ok = false;
        else v[i] = it->get<float>();
      }
      if (ok) {
        out = v;
        return;
      }
    }
    Wrong(key, "[left, bottom, right, top]", *j);
  }
}

json::Json FloatToJson(float f) { return json::FloatForJson(f); }

json::Json VecToJson(Vec2 v) { return json::Json::array({json::FloatForJson(v.x), json::FloatForJson(v.y)}); }

json::Json EdgesToJson(const std::array<float, 4>& e) {
  return json::Json::array(
      {json::FloatForJson(e[0]), json::FloatForJson(e[1]), json::FloatForJson(e[2]), json::FloatForJson(e[3])});
}

GameObject* ResolveRelativePath(const GameObject& from, std::string_view path) {
  if (path.empty()) return nullptr;
  const GameObject* at = &from;
  // From X in Root/A/X, "../../B" climbs to A, then to Root, and looks for "B" there. Climbing
  // past a root gives null.
  while (path.substr(0, 3) == "../" || path == "..") {
    at = at->Parent();
    if (!at) return nullptr;
    // A bare ".." has no third character to strip, so it ends as an empty path, as "../" does;
    // both mean the parent itself.
    path = path.size() > 3 ? path.substr(3) : std::string_view();
  }
  if (path.empty()) return const_cast<GameObject*>(at);
  if (path == ".") return const_cast<GameObject*>(at);
  return at->Find(path);
}

// From Root/A/X to Root/B, the climb passes X and A and stops at Root with `ups` at 2, giving
// "../../B". An object to itself gives ".", which keeps the empty result for objects in different
// trees.
std::string RelativePathBetween(const GameObject& from, const GameObject& to) {
  // Up from `from` to the first ancestor that contains `to`, then down.
  int ups = 0;
  for (const GameObject* a = &from; a; a = a->Parent(), ++ups) {
    if (!to.IsSelfOrDescendantOf(a)) continue;
    std::vector<const GameObject*> down;
    // Collected from `to` upwards, so the names are written in reverse below.
    for (const GameObject* d = &to; d != a; d = d->Parent()) down.push_back(d);
    std::string out;
    // The last ".." gets no slash when nothing follows: from X to Root the path is "../..".
    for (int i = 0; i < ups; ++i) out += i + 1 < ups || !down.empty() ? "../" : "..";
    for (size_t i = down.size(); i-- > 0;) {
      out += down[i]->Name();
      if (i > 0) out += "/";
    }
    return out.empty() ? "." : out;
  }
  return {};
}

}  // namespace sl
