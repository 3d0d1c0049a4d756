#pragma once
// Events fired by the DataTableManager when a table load ends.
#include <any>
#include <string>

#include "platform/framework/GameEventArgs.h"

namespace sl {

class LoadDataTableSuccessEventArgs final : public GameEvent<LoadDataTableSuccessEventArgs> {
 public:
  std::string DataTableName;
  std::string DataTableAssetName;
  double Duration = 0.0;
  std::any UserData;
};

class LoadDataTableFailureEventArgs final : public GameEvent<LoadDataTableFailureEventArgs> {
 public:
  std::string DataTableName;
  std::string DataTableAssetName;
  std::string ErrorMessage;
  std::any UserData;
};

}  // namespace sl
