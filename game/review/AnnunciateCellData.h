#pragma once
// A row of the announcements list: one popularity rank band.
#include <string>

namespace game {

class AnnunciateCellData {
 public:
  int level = 0;
  std::string Name;
  std::string NextName;
  bool Lock = false;
  int UnLockEndsCount = 0;
  int AllEndsCount = 0;
};

}  // namespace game
