/*
 * Holds a group's shared mute and volume and chooses which agent a new sound gets. Changing either
 * setting refreshes each agent, because an agent's output volume is computed from them and stored.
 * Choosing an agent does not stop it; the caller must do that before reuse.
 */
#include "platform/sound/SoundGroup.h"

#include <algorithm>

namespace sl {

SoundGroup::SoundGroup(std::string name, bool avoidSamePriority, bool mute, float volume)
    : name_(std::move(name)), avoidSamePriority_(avoidSamePriority), mute_(mute),
      volume_(std::clamp(volume, 0.0f, 1.0f)) {}

void SoundGroup::SetMute(bool mute) {
  mute_ = mute;
  for (auto& a : agents_) a->RefreshVolume();
}

void SoundGroup::SetVolume(float volume) {
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  for (auto& a : agents_) a->RefreshVolume();
}

std::vector<const SoundAgent*> SoundGroup::GetSoundAgents() const {
  std::vector<const SoundAgent*> out;
  for (const auto& a : agents_) out.push_back(a.get());
  return out;
}

const SoundAgent* SoundGroup::GetSoundAgent(int serialId) const { return FindAgent(serialId); }

SoundAgent* SoundGroup::FindAgent(int serialId) const {
  // Free agents carry serial id 0, so without this check a lookup of 0 would return one of them.
  if (serialId == 0) return nullptr;
  for (const auto& a : agents_) {
    if (a->SerialId() == serialId) return a.get();
  }
  return nullptr;
}

SoundAgent* SoundGroup::PickAgent(int priority) {
  for (auto& a : agents_) {
    if (!a->IsPlaying()) return a.get();
  }
  for (auto& a : agents_) {
    if (a->IsStopping()) return a.get();
  }
  SoundAgent* best = nullptr;
  for (auto& a : agents_) {
    bool replaceable = a->Priority() < priority || (!avoidSamePriority_ && a->Priority() == priority);
    if (!replaceable) continue;
    // With agents at priorities 2, 1 and 1 and a new sound of priority 2, the earlier started of
    // the two 1s is taken.
    if (!best || a->Priority() < best->Priority() ||
        (a->Priority() == best->Priority() && a->StartTime() < best->StartTime())) {
      best = a.get();
    }
  }
  return best;
}

}  // namespace sl
