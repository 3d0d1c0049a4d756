#pragma once
// Events the UI manager fires on the event pool when an opening completes.
// They are delivered at the next step; by then the form may have closed
// again, so a handler asks the manager for GetUIForm(SerialId).
#include <any>
#include <string>

#include "platform/framework/GameEventArgs.h"

namespace sl {

struct OpenUIFormSuccessEventArgs final : GameEvent<OpenUIFormSuccessEventArgs> {
  int SerialId = 0;
  std::string UIFormAssetName;
  std::string UIGroupName;
  // Real seconds from the request to the opening.
  double Duration = 0.0;
  std::any UserData;
};

struct OpenUIFormFailureEventArgs final : GameEvent<OpenUIFormFailureEventArgs> {
  int SerialId = 0;
  std::string UIFormAssetName;
  std::string UIGroupName;
  bool PauseCoveredUIForm = false;
  std::string ErrorMessage;
  std::any UserData;
};

}  // namespace sl
