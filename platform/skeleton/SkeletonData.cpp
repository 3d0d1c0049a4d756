#include "platform/skeleton/SkeletonData.h"

#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/json/Json.h"

namespace sl {

namespace {

using json::Json;

struct Failure {
  std::string message;
};

std::string Str(const Json& j, const char* key, const std::string& where, bool required) {
  auto it = j.find(key);
  if (it == j.end() || it->is_null()) {
    if (required) throw Failure{where + ": \"" + key + "\" is missing"};
    return {};
  }
  if (!it->is_string()) throw Failure{where + ": \"" + key + "\" must be a text"};
  return it->get<std::string>();
}

std::string CheckedPath(std::string path, const std::string& where) {
  if (!paths::IsSafeRelative(path)) {
    throw Failure{where + ": image path \"" + path + "\" must be a relative path inside the content folder"};
  }
  return path;
}

Attachment ReadAttachment(const Json& j, const std::string& where) {
  Attachment a;
  if (j.is_string()) {
    a.name = j.get<std::string>();
    a.path = a.name;
  } else if (j.is_object()) {
    a.name = Str(j, "name", where, true);
    a.path = Str(j, "path", where, false);
    if (a.path.empty()) a.path = a.name;
  } else {
    throw Failure{where + ": an attachment must be a text or an object"};
  }
  if (a.name.empty()) throw Failure{where + ": attachment name is empty"};
  a.path = CheckedPath(a.path, where);
  return a;
}

}  // namespace

std::shared_ptr<const SkeletonData> SkeletonData::Parse(std::string_view bytes, std::string* error,
                                                        std::string_view source) {
  auto data = std::make_shared<SkeletonData>();
  try {
    Json root = json::Parse(bytes);
    if (root.is_discarded()) throw Failure{"not valid JSON"};
    if (!root.is_object()) throw Failure{"the top level must be an object"};
    data->name_ = Str(root, "name", "skeleton", false);

    auto slots = root.find("slots");
    if (slots == root.end() || !slots->is_array()) throw Failure{"\"slots\" must be an array"};
    for (size_t i = 0; i < slots->size(); ++i) {
      const Json& s = (*slots)[i];
      std::string where = "slot " + std::to_string(i);
      if (!s.is_object()) throw Failure{where + " must be an object"};
      SlotData slot;
      slot.name = Str(s, "name", where, true);
      if (slot.name.empty()) throw Failure{where + ": name is empty"};
      where = "slot \"" + slot.name + "\"";
      if (data->FindSlot(slot.name)) throw Failure{where + " appears twice"};
      slot.index = static_cast<int>(data->slots_.size());
      std::string setup = Str(s, "attachment", where, false);
      if (!setup.empty()) {
        std::string path = Str(s, "path", where, false);
        slot.setup = Attachment{setup, CheckedPath(path.empty() ? setup : path, where)};
      }
      data->slots_.push_back(std::move(slot));
    }

    auto skins = root.find("skins");
    if (skins != root.end() && !skins->is_null()) {
      if (!skins->is_array()) throw Failure{"\"skins\" must be an array"};
      for (size_t i = 0; i < skins->size(); ++i) {
        const Json& k = (*skins)[i];
        std::string where = "skin " + std::to_string(i);
        if (!k.is_object()) throw Failure{where + " must be an object"};
        std::string name = Str(k, "name", where, true);
        if (name.empty()) throw Failure{where + ": name is empty"};
        where = "skin \"" + name + "\"";
        if (data->FindSkin(name)) throw Failure{where + " appears twice"};
        Skin skin(name);
        auto atts = k.find("attachments");
        if (atts != k.end() && !atts->is_null()) {
          if (!atts->is_object()) throw Failure{where + ": \"attachments\" must be an object"};
          for (auto it = atts->begin(); it != atts->end(); ++it) {
            std::string slotWhere = where + " slot \"" + it.key() + "\"";
            if (!data->FindSlot(it.key())) throw Failure{slotWhere + " names no slot of the skeleton"};
            skin.SetAttachment(it.key(), ReadAttachment(it.value(), slotWhere));
          }
        }
        data->skins_.push_back(std::move(skin));
      }
    }

    auto anims = root.find("animations");
    if (anims != root.end() && !anims->is_null()) {
      if (!anims->is_array()) throw Failure{"\"animations\" must be an array"};
      for (size_t i = 0; i < anims->size(); ++i) {
        const Json& a = (*anims)[i];
        std::string where = "animation " + std::to_string(i);
        if (!a.is_object()) throw Failure{where + " must be an object"};
        AnimationData anim;
        anim.name = Str(a, "name", where, true);
        if (anim.name.empty()) throw Failure{where + ": name is empty"};
        where = "animation \"" + anim.name + "\"";
        if (data->FindAnimation(anim.name)) throw Failure{where + " appears twice"};
        auto d = a.find("duration");
        if (d == a.end() || !d->is_number()) throw Failure{where + ": \"duration\" must be a number"};
        anim.duration = d->get<double>();
        if (!std::isfinite(anim.duration) || anim.duration < 0) {
          throw Failure{where + ": \"duration\" must be 0 or more seconds"};
        }
        data->animations_.push_back(std::move(anim));
      }
    }
  } catch (const Failure& f) {
    Log::Error("Skeleton data " + std::string(source) + " refused: " + f.message);
    if (error) *error = f.message;
    return nullptr;
  } catch (const std::exception& e) {
    // nlohmann throws on surprises such as numbers out of range.
    Log::Error("Skeleton data " + std::string(source) + " refused: " + e.what());
    if (error) *error = e.what();
    return nullptr;
  }
  if (error) error->clear();
  return data;
}

std::shared_ptr<const SkeletonData> SkeletonData::Load(const std::string& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::string message = "cannot read " + path;
    Log::Error("Skeleton data refused: " + message);
    if (error) *error = message;
    return nullptr;
  }
  std::ostringstream buffer;
  buffer << in.rdbuf();
  return Parse(buffer.str(), error, path);
}

const SlotData* SkeletonData::FindSlot(std::string_view name) const {
  for (const auto& s : slots_) {
    if (s.name == name) return &s;
  }
  return nullptr;
}

int SkeletonData::FindSlotIndex(std::string_view name) const {
  const SlotData* s = FindSlot(name);
  return s ? s->index : -1;
}

const Skin* SkeletonData::FindSkin(std::string_view name) const {
  for (const auto& s : skins_) {
    if (s.Name() == name) return &s;
  }
  return nullptr;
}

const AnimationData* SkeletonData::FindAnimation(std::string_view name) const {
  for (const auto& a : animations_) {
    if (a.name == name) return &a;
  }
  return nullptr;
}

}  // namespace sl
