/*
 * Binds a recycled list cell to one entry of the board's shared lines and sizes it to fit. The
 * index picks the text, the text is measured at its current width, and the resulting height goes
 * to both the layout element and the text's own rectangle.
 */
#include "game/messageboard/MessageCell.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/messageboard/MessageBoardUI.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/RectTransform.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/Text.h"

namespace game {

sl::Text* MessageCell::body() const {
  sl::GameObject* child = Owner().FindChildRecursive("MessageBody");
  if (!child) child = Owner().FindChildRecursive("body");
  return child ? child->GetComponent<sl::Text>() : nullptr;
}

void MessageCell::ScrollCellIndex(int idx) {
  Owner().SetName("Cell " + std::to_string(idx));
  const auto& lines = MessageBoardUI::messageList();
  if (idx < 0 || idx >= static_cast<int>(lines.size())) {
    sl::Log::Warning("MessageCell: no line " + std::to_string(idx) + " on the board.");
    return;
  }
  sl::Text* text = body();
  if (!text) {
    sl::Log::Warning("MessageCell: the cell has no text child MessageBody.");
    return;
  }
  text->SetText(lines[static_cast<size_t>(idx)]);
  sl::RectTransform& rt = text->Owner().Transform();
  // Counted after SetText, because it depends on the new text; an empty line still takes one row.
  // Three rows give 90, but a preferred height of 100.2 would raise that to 101.
  const int count = std::max(1, text->LineCountIn(rt.GetRect().width));
  // 30 pixels a line, unless the cell's font needs more: a line is never cut.
  const float height = std::max(static_cast<float>(count) * kLineHeight, std::ceil(text->PreferredHeight()));
  auto* layout = Owner().GetComponent<sl::LayoutElement>();
  if (!layout) layout = Owner().AddComponent<sl::LayoutElement>();
  layout->SetPreferredHeight(height);
  rt.SetSizeWithCurrentAnchors(sl::RectTransform::Axis::Vertical, height);
}

}  // namespace game
