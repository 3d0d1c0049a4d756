#pragma once
// What the live room needs from areas wired in elsewhere: suit fragments
// (the wardrobe) and the rewarded video. Boot fills the slots; an empty slot
// logs and declines, so the live room works in tests before the other areas
// are connected.
#include <functional>

namespace game {

struct LiveRoomServices {
  // Adds `count` fragments of a suit-fragment type; false when nothing was added.
  std::function<bool(int type, int count)> AddSuitDebrisCount;
  // Plays a rewarded video; the callback says whether to grant the reward.
  // Empty: the ad module's PlayerRewardVideoAd with a default RewardAdData.
  std::function<void(std::function<void(bool)> callback)> PlayRewardVideo;

  static LiveRoomServices& Get();
  static void Reset();

  // Runs PlayRewardVideo, or the ad module, or answers false.
  static void RewardVideo(std::function<void(bool)> callback);
};

}  // namespace game
