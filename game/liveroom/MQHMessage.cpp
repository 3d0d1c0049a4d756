/*
 * Fills the chat with made-up viewer lines drawn from tables. SetUp prepares the list once, adds
 * three lines and starts Loop, which calls Step every frame; when the interval has passed, Step
 * hands a RandomLine to LoopAddMessage. That keeps at most datasNum lines and scrolls to the
 * newest. The loop can be stopped and resumed from outside, and bIsHaveco remembers a stop, even
 * one made before SetUp, which then leaves the start to ResumeMessageCo.
 */
#include "game/liveroom/MQHMessage.h"

#include <algorithm>
#include <memory>

#include "game/data/IdType.h"
#include "game/data/LiveRoomRows.h"
#include "game/data/PlayerProfile.h"
#include "game/data/ToolsRows.h"
#include "game/liveroom/MQHMessageCell.h"
#include "game/server/GetSvrDataComponent.h"
#include "game/shell/MainGame.h"
#include "game/shell/TaskComponent.h"
#include "game/uikit/PooledCellSource.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/framework/DataTableManager.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/text/RichText.h"
#include "platform/ui/LoopScrollRect.h"
#include "platform/ui/WidgetSettings.h"

namespace game {

namespace {

constexpr float kScrollAgain = 0.01f;

template <class TRow>
const sl::DataTable<TRow>* Table() {
  auto* tables = MainGame::DataTable();
  return tables ? tables->template GetDataTable<TRow>() : nullptr;
}

// Row n (from 1) of a table in its order, n drawn from 1 to `upTo` and
// clamped to the table's size; null for a missing or empty table.
template <class TRow>
const TRow* DrawRow(sl::Random& rng, int upTo) {
  const auto* table = Table<TRow>();
  if (!table || table->Count() == 0) return nullptr;
  // The table is not empty here, so the clamp range is valid. Callers pass 1 << 30 for the whole
  // table: with 40 rows it becomes 40.
  const int top = std::clamp(upTo, 1, table->Count());
  const int n = rng.Range(1, top);
  return table->GetAllDataRows()[static_cast<size_t>(n - 1)];
}

// The search goes on behind the inserted text, so a name that itself contains the searched text is
// not replaced again and the loop ends. The searched text must not be empty.
void ReplaceAll(std::string& text, const std::string& what, const std::string& with) {
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size())) {
    text.replace(at, what.size(), with);
  }
}

std::string PlayerName() {
  auto* store = MainGame::GetSvrData();
  auto* player = store ? store->Get<PlayerProfile>(UserDataType::PlayerProfile) : nullptr;
  return player ? player->GetStringValue(IdType::Name) : std::string();
}

}  // namespace

// One list shared by all chats: the SetUp of a new one empties it for the others too.
std::vector<std::string>& MQHMessage::messageList() {
  static std::vector<std::string> lines;
  return lines;
}

MQHMessage::~MQHMessage() = default;

void MQHMessage::ReadSettings(const sl::json::Json& settings) {
  sl::SettingsReader r(settings, *this, "MQHMessage");
  r.Int("datasNum", datasNum);
  // LoopAddMessage erases the first line when the list is full; with 0 it would do that on an
  // empty vector.
  if (datasNum < 1) {
    sl::Log::Warning("MQHMessage: datasNum " + std::to_string(datasNum) + " keeps no line; 1 is used.");
    datasNum = 1;
  }
}

void MQHMessage::WriteSettings(sl::json::Json& settings) const { settings["datasNum"] = datasNum; }

sl::Random& MQHMessage::Rng() const { return random_ ? *random_ : sl::Random::Shared(); }

void MQHMessage::OnEnable() { SetUp(); }

void MQHMessage::OnDestroy() {
  if (IsRoutineRunning(routine_)) StopRoutine(routine_);
  if (!scrollTaskId_.empty()) {
    if (auto* tasks = MainGame::Task()) tasks->Delete(scrollTaskId_);
  }
}

