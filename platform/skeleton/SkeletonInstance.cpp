/*
 * Plays one SkeletonData, which may be shared, with state of its own: a worn skin, slot overrides
 * and animation tracks. Update moves the tracks' clocks and reports finished passes; poses and
 * pictures are not stored but worked out from the current state on request. Pictures combines
 * BoneWorlds, which places the bones, with GetAttachment, which picks a slot's image. That choice
 * goes from override to attachment keys, then the worn skin, then the setup pose. Returned
 * attachment pointers may refer to the instance's own skin or overrides, so they should not be
 * kept across changes to it.
 */
#include "platform/skeleton/SkeletonInstance.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"

namespace sl {

namespace {
// A track number far beyond any real use is a caller's mistake, not a reason
// to allocate.
constexpr int kMaxTracks = 64;
// Limits the handler calls, not the loop count: 250 passes in one update add 250 to completedLoops
// but make 100 calls.
constexpr int kMaxCompletionsPerUpdate = 100;
}  // namespace

SkeletonInstance::SkeletonInstance(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
  if (!data_) throw std::invalid_argument("SkeletonInstance needs skeleton data");
  // Two parallel arrays, indexed by slot, because an empty override has two meanings: with the
  // flag off the slot is not overridden, with it on the slot is forced to show nothing.
  override_.resize(data_->Slots().size());
  hasOverride_.resize(data_->Slots().size(), false);
}

const Skin* SkeletonInstance::FindSkin(std::string_view name) const {
  const Skin* skin = data_->FindSkin(name);
  if (!skin) Log::Warning("Skeleton " + data_->Name() + ": no skin named \"" + std::string(name) + "\"");
  return skin;
}

// Unknown names are logged and skipped, so the result may hold fewer skins than asked for, or
// none. The instance keeps its current skin until the result is passed to SetSkin.
Skin SkeletonInstance::CombineSkins(std::string newName, const std::vector<std::string>& skinNames) const {
  Skin combined(std::move(newName));
  for (const auto& name : skinNames) {
    if (const Skin* skin = FindSkin(name)) combined.AddSkin(*skin);
  }
  return combined;
}

// Stores a copy, so a temporary from CombineSkins may be passed. Overrides stay in place and still
// win over the new skin.
void SkeletonInstance::SetSkin(const Skin& skin) { skin_ = skin; }

bool SkeletonInstance::SetSkin(std::string_view name) {
  const Skin* skin = FindSkin(name);
  if (!skin) return false;
  skin_ = *skin;
  return true;
}

void SkeletonInstance::ClearSkin() { skin_.reset(); }

// Drops the overrides and nothing else. Tracks and the worn skin remain, and they still come
// before the setup attachment.
void SkeletonInstance::SetSlotsToSetupPose() {
  for (size_t i = 0; i < override_.size(); ++i) {
    override_[i].reset();
    hasOverride_[i] = false;
  }
}

bool SkeletonInstance::SetAttachment(std::string_view slotName, std::string_view attachmentName) {
  int index = data_->FindSlotIndex(slotName);
  if (index < 0) {
    Log::Warning("Skeleton " + data_->Name() + ": no slot named \"" + std::string(slotName) + "\"");
    return false;
  }
  if (attachmentName.empty()) {
    override_[index].reset();
    // Flag on with an empty override: GetAttachment then returns null without looking at tracks,
    // skin or setup.
    hasOverride_[index] = true;
    return true;
  }
  const Attachment* found = nullptr;
  if (skin_) {
    const Attachment* a = skin_->GetAttachment(slotName);
    if (a && a->name == attachmentName) found = a;
  }
  if (!found) found = Resolve(data_->Slots()[index], attachmentName);
  if (!found) {
    Log::Warning("Skeleton " + data_->Name() + ": slot \"" + std::string(slotName) + "\" has no attachment \"" +
                 std::string(attachmentName) + "\"");
    return false;
  }
  // A copy, so the override survives when the skin it was found in is replaced or cleared.
  override_[index] = *found;
  hasOverride_[index] = true;
  return true;
}

// Searches the worn skin, then the setup attachment, then the data's skins in file order. The worn
// skin comes first so that its version wins when several share a name; the last step lets a key
// show an attachment from a skin that is not worn.
const Attachment* SkeletonInstance::Resolve(const SlotData& slot, std::string_view attachmentName) const {
  if (skin_) {
    const Attachment* a = skin_->GetAttachment(slot.name);
    if (a && a->name == attachmentName) return a;
  }
  if (slot.setup && slot.setup->name == attachmentName) return &*slot.setup;
  for (const Skin& skin : data_->Skins()) {
    const Attachment* a = skin.GetAttachment(slot.name);
    if (a && a->name == attachmentName) return a;
  }
  return nullptr;
}

const Attachment* SkeletonInstance::GetAttachment(std::string_view slotName) const {
  int index = data_->FindSlotIndex(slotName);
  if (index < 0) return nullptr;
  if (hasOverride_[index]) return override_[index] ? &*override_[index] : nullptr;
  const SlotData& slotData = data_->Slots()[index];
  // The latest key at or before the track's time, later tracks first.
  for (size_t t = tracks_.size(); t-- > 0;) {
    if (!tracks_[t]) continue;
    const AnimationData* anim = data_->FindAnimation(tracks_[t]->animation);
    if (!anim) continue;
    for (const SlotTimeline& line : anim->slots) {
      if (line.slot != index || line.attachment.empty()) continue;
      const AttachmentKey* key = nullptr;
      for (const AttachmentKey& k : line.attachment) {
        // Time is a sum of frame steps and may end a hair short of a key; the tolerance counts
        // 0.9999999999 as having reached a key at 1.0. The scan does not stop at a match, so the
        // latest one remains.
        if (k.time <= tracks_[t]->time + 1e-9) key = &k;
      }
      // Before its first key a timeline has no say, and the search goes on to lower tracks, skin
      // and setup. A key with an empty name is different: it ends the search with nothing shown.
      if (!key) continue;
      if (key->name.empty()) return nullptr;
      if (const Attachment* a = Resolve(slotData, key->name)) return a;
    }
  }
  if (skin_) {
    if (const Attachment* a = skin_->GetAttachment(slotName)) return a;
  }
  const SlotData& slot = data_->Slots()[index];
  return slot.setup ? &*slot.setup : nullptr;
}

// Slots that show nothing stay in the list with a null attachment, whereas Pictures leaves them
// out.
std::vector<DrawnSlot> SkeletonInstance::DrawOrder() const {
  std::vector<DrawnSlot> out;
  out.reserve(data_->Slots().size());
  for (const SlotData& slot : data_->Slots()) out.push_back(DrawnSlot{&slot, GetAttachment(slot.name)});
  return out;
}

namespace {
// The curve's value at `time`: linear between keys, held before the first
// and after the last. False when the curve has no keys.
bool Sample(const std::vector<CurveKey>& keys, double time, float& a, float& b) {
  if (keys.empty()) return false;
  if (time <= keys.front().time) {
    a = keys.front().a;
    b = keys.front().b;
    return true;
  }
  for (size_t i = 1; i < keys.size(); ++i) {
    if (time < keys[i].time) {
      // Key i is the first one later than `time`, so `time` lies between k0 and k1. With keys a =
      // 0 at 0 s and a = 10 at 2 s, time 0.5 gives f = 0.25 and a = 2.5.
      const CurveKey& k0 = keys[i - 1];
      const CurveKey& k1 = keys[i];
      double span = k1.time - k0.time;
      float f = span > 0 ? static_cast<float>((time - k0.time) / span) : 1.0f;
      a = k0.a + (k1.a - k0.a) * f;
      b = k0.b + (k1.b - k0.b) * f;
      return true;
    }
  }
  a = keys.back().a;
  b = keys.back().b;
  return true;
}

constexpr float kDegrees = 3.14159265358979323846f / 180.0f;
}  // namespace

// Tracks do not add up: each one starts from the setup value, so the highest track with keys for a
// channel decides it. With setup x = 10, an offset of 5 on track 0 and 2 on track 1 gives 12, not
// 17. Channels are independent, so rotation may still come from track 0. `bone` must be a valid
// index.
BonePose SkeletonInstance::PoseOf(int bone) const {
  const BoneData& data = data_->Bones()[bone];
  BonePose pose{data.x, data.y, data.rotation, data.scaleX, data.scaleY};
  for (const auto& track : tracks_) {
    if (!track) continue;
    const AnimationData* anim = data_->FindAnimation(track->animation);
    if (!anim) continue;
    for (const BoneTimeline& line : anim->bones) {
      if (line.bone != bone) continue;
      float a = 0, b = 0;
      if (Sample(line.translate, track->time, a, b)) {
        pose.x = data.x + a;
        pose.y = data.y + b;
      }
      if (Sample(line.rotate, track->time, a, b)) pose.rotation = data.rotation + a;
      if (Sample(line.scale, track->time, a, b)) {
        pose.scaleX = data.scaleX * a;
        pose.scaleY = data.scaleY * b;
      }
    }
  }
  return pose;
}

BonePose SkeletonInstance::GetBonePose(std::string_view name) const {
  const BoneData* bone = data_->FindBone(name);
  return bone ? PoseOf(bone->index) : BonePose{};
}

std::vector<BoneWorld> SkeletonInstance::BoneWorlds() const {
  const auto& bones = data_->Bones();
  std::vector<BoneWorld> out(bones.size());
  for (size_t i = 0; i < bones.size(); ++i) {
    BonePose p = PoseOf(static_cast<int>(i));
    float cs = std::cos(p.rotation * kDegrees), sn = std::sin(p.rotation * kDegrees);
    // Scale first, then rotation: (a, c) is where the bone's x axis lands and (b, d) its y axis. A
    // turn of 90 degrees with scaleX 2 and scaleY 1 gives about a = 0, b = -1, c = 2, d = 0.
    BoneWorld local{cs * p.scaleX, -sn * p.scaleY, sn * p.scaleX, cs * p.scaleY, p.x, p.y};
    // Parents come before their children in the data.
    if (bones[i].parent < 0) {
      out[i] = local;
    } else {
      const BoneWorld& w = out[bones[i].parent];
      // Parent times local, so the parent's turn and scale also act on the child's offset. A
      // parent at (10, 0) turned 90 degrees puts a child with offset (5, 0) at (10, 5).
      out[i] = BoneWorld{w.a * local.a + w.b * local.c, w.a * local.b + w.b * local.d,
                         w.c * local.a + w.d * local.c, w.c * local.b + w.d * local.d,
                         w.a * local.x + w.b * local.y + w.x, w.c * local.x + w.d * local.y + w.y};
    }
  }
  return out;
}

std::vector<SlotPicture> SkeletonInstance::Pictures() const {
  std::vector<BoneWorld> worlds = BoneWorlds();
  std::vector<SlotPicture> out;
  for (const SlotData& slot : data_->Slots()) {
    const Attachment* att = GetAttachment(slot.name);
    if (!att) continue;
    const AttachmentPlacement& pl = att->placement;
    // A size of 0 means none was given; width and height fall back separately.
    float w = pl.width > 0 ? pl.width : AttachmentPlacement::kDefaultSide;
    float h = pl.height > 0 ? pl.height : AttachmentPlacement::kDefaultSide;
    float cs = std::cos(pl.rotation * kDegrees), sn = std::sin(pl.rotation * kDegrees);
    BoneWorld bone = slot.bone >= 0 ? worlds[slot.bone] : BoneWorld{};
    SlotPicture pic;
    pic.slot = &slot;
    pic.attachment = att;
    // Corners run from lower left through upper left and upper right to lower right, with y up and
    // before any turn. For w = 4 and h = 2 they are (-2, -1), (-2, 1), (2, 1), (2, -1).
    const float xs[4] = {-w / 2, -w / 2, w / 2, w / 2};
    const float ys[4] = {-h / 2, h / 2, h / 2, -h / 2};
    for (int i = 0; i < 4; ++i) {
      // The picture is turned about its own centre and moved to its place on the bone before the
      // bone's transform applies.
      SkeletonPoint onBone{pl.x + cs * xs[i] - sn * ys[i], pl.y + sn * xs[i] + cs * ys[i]};
      pic.corners[i] = bone.Apply(onBone);
    }
    out.push_back(pic);
  }
  return out;
}

bool SkeletonInstance::SetAnimation(int track, std::string_view name, bool loop) {
  if (track < 0 || track >= kMaxTracks) {
    Log::Warning("Skeleton " + data_->Name() + ": track " + std::to_string(track) + " is out of range");
    return false;
  }
  const AnimationData* anim = data_->FindAnimation(name);
  if (!anim) {
    Log::Warning("Skeleton " + data_->Name() + ": no animation named \"" + std::string(name) + "\"");
    return false;
  }
  // Tracks skipped over stay empty: setting track 2 on a fresh instance creates three entries,
  // with 0 and 1 unset.
  if (static_cast<size_t>(track) >= tracks_.size()) tracks_.resize(track + 1);
  TrackEntry entry;
  entry.animation = anim->name;
  entry.loop = loop;
  entry.duration = anim->duration;
  // Replaces the entire entry, so setting the animation that is already playing starts it afresh.
  tracks_[track] = entry;
  return true;
}

void SkeletonInstance::ClearTrack(int track) {
  // Resets the entry but keeps its place, so the other tracks keep their numbers.
  if (track >= 0 && static_cast<size_t>(track) < tracks_.size()) tracks_[track].reset();
}

void SkeletonInstance::ClearTracks() { tracks_.clear(); }

// The pointer refers into the track vector; a later SetAnimation or clearing of tracks may
// invalidate it.
const TrackEntry* SkeletonInstance::GetCurrent(int track) const {
  if (track < 0 || static_cast<size_t>(track) >= tracks_.size() || !tracks_[track]) return nullptr;
  return &*tracks_[track];
}

void SkeletonInstance::Update(double deltaSeconds) {
  // Written as a negated comparison so that NaN is turned away together with zero and negative
  // steps.
  if (!(deltaSeconds > 0) || !std::isfinite(deltaSeconds)) return;
  // The size is read anew on each turn because a handler may change the tracks. One that it sets
  // at a higher number is still reached in this update and advances by the same step.
  for (size_t t = 0; t < tracks_.size(); ++t) {
    // A completed entry stays in place and the pose methods go on reading it, so the last frame
    // holds until the track is cleared or replaced.
    if (!tracks_[t] || tracks_[t]->complete) continue;
    TrackEntry& e = *tracks_[t];
    e.time += deltaSeconds;
    int passes = 0;
    // With no length to divide by, an update counts as one pass: a looping entry reports on each
    // update, a non-looping one once.
    if (e.duration <= 0) {
      passes = 1;
      e.time = 0;
      if (!e.loop) e.complete = true;
    } else if (e.time >= e.duration) {
      if (e.loop) {
        // With duration 0.5 and time 1.3 this is 2 passes, leaving time at 0.3. The cap is applied
        // before the cast, so a huge quotient still fits an int.
        passes = static_cast<int>(std::min(std::floor(e.time / e.duration), 1e6));
        e.time = std::fmod(e.time, e.duration);
      } else {
        passes = 1;
        e.time = e.duration;
        e.complete = true;
      }
    }
    if (passes == 0) continue;
    e.completedLoops += passes;
    // Copied because a handler may replace the entry that owns this text while the remaining
    // passes are still to be reported.
    std::string name = e.animation;
    if (!onComplete_) continue;
    // One call per finished pass, but a frame that skips thousands of passes
    // of a tiny loop reports only the first ones. A handler may set or clear
    // tracks; `e` is not used after this.
    CompleteHandler handler = onComplete_;
    for (int p = 0; p < std::min(passes, kMaxCompletionsPerUpdate); ++p) {
      Runtime::Guard("SkeletonInstance complete handler", [&] { handler(static_cast<int>(t), name); });
    }
  }
}

}  // namespace sl
