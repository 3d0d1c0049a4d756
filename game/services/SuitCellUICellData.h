#pragma once
// The record behind one suit level in a list (the suit forms' level lists
// and the ad-reward form's list): the list-cell registry keeps it by
// reference and reads no field.
#include <string>

namespace game {

class SuitCellUICellData {
 public:
  int Level = 0;
  std::string Message;
  std::string Data;
  std::string IconPath;
  int type = 0;  // the suit type
};

}  // namespace game
