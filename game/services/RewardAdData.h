#pragma once
// The parameters of one rewarded-video request. Callers construct it with
// its defaults and change nothing, so every request carries the same values.
//
// The placement ids of the rewarded-video unit are settings
// ("Ads.AndroidRewardVideoId", "Ads.IosRewardVideoId") whose defaults are the
// ids below; the constructor reads them when the settings store is there.
#include <string>

#include "platform/sdk/RewardVideoAd.h"

namespace game {

struct RewardAdData {
  static constexpr const char* kAndroidAdIdSetting = "Ads.AndroidRewardVideoId";
  static constexpr const char* kIosAdIdSetting = "Ads.IosRewardVideoId";
  static constexpr const char* kDefaultAndroidAdId = "946218407";
  static constexpr const char* kDefaultIosAdId = "946218415";

  RewardAdData();

  sl::sdk::RitScenesType TWRitScenesType = sl::sdk::RitScenesType::CUSTOMIZE_SCENES;
  // The member name of TWRitScenesType ("CUSTOMIZE_SCENES"), for analytics.
  std::string tWRitScenesTypeStr;
  // The part of CustomRitScenes before the first "_" ("Custom").
  std::string Type;
  std::string CustomRitScenes = "Custom_Scenes";
  std::string CustomRitScenesId = "0";
  std::string androidAdID;
  std::string iosAdId;
  int videoPlayOrientation = 2;
  std::string rewardName;
  int rewardAmount = 0;
  std::string mediaExtra;
};

}  // namespace game