void MQHMessage::SetUp() {
  if (setUp_) return;
  setUp_ = true;
  list_ = Owner().GetComponent<sl::LoopScrollRect>();
  if (!list_) list_ = Owner().GetComponentInChildren<sl::LoopScrollRect>(true);
  if (list_) {
    if (list_->CellTemplateName().empty()) list_->SetCellTemplateName(kCellName);
    if (!list_->CellSource()) {
      list_->SetCellSource(MakePooledCellSource([](const std::string&, sl::GameObject& cell) {
        if (!cell.GetComponent<MQHMessageCell>()) cell.AddComponent<MQHMessageCell>();
      }));
    }
    // Starts at 0 because the stored lines are cleared as well; from then on each appended item
    // matches one stored line.
    list_->totalCount = 0;
    list_->RefillCells(0);
  } else {
    sl::Log::Error("MQHMessage: no LoopScrollRect on the chat; its lines are kept but not shown.");
  }
  messageList().clear();
  for (int i = 0; i < 3; ++i) LoopAddMessage(RandomLine(true));
  if (!bIsHaveco) routine_ = StartRoutine(Loop(), "MQHMessage");
}

std::string MQHMessage::RandomLine(bool whole) {
  sl::Random& rng = Rng();
  // The draws come in a fixed order, even those an entry line does not use; moving one changes
  // what a seeded generator yields.
  const auto* first = DrawRow<FakeUserFirstNamePrototype>(rng, whole ? 1 << 30 : kFirstNames);
  const auto* last = DrawRow<FakeUserLastNamePrototype>(rng, whole ? 1 << 30 : kLastNames);
  const auto* line = DrawRow<BulletChatMuYuanZhouPrototype>(rng, whole ? 1 << 30 : kLines);
  const int picture = rng.Range(0, 99);
  const int kind = rng.Range(0, 9);
  std::string name = sl::text::EscapeRichText((first ? first->FakeUserFirstName : std::string()) +
                                              (last ? last->FakeUserLastName : std::string()));
  // Kinds 8 and 9 give the entry line, and so does a missing chat line.
  if (kind >= 8 || !line) return sl::Format(kEntryFormat, {name});
  std::string body = line->bulletChat;
  ReplaceAll(body, "{0}", sl::text::EscapeRichText(PlayerName()));
  // Built by hand, not through the format: neither the name nor the line
  // may act as placeholders.
  return "<sprite=" + std::to_string(picture) + ">" + name + "：" + body;
}

bool MQHMessage::IsRunning() const { return IsRoutineRunning(routine_); }

sl::Routine MQHMessage::Loop() {
  for (;;) {
    // Unscaled time, so a paused or slowed time scale does not hold up the chat.
    Step(static_cast<float>(GetScene().GetClock().UnscaledDeltaTime()));
    co_await sl::WaitNextFrame{};
  }
}

void MQHMessage::Step(float frameTime) {
  if (danmakuTime == 0) danmakuLine = kInterval;
  danmakuTime += frameTime;
  if (danmakuTime >= danmakuLine) {
    LoopAddMessage(RandomLine(false));
    // The overshoot is dropped, so a long frame adds one line and not several.
    danmakuTime = 0;
  }
}

void MQHMessage::StopMessageCo() {
  if (IsRoutineRunning(routine_)) {
    // The time counted so far stays in danmakuTime, so a resumed loop goes on from there.
    StopRoutine(routine_);
    routine_ = {};
    bIsHaveco = true;
  } else if (!setUp_) {
    bIsHaveco = true;
  }
}

void MQHMessage::ResumeMessageCo() {
  if (!bIsHaveco) return;
  bIsHaveco = false;
  if (!setUp_) return;
  if (!IsRoutineRunning(routine_)) routine_ = StartRoutine(Loop(), "MQHMessage");
}

void MQHMessage::LoopAddMessage(const std::string& message) {
  auto& lines = messageList();
  if (static_cast<int>(lines.size()) < datasNum) {
    lines.push_back(message);
    if (list_) list_->AppendItem();
  } else {
    // With datasNum 3, the lines a, b, c plus d become b, c, d. The row count stays the same, so
    // the cells are bound again and none is appended.
    lines.erase(lines.begin());
    lines.push_back(message);
    if (list_) list_->RefreshCells();
  }
  if (!list_) return;
  list_->SetVerticalNormalizedPosition(0.0f);
  auto* tasks = MainGame::Task();
  if (!tasks) return;
  if (!scrollTaskId_.empty()) tasks->Delete(scrollTaskId_);
  std::weak_ptr<void> alive = Owner().LifeToken();
  scrollTaskId_ = tasks->AddTimeTask(
      kScrollAgain,
      [this, alive] {
        if (alive.expired()) return;
        // The task has run, so its id is forgotten and neither OnDestroy nor the next line tries
        // to delete it.
        scrollTaskId_.clear();
        if (list_) list_->SetVerticalNormalizedPosition(0.0f);
      },
      1);
}

}  // namespace game
