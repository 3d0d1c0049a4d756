/*
 * Draws one pooled label row from its shared record and turns taps into changes of the selection.
 * ScrollCellIndex fetches the record from LoopCellModule and refreshData draws it. OnTap adds the
 * record to the click list or removes one from it, then runs clickAction, through which the picker
 * recomputes the states.
 */
#include "game/social/ChangeCommentCell.h"

#include "game/shell/MainGame.h"
#include "game/shell/ModuleComponent.h"
#include "game/social/SocialUIKit.h"
#include "game/tools/TextCodec.h"
#include "game/uikit/LoopCellModule.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"

namespace game {

namespace {

LoopCellModule* Cells() {
  ModuleComponent* modules = MainGame::Module();
  return modules ? modules->GetModule<LoopCellModule>() : nullptr;
}

// Label texts are content, never markup of a player; the tag wraps them as is.
std::string Tinted(const char* colour, const std::string& text) {
  return std::string("<color=") + colour + ">" + text + "</color>";
}

}  // namespace

void ChangeCommentCell::Init() {
  isInit = true;
  social::Bind(social::Child(Owner(), "image"), [this] { OnTap(); });
}

void ChangeCommentCell::ScrollCellIndex(int idx) {
  Owner().SetName("Cell " + std::to_string(idx));
  // The copy constructor does not copy isInit, so a cloned cell binds its own tap here, once, and
  // keeps it when reused for other rows.
  if (!isInit) Init();
  LoopCellModule* cells = Cells();
  data = cells ? cells->GetChangeCommentCellData(idx) : nullptr;
  Owner().SetActive(data != nullptr);
  if (data) refreshData();
}

void ChangeCommentCell::refreshData() {
  sl::GameObject& root = Owner();
  std::vector<int> reward = TextCodec::StringToList<int>(data->jiangLi);
  const int kind = reward.empty() ? 0 : reward[0];
  const char* colour = data->isLock ? "#CFC2B2" : "#A8847E";
  social::SetText(root, "title", Tinted(colour, data->message));
  social::SetText(root, "tiaoJian", Tinted(colour, data->tiaoJian));
  if (kind == 1001) social::SetText(root, "Tips", Tinted(colour, "解锁奖励金币"));
  sl::GameObject* lockText = social::Child(root, "LockText");
  if (data->isLock) {
    social::SetText(root, "LockText", Tinted("#CFC2B2", "(未解锁)"));
    // ApplyStates ignores isLock when it sets isClick, so each redraw puts Lock back. OnTap then
    // does nothing for this row.
    data->isClick = ChangeCommentClickState::Lock;
  }
  social::SetActive(lockText, data->isLock);
  sl::GameObject* image = social::Child(root, "image");
  sl::GameObject* click = social::Child(root, "click");
  switch (data->isClick) {
    case ChangeCommentClickState::UnClick: social::SetActive(image, true); social::SetActive(click, false); break;
    case ChangeCommentClickState::Click: social::SetActive(image, true); social::SetActive(click, true); break;
    // This state also covers unlocked labels that the current selection rules out; hiding "image"
    // takes away their tap target.
    case ChangeCommentClickState::Lock: social::SetActive(image, false); social::SetActive(click, true); break;
  }
  // A locked label shows no mark: the mark means "chosen" to a player.
  if (data->isClick == ChangeCommentClickState::Lock) social::SetActive(click, false);
}

void ChangeCommentCell::OnTap() {
  LoopCellModule* cells = Cells();
  if (!data || !cells) return;
  if (data->isClick == ChangeCommentClickState::UnClick) {
    cells->AddClickCellList(data);
    social::SetActive(social::Child(Owner(), "click"), true);
    // Runs after the list has changed, because the picker's action reads the selection from it.
    if (data->clickAction) data->clickAction();
    return;
  }
  if (data->isClick != ChangeCommentClickState::Click) return;
  int found = -1;
  // Matches by kind, not by id. This relies on the selection holding one label of a kind at most,
  // which ApplyStates upholds by locking the others of a picked kind.
  for (int i = static_cast<int>(cells->ClickCellListCount()) - 1; i >= 0; --i) {
    auto e = cells->GetClickCellList(i);
    if (e && e->type == data->type) {
      found = i;
      break;
    }
  }
  if (found < 0) {
    sl::Log::Error("未获得数据信息");
    return;
  }
  cells->RemoveClickCellList(found);
  social::SetActive(social::Child(Owner(), "click"), false);
  if (data->clickAction) data->clickAction();
}

}  // namespace game
