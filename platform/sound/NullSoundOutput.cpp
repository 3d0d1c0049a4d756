/*
 * Models a mixer in memory, so sound logic can run without an audio device. CreateChannel hands
 * out ids counting up from 1, and a call with an unknown id does nothing or returns false or 0.
 * Play, Pause, Resume and Stop set a channel's state, while Update moves time on and ends clips,
 * so clips progress only if it is called every frame.
 */
#include "platform/sound/NullSoundOutput.h"

#include <cmath>

namespace sl {

int NullSoundOutput::CreateChannel(const std::string& groupName) {
  int id = nextId_++;
  channels_[id].Group = groupName;
  return id;
}

NullSoundOutput::Channel* NullSoundOutput::Find(int channel) {
  auto it = channels_.find(channel);
  return it == channels_.end() ? nullptr : &it->second;
}

const NullSoundOutput::Channel* NullSoundOutput::GetChannel(int channel) const {
  auto it = channels_.find(channel);
  return it == channels_.end() ? nullptr : &it->second;
}

void NullSoundOutput::Play(int channel, const SoundClip& clip, const SoundChannelSettings& s) {
  Channel* c = Find(channel);
  if (!c) return;
  c->Clip = clip.Name;
  c->Length = clip.Length;
  c->Playing = true;
  c->Paused = false;
  c->Loop = s.Loop;
  c->Volume = s.Volume;
  c->Pitch = s.Pitch;
  c->PanStereo = s.PanStereo;
  c->SpatialBlend = s.SpatialBlend;
  c->MaxDistance = s.MaxDistance;
  c->Time = s.Time < 0 ? 0 : s.Time;
  // Makes the next Update that reaches this channel skip it once, so the frame in which a clip
  // starts does not count as played time.
  c->fresh = true;
  ++c->Plays;
}

void NullSoundOutput::Stop(int channel) {
  if (Channel* c = Find(channel)) {
    c->Playing = false;
    c->Paused = false;
  }
}

void NullSoundOutput::Pause(int channel) {
  // Only a playing channel can be paused, so Paused is never set without Playing.
  if (Channel* c = Find(channel); c && c->Playing) c->Paused = true;
}

void NullSoundOutput::Resume(int channel) {
  if (Channel* c = Find(channel)) c->Paused = false;
}

void NullSoundOutput::SetVolume(int channel, float volume) {
  if (Channel* c = Find(channel)) c->Volume = volume;
}

bool NullSoundOutput::IsPlaying(int channel) const {
  const Channel* c = GetChannel(channel);
  return c && c->Playing;
}

double NullSoundOutput::PlaybackTime(int channel) const {
  const Channel* c = GetChannel(channel);
  return c ? c->Time : 0.0;
}

void NullSoundOutput::Update(double realDeltaSeconds) {
  for (auto& [id, c] : channels_) {
    if (!c.Playing || c.Paused) continue;
    if (c.fresh) {
      c.fresh = false;
      continue;
    }
    c.Time += realDeltaSeconds * c.Pitch;
    if (c.Length > 0 && c.Time >= c.Length) {
      if (c.Loop) {
        // Keeps the overshoot so a loop does not lose time: with length 2.0, time 1.75 and a step
        // of 0.5 at pitch 1, 2.25 becomes 0.25.
        c.Time = std::fmod(c.Time, c.Length);
      } else {
        c.Time = c.Length;
        c.Playing = false;
      }
    } else if (c.Length <= 0 && !c.Loop) {
      // Without a length there is no end to wait for, so a one-shot ends on the second unpaused
      // Update after Play; the first only clears fresh.
      c.Playing = false;
    }
  }
}

std::vector<std::string> NullSoundOutput::PlayingClips() const {
  std::vector<std::string> out;
  for (const auto& [id, c] : channels_) {
    if (c.Playing) out.push_back(c.Clip);
  }
  return out;
}

std::vector<int> NullSoundOutput::ChannelsPlaying(const std::string& clip) const {
  std::vector<int> out;
  for (const auto& [id, c] : channels_) {
    if (c.Playing && c.Clip == clip) out.push_back(id);
  }
  return out;
}

}  // namespace sl
