/*
 * Reads both placement ids from the settings store, or keeps the built-in ids without one, then
 * derives the analytics strings from the already initialised scene members.
 */
#include "game/services/RewardAdData.h"

#include "game/shell/MainGame.h"
#include "platform/framework/Settings.h"

namespace game {

RewardAdData::RewardAdData() {
  androidAdID = kDefaultAndroidAdId;
  iosAdId = kDefaultIosAdId;
  if (sl::Settings* settings = MainGame::Setting()) {
    androidAdID = settings->GetString(kAndroidAdIdSetting, kDefaultAndroidAdId);
    iosAdId = settings->GetString(kIosAdIdSetting, kDefaultIosAdId);
  }
  tWRitScenesTypeStr = sl::sdk::RitScenesTypeName(TWRitScenesType);
  // Without an underscore the whole string is kept.
  Type = CustomRitScenes.substr(0, CustomRitScenes.find('_'));
}

}  // namespace game
