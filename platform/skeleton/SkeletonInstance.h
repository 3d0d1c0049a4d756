#pragma once
// One animated model built from shared skeleton data: its current skin, what
// each slot shows, and the animation playing on each track.
//
// What a slot shows (what a renderer draws, in slot order):
//   1. an attachment set on the slot by hand (SetAttachment), until the next
//      SetSlotsToSetupPose;
//   2. otherwise the attachment the animations' keys give it now (a later
//      track over an earlier one);
//   3. otherwise the current skin's attachment for the slot;
//   4. otherwise the slot's setup attachment, or nothing.
//
// Bones take the setup pose moved by the animations' timelines at each
// track's time; Pictures() gives where each shown attachment's corners are.
// So a skin change shows at once, and SetSlotsToSetupPose puts every slot
// back to what the skin and the setup pose give.
//
// Unknown skin, slot, attachment and animation names are logged as warnings
// and change nothing. The instance is stepped by its owner (Update); it
// starts nothing asynchronous.
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/skeleton/SkeletonData.h"
#include "platform/skeleton/Skin.h"

namespace sl {

struct TrackEntry {
  std::string animation;
  bool loop = false;
  double duration = 0.0;
  double time = 0.0;        // seconds into the current pass, 0 .. duration
  int completedLoops = 0;   // passes finished so far
  bool complete = false;    // a non-looping animation reached its end
};

// A point in skeleton units, y up.
struct SkeletonPoint {
  float x = 0.0f;
  float y = 0.0f;
};

// A bone's place in the figure: world = [a b; c d] * local + (x, y).
struct BoneWorld {
  float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f;
  float x = 0.0f, y = 0.0f;
  SkeletonPoint Apply(SkeletonPoint p) const { return {a * p.x + b * p.y + x, c * p.x + d * p.y + y}; }
};

// A bone's own pose now (setup plus animation).
struct BonePose {
  float x = 0.0f;
  float y = 0.0f;
  float rotation = 0.0f;
  float scaleX = 1.0f;
  float scaleY = 1.0f;
};

// One shown attachment: its corners bottom-left, top-left, top-right,
// bottom-right in the figure's space.
struct SlotPicture {
  const SlotData* slot = nullptr;
  const Attachment* attachment = nullptr;
  SkeletonPoint corners[4];
};

struct DrawnSlot {
  const SlotData* slot = nullptr;
  const Attachment* attachment = nullptr;  // nothing shown when null
};

class SkeletonInstance {
 public:
  // Called when a pass of an animation ends: (track, animation name).
  using CompleteHandler = std::function<void(int, const std::string&)>;

  explicit SkeletonInstance(std::shared_ptr<const SkeletonData> data);

  const SkeletonData& Data() const { return *data_; }

  // A skin of the data; null (with a warning) when there is none of that name.
  const Skin* FindSkin(std::string_view name) const;
  // A new skin named `newName` made of the named skins in order, later ones
  // replacing earlier ones on the same slot. Unknown names are warned about
  // and skipped.
  Skin CombineSkins(std::string newName, const std::vector<std::string>& skinNames) const;

  // Shows `skin` (a copy is kept, so the caller may change or drop its own).
  void SetSkin(const Skin& skin);
  // Shows the data's skin of that name; false (with a warning, nothing
  // changed) when there is none.
  bool SetSkin(std::string_view name);
  void ClearSkin();
  const Skin* CurrentSkin() const { return skin_ ? &*skin_ : nullptr; }

  // Forgets every attachment set by hand.
  void SetSlotsToSetupPose();
  // Shows the attachment of that name on the slot, looked up in the current
  // skin, the setup pose and then every skin of the data for that slot; an
  // empty name empties the slot. False (with a warning) for an unknown slot
  // or attachment.
  bool SetAttachment(std::string_view slot, std::string_view attachmentName);

  // What the slot shows now; null when nothing (or no such slot).
  const Attachment* GetAttachment(std::string_view slot) const;
  // Every slot in draw order with what it shows.
  std::vector<DrawnSlot> DrawOrder() const;

  // A bone's pose now; the setup pose of nothing for an unknown name.
  BonePose GetBonePose(std::string_view bone) const;
  // Every bone's place, in bone order.
  std::vector<BoneWorld> BoneWorlds() const;
  // Every shown attachment in draw order, placed.
  std::vector<SlotPicture> Pictures() const;

  // Starts the named animation on `track` (0 or more) from its beginning.
  // False (with a warning, the track unchanged) for an unknown name or a
  // negative track.
  bool SetAnimation(int track, std::string_view name, bool loop);
  void ClearTrack(int track);
  void ClearTracks();
  // The animation on the track, or null.
  const TrackEntry* GetCurrent(int track) const;

  // Advances every track by `deltaSeconds` (negative counts as 0).
  void Update(double deltaSeconds);
  void SetCompleteHandler(CompleteHandler handler) { onComplete_ = std::move(handler); }

 private:
  std::shared_ptr<const SkeletonData> data_;
  std::optional<Skin> skin_;
  // Per slot: the attachment set by hand; `hasOverride_` marks an empty one.
  std::vector<std::optional<Attachment>> override_;
  std::vector<bool> hasOverride_;
  std::vector<std::optional<TrackEntry>> tracks_;
  CompleteHandler onComplete_;

  BonePose PoseOf(int bone) const;
  const Attachment* Resolve(const SlotData& slot, std::string_view attachmentName) const;
};

}  // namespace sl
