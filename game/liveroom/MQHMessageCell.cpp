/*
 * Draws one recycled chat row for the index it is given, reading the text from the list shared by
 * the chat. The text goes in first, because the row's height is then measured from it at the
 * label's current width.
 */
#include "game/liveroom/MQHMessageCell.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/liveroom/MQHMessage.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/RectTransform.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/Text.h"

namespace game {

sl::Text* MQHMessageCell::body() const {
  sl::GameObject* child = Owner().FindChildRecursive("MessageBody");
  return child ? child->GetComponent<sl::Text>() : nullptr;
}

void MQHMessageCell::ScrollCellIndex(int idx) {
  Owner().SetName("Cell " + std::to_string(idx));
  const auto& lines = MQHMessage::messageList();
  // An index outside the list only renames the cell; its old text and height stay.
  if (idx < 0 || idx >= static_cast<int>(lines.size())) return;
  RefreshCellHeight(lines[static_cast<size_t>(idx)]);
}

void MQHMessageCell::RefreshCellHeight(const std::string& line) {
  sl::Text* text = body();
  if (!text) {
    sl::Log::Warning("MQHMessageCell: the cell has no text child MessageBody.");
    return;
  }
  text->SetText(line);
  sl::RectTransform& rt = text->Owner().Transform();
  // Three lines give 3 * 30 = 90, but a preferred height of 95.2 gives 96; an empty text still
  // gets at least 30.
  const int count = std::max(1, text->LineCountIn(rt.GetRect().width));
  const float height = std::max(static_cast<float>(count) * kLineHeight, std::ceil(text->PreferredHeight()));
  auto* layout = Owner().GetComponent<sl::LayoutElement>();
  if (!layout) layout = Owner().AddComponent<sl::LayoutElement>();
  layout->SetPreferredHeight(height);
  rt.SetSizeWithCurrentAnchors(sl::RectTransform::Axis::Vertical, height);
}

}  // namespace game
