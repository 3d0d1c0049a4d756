/*
 * Builds the pooled cell source for the profile lists; its callback adds a HighLadderCell only
 * where a cell of that name has none, so no cell gets a second.
 */
#include "game/profileui/PooledCells.h"

#include "game/profileui/HighLadderCell.h"
#include "game/uikit/PooledCellSource.h"
#include "platform/scene/GameObject.h"

namespace game {

std::shared_ptr<sl::ILoopCellSource> MakeProfileCellSource() {
  return MakePooledCellSource([](const std::string& name, sl::GameObject& cell) {
    if (name == "HighLadderCell" && !cell.GetComponent<HighLadderCell>()) cell.AddComponent<HighLadderCell>();
  });
}

}  // namespace game
