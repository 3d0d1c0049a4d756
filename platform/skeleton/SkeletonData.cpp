/*
 * Turns the bytes of a skeleton asset into a finished, read-only SkeletonData, or refuses the
 * asset as a whole with one message. Parse reads bones, slots, skins and animations in that order,
 * because later sections look up names stored by earlier ones. The reading helpers throw Failure
 * with the place and the reason, and Parse turns that into a log line, the caller's error text and
 * a null result. Load feeds a file into Parse. The Find methods serve both the half-built object
 * during parsing and users of the finished one.
 */
#include "platform/skeleton/SkeletonData.h"

#include <algorithm>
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

// Not derived from std::exception, so Parse needs a catch clause of its own for it. The message
// already holds the place of the error, because the helpers get it through `where`.
struct Failure {
  std::string message;
};

// An absent member and a null one count the same: a failure when required, empty text otherwise. A
// required text may still be "", so callers that need a name test for emptiness themselves.
std::string Str(const Json& j, const char* key, const std::string& where, bool required) {
  auto it = j.find(key);
  if (it == j.end() || it->is_null()) {
    if (required) throw Failure{where + ": \"" + key + "\" is missing"};
    return {};
  }
  if (!it->is_string()) throw Failure{where + ": \"" + key + "\" must be a text"};
  return it->get<std::string>();
}

// Returns the path it was given, so the check can stand inside an expression. Both setup
// attachments and skin attachments go through it.
std::string CheckedPath(std::string path, const std::string& where) {
  if (!paths::IsSafeRelative(path)) {
    throw Failure{where + ": image path \"" + path + "\" must be a relative path inside the content folder"};
  }
  return path;
}

float Num(const Json& j, const char* key, float fallback, const std::string& where) {
  auto it = j.find(key);
  if (it == j.end() || it->is_null()) return fallback;
  if (!it->is_number()) throw Failure{where + ": \"" + key + "\" must be a number"};
  double v = it->get<double>();
  // NaN compares false with the limit, so the isfinite test is needed to catch it. The limit
  // itself is allowed: 1000000 passes and 1000001 is refused. The check runs on the double, before
  // the narrowing to float.
  if (!std::isfinite(v) || std::abs(v) > 1e6) throw Failure{where + ": \"" + key + "\" is out of range"};
  return static_cast<float>(v);
}

AttachmentPlacement ReadPlacement(const Json& j, const std::string& where) {
  AttachmentPlacement p;
  p.x = Num(j, "x", 0.0f, where);
  p.y = Num(j, "y", 0.0f, where);
  p.width = Num(j, "width", 0.0f, where);
  p.height = Num(j, "height", 0.0f, where);
  p.rotation = Num(j, "rotation", 0.0f, where);
  // Zero is kept as a legal size; SkeletonInstance::Pictures replaces it with the default side.
  if (p.width < 0 || p.height < 0) throw Failure{where + ": a size must be 0 or more"};
  return p;
}

// An absent or null curve gives no keys, which leaves the setup pose alone when sampled.
// `fallback` is the value that changes nothing, 0 for offsets and 1 for factors, and stands in for
// a missing component: a scale key with just "x": 2 becomes a = 2, b = 1.
std::vector<CurveKey> ReadCurve(const Json& j, const char* key, bool twoValues, float fallback,
                                const std::string& where) {
  std::vector<CurveKey> out;
  auto it = j.find(key);
  if (it == j.end() || it->is_null()) return out;
  if (!it->is_array()) throw Failure{where + ": \"" + key + "\" must be an array of keys"};
  for (const Json& k : *it) {
    std::string kw = where + " " + key + " key";
    if (!k.is_object()) throw Failure{kw + " must be an object"};
    CurveKey c;
    c.time = Num(k, "time", 0.0f, kw);
    if (c.time < 0) throw Failure{kw + ": \"time\" must be 0 or more"};
    if (twoValues) {
      c.a = Num(k, "x", fallback, kw);
      c.b = Num(k, "y", fallback, kw);
    } else {
      c.a = Num(k, "angle", fallback, kw);
    }
    out.push_back(c);
  }
  // Sampling walks the keys in rising time, while the file may list them in any order. The stable
  // sort keeps keys of equal time in file order, so the one written last stays last.
  std::stable_sort(out.begin(), out.end(), [](const CurveKey& a, const CurveKey& b) { return a.time < b.time; });
  return out;
}

