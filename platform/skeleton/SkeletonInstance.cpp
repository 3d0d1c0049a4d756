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
constexpr int kMaxCompletionsPerUpdate = 100;
}  // namespace

SkeletonInstance::SkeletonInstance(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
  if (!data_) throw std::invalid_argument("SkeletonInstance needs skeleton data");
  override_.resize(data_->Slots().size());
  hasOverride_.resize(data_->Slots().size(), false);
}

const Skin* SkeletonInstance::FindSkin(std::string_view name) const {
  const Skin* skin = data_->FindSkin(name);
  if (!skin) Log::Warning("Skeleton " + data_->Name() + ": no skin named \"" + std::string(name) + "\"");
  return skin;
}

Skin SkeletonInstance::CombineSkins(std::string newName, const std::vector<std::string>& skinNames) const {
  Skin combined(std::move(newName));
  for (const auto& name : skinNames) {
    if (const Skin* skin = FindSkin(name)) combined.AddSkin(*skin);
  }
  return combined;
}

void SkeletonInstance::SetSkin(const Skin& skin) { skin_ = skin; }

bool SkeletonInstance::SetSkin(std::string_view name) {
  const Skin* skin = FindSkin(name);
  if (!skin) return false;
  skin_ = *skin;
  return true;
}

void SkeletonInstance::ClearSkin() { skin_.reset(); }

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
    hasOverride_[index] = true;
    return true;
  }
  const Attachment* found = nullptr;
  if (skin_) {
    const Attachment* a = skin_->GetAttachment(slotName);
    if (a && a->name == attachmentName) found = a;
  }
  const SlotData& slot = data_->Slots()[index];
  if (!found && slot.setup && slot.setup->name == attachmentName) found = &*slot.setup;
  for (const Skin& skin : data_->Skins()) {
    if (found) break;
    const Attachment* a = skin.GetAttachment(slotName);
    if (a && a->name == attachmentName) found = a;
  }
  if (!found) {
    Log::Warning("Skeleton " + data_->Name() + ": slot \"" + std::string(slotName) + "\" has no attachment \"" +
                 std::string(attachmentName) + "\"");
    return false;
  }
  override_[index] = *found;
  hasOverride_[index] = true;
  return true;
}

const Attachment* SkeletonInstance::GetAttachment(std::string_view slotName) const {
  int index = data_->FindSlotIndex(slotName);
  if (index < 0) return nullptr;
  if (hasOverride_[index]) return override_[index] ? &*override_[index] : nullptr;
  if (skin_) {
    if (const Attachment* a = skin_->GetAttachment(slotName)) return a;
  }
  const SlotData& slot = data_->Slots()[index];
  return slot.setup ? &*slot.setup : nullptr;
}

std::vector<DrawnSlot> SkeletonInstance::DrawOrder() const {
  std::vector<DrawnSlot> out;
  out.reserve(data_->Slots().size());
  for (const SlotData& slot : data_->Slots()) out.push_back(DrawnSlot{&slot, GetAttachment(slot.name)});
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
  if (static_cast<size_t>(track) >= tracks_.size()) tracks_.resize(track + 1);
  TrackEntry entry;
  entry.animation = anim->name;
  entry.loop = loop;
  entry.duration = anim->duration;
  tracks_[track] = entry;
  return true;
}

void SkeletonInstance::ClearTrack(int track) {
  if (track >= 0 && static_cast<size_t>(track) < tracks_.size()) tracks_[track].reset();
}

void SkeletonInstance::ClearTracks() { tracks_.clear(); }

const TrackEntry* SkeletonInstance::GetCurrent(int track) const {
  if (track < 0 || static_cast<size_t>(track) >= tracks_.size() || !tracks_[track]) return nullptr;
  return &*tracks_[track];
}

void SkeletonInstance::Update(double deltaSeconds) {
  if (!(deltaSeconds > 0) || !std::isfinite(deltaSeconds)) return;
  for (size_t t = 0; t < tracks_.size(); ++t) {
    if (!tracks_[t] || tracks_[t]->complete) continue;
    TrackEntry& e = *tracks_[t];
    e.time += deltaSeconds;
    int passes = 0;
    if (e.duration <= 0) {
      passes = 1;
      e.time = 0;
      if (!e.loop) e.complete = true;
    } else if (e.time >= e.duration) {
      if (e.loop) {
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
