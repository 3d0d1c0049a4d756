#pragma once
// Skeleton data of an animated 2D model: what the model can show, read once
// from its data asset and shared by every instance.
//
// The data asset is a UTF-8 JSON object:
//
//   {
//     "name": "Nvzhujue",                          (optional)
//     "slots": [                                   (draw order, back to front)
//       { "name": "body", "attachment": "body_base", "path": "Performer/body_base.png" },
//       { "name": "hair" },                        (empty in the setup pose)
//       ...
//     ],
//     "skins": [                                   (optional)
//       { "name": "Suti",
//         "attachments": {                         (slot name -> attachment)
//           "body": { "name": "suti_body", "path": "Performer/suti_body.png" },
//           "face": "face_plain"                   (shorthand: path = name)
//         } },
//       ...
//     ],
//     "animations": [                              (optional)
//       { "name": "animation", "duration": 2.0 }, ...
//     ]
//   }
//
// Figures that move add (all optional, older files read as before):
//
//     "bones": [                                   (parents before children)
//       { "name": "root" },
//       { "name": "head", "parent": "root", "x": 0, "y": 120,
//         "rotation": 0, "scaleX": 1, "scaleY": 1 }, ...
//     ],
//     slots:       "bone": "head"                  (default: the figure's origin)
//     attachments: "x", "y", "width", "height", "rotation"
//                  (the picture's centre, size and turn on its bone; in a
//                  slot's setup attachment they stand beside "attachment")
//     animations:  "bones": { "head": {
//                     "translate": [ { "time": 0, "x": 0, "y": 0 }, ... ],
//                     "rotate":    [ { "time": 0, "angle": 0 }, ... ],
//                     "scale":     [ { "time": 0, "x": 1, "y": 1 }, ... ] } },
//                  "slots": { "face": {
//                     "attachment": [ { "time": 0, "name": "face_plain" }, ... ] } }
//
// Units are skeleton units, y up, angles in degrees counter-clockwise. Key
// values are offsets from the setup pose (translate, rotate) or factors of it
// (scale), interpolated linearly between keys; an attachment key holds until
// the next. A slot, skin or timeline that names a bone or slot the figure
// does not have is an error, and so is an attachment key that names an
// attachment no skin or setup pose gives that slot.
//
// A slot's "attachment" is its setup attachment (absent or empty: the slot
// shows nothing in the setup pose); its "path" is that attachment's image and
// defaults to the attachment name. Image paths are relative paths under the
// content root ("..", absolute paths and backslashes are refused). Slot, skin
// and animation names are unique and not empty; a skin may name only slots
// that exist; a duration is a finite number of seconds, 0 or more.
//
// Anything else is an error: Parse reports the first one (logged, and in
// `error` when given) and returns nothing. Unknown members are ignored.
#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/skeleton/Skin.h"

namespace sl {

struct BoneData {
  std::string name;
  int index = 0;
  int parent = -1;  // -1: the figure's origin
  float x = 0.0f;
  float y = 0.0f;
  float rotation = 0.0f;
  float scaleX = 1.0f;
  float scaleY = 1.0f;
};

struct SlotData {
  std::string name;
  int index = 0;                    // place in the draw order
  int bone = -1;                    // -1: the figure's origin
  std::optional<Attachment> setup;  // none: empty in the setup pose
};

// One timeline key: (time, a, b); rotate keys use `a` alone.
struct CurveKey {
  double time = 0.0;
  float a = 0.0f;
  float b = 0.0f;
};

struct BoneTimeline {
  int bone = 0;
  std::vector<CurveKey> translate;
  std::vector<CurveKey> rotate;
  std::vector<CurveKey> scale;
};

struct AttachmentKey {
  double time = 0.0;
  std::string name;  // empty: the slot shows nothing
};

struct SlotTimeline {
  int slot = 0;
  std::vector<AttachmentKey> attachment;
};

struct AnimationData {
  std::string name;
  double duration = 0.0;
  std::vector<BoneTimeline> bones;
  std::vector<SlotTimeline> slots;
};

class SkeletonData {
 public:
  // `source` names the asset in log lines.
  static std::shared_ptr<const SkeletonData> Parse(std::string_view bytes, std::string* error = nullptr,
                                                   std::string_view source = "skeleton data");
  // Reads and parses a file; a missing or unreadable file is an error too.
  static std::shared_ptr<const SkeletonData> Load(const std::string& path, std::string* error = nullptr);

  const std::string& Name() const { return name_; }
  const std::vector<BoneData>& Bones() const { return bones_; }
  const BoneData* FindBone(std::string_view name) const;
  const std::vector<SlotData>& Slots() const { return slots_; }
  const SlotData* FindSlot(std::string_view name) const;
  int FindSlotIndex(std::string_view name) const;  // -1 when absent

  // Skins in file order.
  const std::vector<Skin>& Skins() const { return skins_; }
  const Skin* FindSkin(std::string_view name) const;

  const std::vector<AnimationData>& Animations() const { return animations_; }
  const AnimationData* FindAnimation(std::string_view name) const;

 private:
  std::string name_;
  std::vector<BoneData> bones_;
  std::vector<SlotData> slots_;
  std::vector<Skin> skins_;
  std::vector<AnimationData> animations_;
};

}  // namespace sl
