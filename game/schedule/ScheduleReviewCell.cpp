/*
 * Fills one transcript cell from the talk log entry at its index, then sizes the text box and the
 * cell to fit.
 */
#include "game/schedule/ScheduleReviewCell.h"

#include "game/schedule/ScheduleFormKit.h"
#include "game/schedule/ScheduleModule.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/RectTransform.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/Text.h"

namespace game {

using namespace schedulekit;

void ScheduleReviewCell::ScrollCellIndex(int idx) {
  index_ = idx;
  Owner().SetName("Cell " + std::to_string(idx));
  ScheduleModule* module = Module();
  // A missing module or entry leaves this null, and both labels are blanked so a reused cell
  // doesn't keep its earlier line.
  const ScheduleTalkData* entry = module ? module->GetScheduleTalkDataByIndex(idx) : nullptr;
  sl::GameObject* name = Owner().Find("TalkName");
  sl::GameObject* content = Owner().Find("TalkContent");
  SetText(name, entry ? (entry->IsSelf ? "自己" : "旁白") : "");
  SetText(content, entry ? entry->Talk : "");
  // The text's own height decides the cell's: a line of several rows makes it taller.
  if (sl::Text* text = TextOf(content)) {
    // Measured after the text is set: a preferred height of 100 gives a cell of 160, while 20 is
    // raised to 36 and gives 96.
    const float height = std::max(text->PreferredHeight(), 36.f);
    content->Transform().SetSizeDelta({content->Transform().SizeDelta().x, height});
    const float cell = height + 60.f;
    if (auto* layout = Owner().GetComponent<sl::LayoutElement>()) layout->SetPreferredHeight(cell);
    Owner().Transform().SetSizeDelta({Owner().Transform().SizeDelta().x, cell});
  }
}

}  // namespace game
