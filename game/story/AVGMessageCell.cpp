/*
 * Fills a chat cell with one message and sizes it to fit. ScrollCellIndex picks the line from the
 * shared list, and RefreshCellHeight measures the text and passes the height on to the layout.
 */
#include "game/story/AVGMessageCell.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/story/BullChat.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/RectTransform.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/Text.h"

namespace game {

sl::Text* AVGMessageCell::body() const {
  sl::GameObject* child = Owner().FindChildRecursive("MessageBody");
  return child ? child->GetComponent<sl::Text>() : nullptr;
}

void AVGMessageCell::ScrollCellIndex(int idx) {
  Owner().SetName("Cell " + std::to_string(idx));
  const auto& lines = BullChat::messageList();
  // An index outside the list renames the cell but leaves its old text and height.
  if (idx < 0 || idx >= static_cast<int>(lines.size())) return;
  const std::string& line = lines[static_cast<size_t>(idx)];
  RefreshCellHeight(line);
  if (sl::Text* text = body()) text->SetText(line);
}

void AVGMessageCell::RefreshCellHeight(const std::string& message) {
  sl::Text* text = body();
  if (!text) {
    sl::Log::Warning("AVGMessageCell: the cell has no text child MessageBody.");
    return;
  }
  // The text has to be set before it is measured, or the height would be that of the cell's
  // previous message.
  text->SetText(message);
  sl::RectTransform& rt = text->Owner().Transform();
  const int count = std::max(1, text->LineCountIn(rt.GetRect().width));
  // The larger of two heights wins, so tall glyphs are not cut off: 2 lines with a preferred
  // height of 64.2 give 65, not 60, while 3 lines at 88.5 give 90. An empty message still counts
  // as one line.
  const float height = std::max(static_cast<float>(count) * kLineHeight, std::ceil(text->PreferredHeight()));
  auto* layout = Owner().GetComponent<sl::LayoutElement>();
  if (!layout) layout = Owner().AddComponent<sl::LayoutElement>();
  // The layout element, the text and the cell itself all get the same height, so the space
  // reserved and the rectangles agree.
  layout->SetPreferredHeight(height);
  rt.SetSizeWithCurrentAnchors(sl::RectTransform::Axis::Vertical, height);
  Owner().Transform().SetSizeWithCurrentAnchors(sl::RectTransform::Axis::Vertical, height);
}

}  // namespace game
