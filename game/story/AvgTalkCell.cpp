/*
 * Fills one backlog row from the story module's review list and sizes it to its text.
 * ScrollCellIndex takes the row's index, looks up the entry, writes name and line, and calls
 * updateCellSize last, because the height is measured from the text just set. The cell holds no
 * data of its own, so a reused row depends on being given its index again.
 */
#include "game/story/AvgTalkCell.h"

#include <optional>

#include "game/shell/MainGame.h"
#include "game/shell/ModuleComponent.h"
#include "game/story/AVGUIModule.h"
#include "game/tools/ToolsComponent.h"
#include "platform/core/NumberText.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/RectTransform.h"
#include "platform/text/RichText.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/Text.h"

namespace game {

// A chosen option's name is shown as it stands, even if it is a number. Otherwise a name that
// parses as an integer is a speaker code: "12" is looked up as NPC type 12, while "abc" is shown
// literally.
std::string AvgTalkCell::NameOf(const std::string& name, bool isChoice) {
  if (isChoice) return sl::text::EscapeRichText(name) + " 的选择";
  const std::optional<int> code = sl::ParseInt(name);
  if (!code) return sl::text::EscapeRichText(name);
  auto* tools = MainGame::Tools();
  return AVGUIModule::WithPlayerName(tools ? tools->GetNpcNameByNpcType(*code) : std::string());
}

void AvgTalkCell::ScrollCellIndex(int idx) {
  Owner().SetName("Cell " + std::to_string(idx));
  auto* modules = MainGame::Module();
  AVGUIModule* story = modules ? modules->GetModule<AVGUIModule>() : nullptr;
  // An index outside the list leaves the row's earlier texts and height in place; only the object
  // name has changed by then.
  if (!story || idx < 0 || idx >= static_cast<int>(story->ReViewPoint().size())) return;
  const AVGReview& r = story->ReViewPoint()[static_cast<size_t>(idx)];
  if (sl::GameObject* go = Owner().FindChildRecursive("TalkName")) {
    if (auto* t = go->GetComponent<sl::Text>()) t->SetText(NameOf(r.name, r.isChoice));
  }
  if (sl::GameObject* go = Owner().FindChildRecursive("TalkContent")) {
    if (auto* t = go->GetComponent<sl::Text>()) t->SetText(AVGUIModule::WithPlayerName(r.talk));
  }
  // Measured now rather than a frame later: our text layout is known at once.
  updateCellSize();
}

void AvgTalkCell::updateCellSize() {
  sl::GameObject* go = Owner().FindChildRecursive("TalkContent");
  sl::Text* t = go ? go->GetComponent<sl::Text>() : nullptr;
  if (!t) return;
  const float width = go->Transform().GetRect().width;
  // The larger of two estimates wins. Three lines at font size 20 give 3 * 20 * 1.25 = 75; against
  // a preferred height of 70 the text gets 75 and the row 135.
  const float textHeight = std::max(static_cast<float>(t->LineCountIn(width)) * t->FontSize() * 1.25f, t->PreferredHeight());
  go->Transform().SetSizeWithCurrentAnchors(sl::RectTransform::Axis::Vertical, textHeight);
  const float height = textHeight + 60.f;
  auto* layout = Owner().GetComponent<sl::LayoutElement>();
  if (!layout) layout = Owner().AddComponent<sl::LayoutElement>();
  layout->SetPreferredHeight(height);
  Owner().Transform().SetSizeWithCurrentAnchors(sl::RectTransform::Axis::Vertical, height);
}

}  // namespace game
