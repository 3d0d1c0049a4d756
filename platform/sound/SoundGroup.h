#pragma once
// A named group of sound agents ("Music", "Sound", "UISound", ...) with a
// mute flag and a volume that apply to every sound in it.
//
// A new sound takes, in this order: a free agent; an agent fading out to
// stop; the agent with the lowest priority below the new sound's (or equal
// to it, unless the group avoids being replaced by the same priority), the
// one started first among equals. When none qualifies the sound is not
// played.
#include <memory>
#include <string>
#include <vector>

#include "platform/sound/SoundAgent.h"

namespace sl {

class SoundGroup {
 public:
  SoundGroup(const SoundGroup&) = delete;
  SoundGroup& operator=(const SoundGroup&) = delete;

  const std::string& Name() const { return name_; }
  int SoundAgentCount() const { return static_cast<int>(agents_.size()); }
  bool AvoidBeingReplacedBySamePriority() const { return avoidSamePriority_; }
  void SetAvoidBeingReplacedBySamePriority(bool avoid) { avoidSamePriority_ = avoid; }
  bool Mute() const { return mute_; }
  // Applies to the sounds playing now at once.
  void SetMute(bool mute);
  float Volume() const { return volume_; }
  // Clamped to 0..1; applies at once.
  void SetVolume(float volume);

  std::vector<const SoundAgent*> GetSoundAgents() const;
  // The agent playing that sound; null when none.
  const SoundAgent* GetSoundAgent(int serialId) const;

 private:
  friend class SoundManager;

  SoundGroup(std::string name, bool avoidSamePriority, bool mute, float volume);

  SoundAgent* PickAgent(int priority);
  SoundAgent* FindAgent(int serialId) const;

  std::string name_;
  bool avoidSamePriority_;
  bool mute_;
  float volume_;
  std::vector<std::unique_ptr<SoundAgent>> agents_;
};

}  // namespace sl
