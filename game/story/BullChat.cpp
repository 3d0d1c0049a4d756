/*
 * Feeds chat lines into a recycling list through timed tasks. LoadAddMessage restarts the chat
 * with scripted lines, StartRandomBullChat adds a repeating task for made-up ones, and both
 * deliver through LoopAddMessage, which keeps the shared line list and the scroll list in step.
 * CloseBullChat stops the tasks and empties both. The line list is static, so clearing it through
 * one widget clears it for all.
 */
#include "game/story/BullChat.h"

#include <algorithm>

#include "game/data/LiveRoomRows.h"
#include "game/data/ToolsRows.h"
#include "game/shell/MainGame.h"
#include "game/shell/TaskComponent.h"
#include "game/story/AVGMessageCell.h"
#include "game/story/AVGUIModule.h"
#include "game/uikit/PooledCellSource.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/framework/DataTableManager.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/LoopScrollRect.h"

namespace game {

namespace {

// A row drawn from the table in its own order (ids may have gaps).
template <class Row>
const Row* Draw(sl::Random& rng) {
  auto* tables = MainGame::DataTable();
  const auto* table = tables ? tables->GetDataTable<Row>() : nullptr;
  if (!table || table->Count() == 0) return nullptr;
  const auto& rows = table->GetAllDataRows();
  // Draws by position among the rows, not by id, so gaps in the ids cannot produce a miss.
  return rows[rng.Index(rows.size())];
}

}  // namespace

BullChat::~BullChat() { DeleteTasks(); }

std::vector<std::string>& BullChat::messageList() {
  static std::vector<std::string> lines;
  return lines;
}

sl::LoopScrollRect* BullChat::List() {
  auto* list = Owner().GetComponent<sl::LoopScrollRect>();
  if (!list) list = Owner().GetComponentInChildren<sl::LoopScrollRect>(true);
  // The cell source is set up once, on first use. A template name already given in the layout is
  // kept, and the message component is added only to cells that lack it.
  if (list && !list->CellSource()) {
    if (list->CellTemplateName().empty()) list->SetCellTemplateName("AVGMessageCell");
    list->SetCellSource(MakePooledCellSource([](const std::string&, sl::GameObject& cell) {
      if (!cell.GetComponent<AVGMessageCell>()) cell.AddComponent<AVGMessageCell>();
    }));
  }
  return list;
}

// Stops the random task and the scripted lines still waiting. The ids are cleared even when the
// game is no longer bound, as can happen when the destructor calls this.
void BullChat::DeleteTasks() {
  TaskComponent* tasks = MainGame::IsBound() ? MainGame::Task() : nullptr;
  if (tasks) {
    if (!taskid.empty()) tasks->Delete(taskid);
    for (const std::string& id : taskidlist) tasks->Delete(id);
  }
  taskid.clear();
  taskidlist.clear();
}

void BullChat::LoadAddMessage(const std::vector<std::string>& list) {
  // Old tasks go first; otherwise lines of the previous point could still arrive in the emptied
  // list.
  DeleteTasks();
  messageList().clear();
  if (sl::LoopScrollRect* scroll = List()) {
    scroll->totalCount = 0;
    scroll->RefillCells(0);
  }
  TaskComponent* tasks = MainGame::Task();
  if (!tasks || list.empty()) return;
  const double n = static_cast<double>(list.size());
  std::weak_ptr<int> alive = alive_;
  for (size_t i = 0; i < list.size(); ++i) {
    // The id exists only once AddTimeTask has returned, after the callback is built. Sharing the
    // string lets the callback read the id later and strike itself off the pending list. Delays
    // divide the span evenly: four lines come at 0.5, 1.0, 1.5 and 2.0 seconds.
    auto id = std::make_shared<std::string>();
    const std::string line = list[i];
    *id = tasks->AddTimeTask(
        static_cast<float>(kScriptedSpan / n * static_cast<double>(i + 1)),
        [this, alive, id, line] {
          if (alive.expired()) return;
          LoopAddMessage(AVGUIModule::WithPlayerName(line));
          taskidlist.erase(std::remove(taskidlist.begin(), taskidlist.end(), *id), taskidlist.end());
        },
        1);
    taskidlist.push_back(*id);
  }
}

std::string BullChat::RandomLine() {
  sl::Random& rng = random_ ? *random_ : sl::Random::Shared();
  const auto* first = Draw<FakeUserFirstNamePrototype>(rng);
  const auto* last = Draw<FakeUserLastNamePrototype>(rng);
  const auto* chat = Draw<BulletChatMuYuanZhouPrototype>(rng);
  const int sprite = rng.Range(0, 99);
  const std::string who = (first ? first->FakeUserFirstName : std::string()) + (last ? last->FakeUserLastName : std::string());
  // All draws are made before this choice, so with filled tables a room entry uses up as many
  // random values as a chat line. The entry notice uses only the name.
  if (rng.Range(0, 9) >= 8) return sl::Format("系统：{0}进入直播间", {who});
  return sl::Format("<sprite={0}>{1}：{2}", {sprite, who, chat ? chat->bulletChat : std::string()});
}

void BullChat::StartRandomBullChat() {
  TaskComponent* tasks = MainGame::Task();
  if (!tasks) return;
  // Replaces a random task already running, so repeated calls do not double the rate. Scripted
  // lines still pending are left alone.
  if (!taskid.empty()) tasks->Delete(taskid);
  std::weak_ptr<int> alive = alive_;
  taskid = tasks->AddTimeTask(
      static_cast<float>(kRandomInterval),
      [this, alive] {
        if (!alive.expired()) LoopAddMessage(RandomLine());
      },
      0);
}

void BullChat::CloseBullChat() {
  DeleteTasks();
  messageList().clear();
  if (sl::LoopScrollRect* scroll = List()) {
    scroll->totalCount = 0;
    scroll->ClearCells();
  }
}

void BullChat::LoopAddMessage(const std::string& message) {
  auto& lines = messageList();
  sl::LoopScrollRect* scroll = List();
  if (static_cast<int>(lines.size()) < datasNum) {
    lines.push_back(message);
    if (scroll) scroll->AppendItem();
  } else {
    if (!lines.empty()) lines.erase(lines.begin());
    lines.push_back(message);
    if (scroll) scroll->RefreshCells();
  }
  if (scroll) scroll->SetVerticalNormalizedPosition(1.0f);
}

}  // namespace game