// The text form sets name and path to the same string and leaves the placement at its defaults:
// "face_plain" gives name "face_plain" and path "face_plain". The object form falls back to the
// name when its path is absent or empty.
Attachment ReadAttachment(const Json& j, const std::string& where) {
  Attachment a;
  if (j.is_string()) {
    a.name = j.get<std::string>();
    a.path = a.name;
  } else if (j.is_object()) {
    a.name = Str(j, "name", where, true);
    a.path = Str(j, "path", where, false);
    if (a.path.empty()) a.path = a.name;
    a.placement = ReadPlacement(j, where);
  } else {
    throw Failure{where + ": an attachment must be a text or an object"};
  }
  if (a.name.empty()) throw Failure{where + ": attachment name is empty"};
  // Checked after both forms have met, so a name that serves as the path has to pass as well.
  a.path = CheckedPath(a.path, where);
  return a;
}

}  // namespace

// The object is filled while still mutable and leaves as a pointer to const. On a failure the
// half-filled object is released with the local pointer, so the caller sees either complete data
// or null.
std::shared_ptr<const SkeletonData> SkeletonData::Parse(std::string_view bytes, std::string* error,
                                                        std::string_view source) {
  auto data = std::make_shared<SkeletonData>();
  try {
    Json root = json::Parse(bytes);
    // A discarded value is not an object either, so this test stands first to give a syntax error
    // its own message.
    if (root.is_discarded()) throw Failure{"not valid JSON"};
    if (!root.is_object()) throw Failure{"the top level must be an object"};
    data->name_ = Str(root, "name", "skeleton", false);

    auto bones = root.find("bones");
    if (bones != root.end() && !bones->is_null()) {
      if (!bones->is_array()) throw Failure{"\"bones\" must be an array"};
      for (size_t i = 0; i < bones->size(); ++i) {
        const Json& b = (*bones)[i];
        std::string where = "bone " + std::to_string(i);
        if (!b.is_object()) throw Failure{where + " must be an object"};
        BoneData bone;
        bone.name = Str(b, "name", where, true);
        if (bone.name.empty()) throw Failure{where + ": name is empty"};
        where = "bone \"" + bone.name + "\"";
        if (data->FindBone(bone.name)) throw Failure{where + " appears twice"};
        std::string parent = Str(b, "parent", where, false);
        if (!parent.empty()) {
          // The search covers the bones stored so far, and the current one is pushed at the end of
          // the pass. A parent therefore has a lower index than its child, which rules out cycles
          // and self-parenting and lets SkeletonInstance::BoneWorlds finish in one forward pass.
          const BoneData* p = data->FindBone(parent);
          if (!p) throw Failure{where + ": parent \"" + parent + "\" names no bone before it"};
          bone.parent = p->index;
        }
        // The index equals the position in the vector; children, slots and timelines keep it and
        // use it as a subscript.
        bone.index = static_cast<int>(data->bones_.size());
        bone.x = Num(b, "x", 0.0f, where);
        bone.y = Num(b, "y", 0.0f, where);
        bone.rotation = Num(b, "rotation", 0.0f, where);
        bone.scaleX = Num(b, "scaleX", 1.0f, where);
        bone.scaleY = Num(b, "scaleY", 1.0f, where);
        data->bones_.push_back(std::move(bone));
      }
    }

    auto slots = root.find("slots");
    // Slots are the one required section, so absent or null is refused here, though an empty array
    // is accepted.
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
      // SkeletonInstance sizes its overrides by the slot count and addresses them with this index.
      slot.index = static_cast<int>(data->slots_.size());
      std::string boneName = Str(s, "bone", where, false);
      if (!boneName.empty()) {
        const BoneData* bone = data->FindBone(boneName);
        if (!bone) throw Failure{where + ": bone \"" + boneName + "\" names no bone of the skeleton"};
        slot.bone = bone->index;
      }
      std::string setup = Str(s, "attachment", where, false);
      // Without a setup attachment, the slot's "path" and placement members are not read at all.
      // With "attachment": "body_base" and no path, the name and the path both become "body_base".
      if (!setup.empty()) {
        std::string path = Str(s, "path", where, false);
        slot.setup = Attachment{setup, CheckedPath(path.empty() ? setup : path, where), ReadPlacement(s, where)};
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
            // A skin stores its attachments under the slot's name instead of an index, so an
            // unknown name has to be caught here; a later lookup by real slot names would simply
            // not find the entry.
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
        // Required, so absent and null are refused alike. It is read without Num, which keeps the
        // full double and does not apply the limit of 1e6.
        if (d == a.end() || !d->is_number()) throw Failure{where + ": \"duration\" must be a number"};
        anim.duration = d->get<double>();
        if (!std::isfinite(anim.duration) || anim.duration < 0) {
          throw Failure{where + ": \"duration\" must be 0 or more seconds"};
        }
        auto boneLines = a.find("bones");
        if (boneLines != a.end() && !boneLines->is_null()) {
          if (!boneLines->is_object()) throw Failure{where + ": \"bones\" must be an object"};
          for (auto it = boneLines->begin(); it != boneLines->end(); ++it) {
            std::string lw = where + " bone \"" + it.key() + "\"";
            // The pointer stays valid through this pass because the bones vector no longer grows
            // once its section is read.
            const BoneData* bone = data->FindBone(it.key());
            if (!bone) throw Failure{lw + " names no bone of the skeleton"};
            if (!it.value().is_object()) throw Failure{lw + " must be an object"};
            BoneTimeline line;
            line.bone = bone->index;
            // Translate and rotate are offsets, so missing components become 0; scale is a factor,
            // so they become 1. Rotate passes false for twoValues, which reads "angle" into `a`
            // and leaves `b` at 0.
            line.translate = ReadCurve(it.value(), "translate", true, 0.0f, lw);
            line.rotate = ReadCurve(it.value(), "rotate", false, 0.0f, lw);
            line.scale = ReadCurve(it.value(), "scale", true, 1.0f, lw);
            anim.bones.push_back(std::move(line));
          }
        }
        auto slotLines = a.find("slots");
        if (slotLines != a.end() && !slotLines->is_null()) {
          if (!slotLines->is_object()) throw Failure{where + ": \"slots\" must be an object"};
          for (auto it = slotLines->begin(); it != slotLines->end(); ++it) {
            std::string lw = where + " slot \"" + it.key() + "\"";
            const SlotData* slot = data->FindSlot(it.key());
            if (!slot) throw Failure{lw + " names no slot of the skeleton"};
            if (!it.value().is_object()) throw Failure{lw + " must be an object"};
            SlotTimeline line;
            line.slot = slot->index;
            auto keys = it.value().find("attachment");
            if (keys != it.value().end() && !keys->is_null()) {
              if (!keys->is_array()) throw Failure{lw + ": \"attachment\" must be an array of keys"};
              for (const Json& k : *keys) {
                if (!k.is_object()) throw Failure{lw + ": an attachment key must be an object"};
                AttachmentKey key;
                key.time = Num(k, "time", 0.0f, lw);
                if (key.time < 0) throw Failure{lw + ": \"time\" must be 0 or more"};
                key.name = Str(k, "name", lw, false);
                // An empty name hides the slot and needs no attachment behind it, so the lookup is
                // skipped.
                if (!key.name.empty()) {
                  // A key is known when the slot's setup attachment or some skin's attachment for
                  // this same slot bears its name. These are places SkeletonInstance::Resolve also
                  // searches, so an accepted key can be resolved whichever skin is worn. If "face"
                  // has no setup and one skin gives it "face_plain", that name passes and
                  // "face_sad" is refused.
                  bool known = slot->setup && slot->setup->name == key.name;
                  for (const Skin& skin : data->skins_) {
                    const Attachment* att = skin.GetAttachment(slot->name);
                    known = known || (att && att->name == key.name);
                  }
                  if (!known) throw Failure{lw + ": no skin or setup pose has an attachment \"" + key.name + "\""};
                }
                line.attachment.push_back(std::move(key));
              }
              // GetAttachment keeps the last key that is not later than the track time, so it
              // relies on this order; of two keys with equal times, the one later in the file
              // takes effect.
              std::stable_sort(line.attachment.begin(), line.attachment.end(),
                               [](const AttachmentKey& x, const AttachmentKey& y) { return x.time < y.time; });
            }
            anim.slots.push_back(std::move(line));
          }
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
  // A string reused from an earlier failed call would otherwise keep its old message.
  if (error) error->clear();
  return data;
}

// Opened in binary mode so the bytes reach the parser without newline translation. The path
// doubles as the source name in Parse's log lines.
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
  // Parse takes a view; the temporary string lives until the call returns, so the view stays valid
  // throughout.
  return Parse(buffer.str(), error, path);
}

// A linear, exact comparison that returns a pointer into the vector. During Parse such a pointer
// lasts until the next bone is pushed; in finished data it lasts as long as the SkeletonData
// object.
const BoneData* SkeletonData::FindBone(std::string_view name) const {
  for (const auto& b : bones_) {
    if (b.name == name) return &b;
  }
  return nullptr;
}

// Parse refuses repeated names, so the first match is the sole one. Parse itself relies on the
// null result here to detect duplicates.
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

// Tracks store an animation's name, so the instance calls this again whenever it poses a bone or
// picks an attachment from a track.
const AnimationData* SkeletonData::FindAnimation(std::string_view name) const {
  for (const auto& a : animations_) {
    if (a.name == name) return &a;
  }
  return nullptr;
}

}  // namespace sl
