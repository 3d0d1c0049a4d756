#pragma once
// Events the sound manager fires on the event pool when a sound starts or
// cannot be played.
#include <any>
#include <string>

#include "platform/framework/GameEventArgs.h"
#include "platform/sound/PlaySoundParams.h"

namespace sl {

enum class PlaySoundErrorCode {
  Unknown = 0,
  SoundGroupNotExist,
  SoundGroupHasNoAgent,
  LoadAssetFailure,
  IgnoredDueToLowPriority,
};
const char* PlaySoundErrorCodeName(PlaySoundErrorCode code);

struct PlaySoundSuccessEventArgs final : GameEvent<PlaySoundSuccessEventArgs> {
  int SerialId = 0;
  std::string SoundAssetName;
  std::string SoundGroupName;
  double Duration = 0.0;  // real seconds from the request to the start
  std::any UserData;
};

struct PlaySoundFailureEventArgs final : GameEvent<PlaySoundFailureEventArgs> {
  int SerialId = 0;
  std::string SoundAssetName;
  std::string SoundGroupName;
  PlaySoundParams Params;
  PlaySoundErrorCode ErrorCode = PlaySoundErrorCode::Unknown;
  std::string ErrorMessage;
  std::any UserData;
};

}  // namespace sl
