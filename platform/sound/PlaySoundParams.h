#pragma once
// How one sound is to be played. Fields a caller does not set keep these
// defaults.
namespace sl {

struct PlaySoundParams {
  double Time = 0.0;               // start position in the clip, seconds
  bool MuteInSoundGroup = false;
  bool Loop = false;
  int Priority = 0;                // who keeps an agent when all are busy
  float VolumeInSoundGroup = 1.0f; // 0..1, times the group's volume
  double FadeInSeconds = 0.0;      // real time
  float Pitch = 1.0f;
  float PanStereo = 0.0f;          // -1 left .. 1 right
  float SpatialBlend = 0.0f;       // 0 flat .. 1 positioned
  float MaxDistance = 100.0f;
};

}  // namespace sl
