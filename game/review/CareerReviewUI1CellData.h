#pragma once
// A row of a band's schedule list.
#include "game/data/IdType.h"

namespace game {

class CareerReviewUI1CellData {
 public:
  int id = 0;
  bool isClick = false;
  bool isLock = true;  // never finished
  IdType type = IdType::Annunciate_WorkA;
  int level = 0;
};

}  // namespace game
