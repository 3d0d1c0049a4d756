/*
 * Drives the live-room board: chat lines, gifts with their banners, and the offer of fans tasks.
 * SetUp finds the children and starts a routine that calls Step once per frame; Step advances a
 * separate clock for each kind of event and acts when one passes its drawn limit. A gift goes from
 * its hidden slot to the list through CreateGift, and back through ClickGift or, for the big one,
 * a dialog and a rewarded video. The giftstack keeps the types on screen, newest last, and decides
 * which banner shows. Main-form events stop and restart the routine, while the clocks keep their
 * values.
 */
#include "game/messageboard/MessageBoardUI.h"

#include <algorithm>
#include <any>
#include <memory>

#include "game/data/EconomyRows.h"
#include "game/data/PlayerProfile.h"
#include "game/data/SharedRows.h"
#include "game/economy/RenQiModule.h"
#include "game/messageboard/FansTask.h"
#include "game/messageboard/FansTaskRules.h"
#include "game/messageboard/MessageBoardServices.h"
#include "game/messageboard/PooledCellSource.h"
#include "game/mainscreen/MainUIEvents.h"
#include "game/shell/MainGame.h"
#include "game/shell/ModuleComponent.h"
#include "game/shell/TaskComponent.h"
#include "game/tools/ToolsComponent.h"
#include "game/ui/DialogParams.h"
#include "game/ui/UIExtension.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Runtime.h"
#include "platform/framework/EventPool.h"
#include "platform/framework/DataTableManager.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Screen.h"
#include "platform/tween/TweenManager.h"
#include "platform/tween/TweenShortcuts.h"
#include "platform/ui/LoopScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/WidgetSettings.h"
#include "platform/uimanager/UIManager.h"

namespace game {

namespace {

// Banner 0 belongs to the big gift, banners 1 to 3 to the small ones.
constexpr int kBanners = 4;
// Moved per frame: from a screen width of 1080 a banner needs 108 frames to reach 0, and from
// there 40 more to reach kBannerOutEnd.
constexpr float kBannerStep = 10.0f;
constexpr float kBannerOutEnd = -400.0f;
constexpr float kScrollAgain = 0.01f;
constexpr int kGetLiveRoomGift = 10;

template <class TRow>
const sl::DataTable<TRow>* Table() {
  auto* tables = MainGame::DataTable();
  return tables ? tables->template GetDataTable<TRow>() : nullptr;
}

// The row drawn by a whole number from 1 to the table's row count, taken as
// the n-th row so that a table whose ids have gaps still gives a row.
template <class TRow>
const TRow* DrawRow(const sl::DataTable<TRow>* table, sl::Random& rng) {
  if (!table || table->Count() == 0) return nullptr;
  // Both ends are included. With three rows of ids 1, 2 and 5, a draw of 3 gives the third row,
  // where a lookup by id 3 would find none.
  const int n = rng.Range(1, table->Count());
  return table->GetAllDataRows()[static_cast<size_t>(n - 1)];
}

std::string WithoutBars(std::string text) {
  text.erase(std::remove(text.begin(), text.end(), '|'), text.end());
  return text;
}

}  // namespace

// One list shared by all boards, which outlives each of them; SetUp empties it. Its length has to
// match the item count of the scroll list, so lines are added through LoopAddMessage.
std::vector<std::string>& MessageBoardUI::messageList() {
  static std::vector<std::string> lines;
  return lines;
}

// Only the settings are copied. Child pointers, gift slots, clocks and the routine belong to the
// original, and the copy finds or builds its own in SetUp.
MessageBoardUI::MessageBoardUI(const MessageBoardUI& other)
    : Cloneable(other),
      datasNum(other.datasNum),
      textEffectPath_(other.textEffectPath_),
      coinPosPath_(other.coinPosPath_),
      fansTaskPath_(other.fansTaskPath_) {}

MessageBoardUI::~MessageBoardUI() = default;

void MessageBoardUI::ReadSettings(const sl::json::Json& settings) {
  sl::SettingsReader r(settings, *this, "MessageBoardUI");
  r.Int("datasNum", datasNum);
  r.String("TextEffect", textEffectPath_);
  r.String("CoinPos", coinPosPath_);
  r.String("fansTask", fansTaskPath_);
  // LoopAddMessage drops the first line once the limit is reached; with a limit of 0 it would
  // erase from an empty list.
  if (datasNum < 1) {
    sl::Log::Warning("MessageBoardUI: datasNum " + std::to_string(datasNum) + " keeps no line; 1 is used.");
    datasNum = 1;
  }
}

void MessageBoardUI::WriteSettings(sl::json::Json& settings) const {
  settings["datasNum"] = datasNum;
  settings["TextEffect"] = textEffectPath_;
  settings["CoinPos"] = coinPosPath_;
  settings["fansTask"] = fansTaskPath_;
}

sl::Random& MessageBoardUI::Rng() const { return random_ ? *random_ : sl::Random::Shared(); }

// Searches from near to far: the path under the board, the name anywhere under it, then the same
// two from the root. An object below the board thus wins over one of the same name elsewhere on
// the form.
sl::GameObject* MessageBoardUI::FindNear(const std::string& pathOrName) const {
  if (pathOrName.empty()) return nullptr;
  if (auto* go = Owner().Find(pathOrName)) return go;
  if (auto* go = Owner().FindChildRecursive(pathOrName)) return go;
  sl::GameObject* root = Owner().Root();
  if (auto* go = root->Find(pathOrName)) return go;
  return root->FindChildRecursive(pathOrName);
}

void MessageBoardUI::Awake() {
  // Subscribes here and not in Start, so that a form covered before the board's first frame is
  // noticed too. The subscription is owned by this, which is how OnDestroy removes it.
  if (listening_ || !MainGame::IsBound()) return;
  sl::EventPool* pool = MainGame::Event();
  if (!pool) return;
  std::weak_ptr<void> alive = Owner().LifeToken();
  listening_ = pool->Subscribe(MainUIStateEventArgs::EventId(), this, [this, alive](const sl::GameEventArgs& e) {
    if (alive.expired()) return;
    OnMainUIState(static_cast<int>(static_cast<const MainUIStateEventArgs&>(e).State));
  });
}

void MessageBoardUI::OnMainUIState(int state) {
  switch (static_cast<MainUIState>(state)) {
    case MainUIState::Paused:
      StopMessageCo();
      // The covered form hides its object before this event arrives, which
      // ends the routine on its own; the chat must still start again when
      // the form is uncovered.
      if (setUp_) bIsHaveco = true;
      return;
    case MainUIState::Resumed:
      // A resume also follows each opening, when nothing was paused; bIsHaveco is then false and
      // no second routine starts.
      ResumeMessageCo();
      return;
    default:
      return;
  }
}

void MessageBoardUI::Start() { SetUp(); }

void MessageBoardUI::SetUp() {
  // Start calls this, but CreateGift may have done so earlier; a second pass would clear the chat
  // and bind every button twice.
  if (setUp_) return;
  setUp_ = true;
  PlayerProfile_ = FansTaskRules::Profile();

  list_ = Owner().GetComponent<sl::LoopScrollRect>();
  if (!list_) list_ = Owner().GetComponentInChildren<sl::LoopScrollRect>(true);
  if (list_) {
    // A template name or cell source that is already set on the list is kept.
    if (list_->CellTemplateName().empty()) list_->SetCellTemplateName(kCellName);
    if (!list_->CellSource()) list_->SetCellSource(MakeBoardCellSource());
    list_->totalCount = 0;
    list_->RefillCells(0);
  } else {
    sl::Log::Error("MessageBoardUI: no LoopScrollRect on the board; the chat lines are kept but not shown.");
  }
  // Emptied together with the list above, so that lines and cells both count from zero.
  messageList().clear();

  BigGiftShadow = Owner().FindChildRecursive("BigGiftShadow");
  SmallGiftShadow = Owner().FindChildRecursive("SmallGiftShadow");
  giftListObj = Owner().FindChildRecursive("GiftList");
  if (!BigGiftShadow || !SmallGiftShadow || !giftListObj) {
    sl::Log::Error("MessageBoardUI: BigGiftShadow, SmallGiftShadow or GiftList is missing; gifts cannot be shown.");
  }
  bigGiftButton = BigGiftShadow ? BigGiftShadow->FindChildRecursive("BigGiftButton") : nullptr;
  for (int k = 0; k < 3; ++k) {
    const std::string name = "SmallGiftButton" + std::to_string(k + 1);
    smallGiftButton[k] = SmallGiftShadow ? SmallGiftShadow->FindChildRecursive(name) : nullptr;
  }
  std::weak_ptr<void> alive = Owner().LifeToken();
  // A gift's button and its banner get the same handler, so a tap on either collects the gift. The
  // button is passed along because the flying copy is made from it even when the banner was
  // tapped.
  auto bind = [this, alive](sl::GameObject* go, ButtonType type, sl::GameObject* button) {
    if (!go) return;
    UIExtension::AddClick(*go, [this, alive, type, button] {
      if (!alive.expired()) ClickGift(type, button);
    });
  };
  if (bigGiftButton) {
    bigGiftButton->SetActive(false);
    bind(bigGiftButton, ButtonType::bigBtn, bigGiftButton);
  } else {
    sl::Log::Error("MessageBoardUI: BigGiftButton is missing.");
  }
  for (int k = 0; k < 3; ++k) {
    if (!smallGiftButton[k]) {
      sl::Log::Error("MessageBoardUI: SmallGiftButton" + std::to_string(k + 1) + " is missing.");
      continue;
    }
    smallGiftButton[k]->SetActive(false);
    bind(smallGiftButton[k], static_cast<ButtonType>(k + 1), smallGiftButton[k]);
  }
  BigGiftList.clear();
  SmallGiftList.clear();
  // The numbers run in step: a slot's button type equals its banner index, and its gift type is
  // one higher. The second small gift has button type 2, banner 2 and gift type 3.
  BigGiftList.emplace_back(ButtonType::bigBtn, bigGiftButton, GiftType::bigGift);
  for (int k = 0; k < 3; ++k) {
    SmallGiftList.emplace_back(static_cast<ButtonType>(k + 1), smallGiftButton[k], static_cast<GiftType>(k + 2));
  }

  // Every banner starts off the right edge, at the height of the last one.
  giftList.assign(kBanners, nullptr);
  giftTextList.assign(kBanners, nullptr);
  const float screenWidth = static_cast<float>(GetScene().GetScreen().Width());
  for (int i = 0; i < kBanners; ++i) {
    sl::GameObject* banner = Owner().FindChildRecursive("GiftText" + std::to_string(i));
    if (!banner) {
      sl::Log::Error("MessageBoardUI: banner GiftText" + std::to_string(i) + " is missing.");
      continue;
    }
    giftList[i] = banner;
    if (auto* message = banner->FindChildRecursive("Message")) giftTextList[i] = message->GetComponent<sl::Text>();
    sl::Vec2 p = banner->Transform().LocalPosition();
    giftTextPos = sl::Vec2{screenWidth, p.y};
    banner->Transform().SetLocalPosition(giftTextPos);
    banner->SetActive(false);
    sl::GameObject* button = i == 0 ? bigGiftButton : smallGiftButton[i - 1];
    bind(banner, static_cast<ButtonType>(i), button);
  }

  // Has to be found before the saved task is looked at below, because ShowFansTask does nothing
  // without the widget.
  if (sl::GameObject* go = FindNear(fansTaskPath_)) fansTask = go->GetComponent<FansTask>();
  if (!fansTask) sl::Log::Warning("MessageBoardUI: no fans-task widget '" + fansTaskPath_ + "'; fans tasks are not offered.");
  TextEffect = FindNear(textEffectPath_);
  CoinPos = FindNear(coinPosPath_);

  // A task left running by an earlier session or form is taken up again; its widget reads the
  // elapsed time from the record.
  if (PlayerProfile_ && PlayerProfile_->GetIntValue(IdType::FansTaskId) != 0) {
    data = FansTaskRules::FindRow(PlayerProfile_->GetIntValue(IdType::FansTaskId));
    if (data) {
      ShowFansTask();
    } else {
      // A task the table no longer has can never be shown or claimed; end it
      // so that the board offers a new one.
      sl::Log::Warning("MessageBoardUI: the running fans task " +
                       std::to_string(PlayerProfile_->GetIntValue(IdType::FansTaskId)) +
                       " has no FansTask row; it is ended.");
      FansTaskFinishCallBack();
    }
  }

  auto* tools = MainGame::Tools();
  int lv = 0;
  auto* modules = MainGame::Module();
  if (const RenQiModule* renqi = modules ? modules->GetModule<RenQiModule>() : nullptr) {
    lv = renqi->GetPopularityRankLv();
  } else {
    sl::Log::Warning("MessageBoardUI: there is no popularity module; the chat pools of rank level 0 are used.");
  }
  if (tools) {
    // The second argument selects the pool: 0 fills the one Step normally draws from, 1 the one it
    // uses when bad is set.
    bcgDic = tools->GetCurLvBC(lv, 0);
    bcbDic = tools->GetCurLvBC(lv, 1);
  }
  if (bcgDic.empty() || bcbDic.empty()) {
    sl::Log::Warning("MessageBoardUI: the chat pools of rank level " + std::to_string(lv) +
                     " are incomplete; only entry lines fill in for a missing pool.");
  }

  const auto* chats = Table<BulletChatPrototype>();
  // Three lines fill the board at once. kind has ten values and 0 to 7 give a chat line, so about
  // eight in ten are chat and the rest are entry lines.
  for (int i = 0; i < 3; ++i) {
    const BulletChatPrototype* row = DrawRow(chats, Rng());
    const int picture = Rng().Range(0, 99);
    const int kind = Rng().Range(0, 9);
    LoopAddMessage(row && kind < 8 ? ChatLine(*row, picture) : EntryLine());
  }

  // A main form covered before the board's first frame starts it uncovered only.
  if (!bIsHaveco) routine_ = StartRoutine(MessageLoop(), "MessageBoardUI");
}

bool MessageBoardUI::IsRunning() const { return IsRoutineRunning(routine_); }

// Has no end of its own: it runs until it is stopped or its object is hidden.
sl::Routine MessageBoardUI::MessageLoop() {
  for (;;) {
    Step(static_cast<float>(GetScene().GetClock().DeltaTime()));
    co_await sl::WaitNextFrame{};
  }
}

void MessageBoardUI::StopMessageCo() {
  // Before the set-up there is no routine to stop; the flag alone tells SetUp not to start one.
  if (!setUp_) {
    bIsHaveco = true;
    return;
  }
  if (IsRoutineRunning(routine_)) {
    StopRoutine(routine_);
    routine_ = {};
    bIsHaveco = true;
  }
}

// bIsHaveco means that a start is still owed. Before the set-up it is only cleared, and SetUp then
// starts the routine itself; afterwards the routine is started here.
void MessageBoardUI::ResumeMessageCo() {
  if (!bIsHaveco) return;
  if (!setUp_) {
    bIsHaveco = false;
    return;
  }
  routine_ = StartRoutine(MessageLoop(), "MessageBoardUI");
  bIsHaveco = false;
}

void MessageBoardUI::Step(float frameTime) {
  // A clock at exactly 0 means that a new wait is due, so the limit is drawn then and kept until
  // the clock passes it. While the big gift is on screen its clock stands at 0, and the next wait
  // is drawn only after it has been collected. The small gifts share one clock, which stops when
  // all three are out.
  if (bigTime == 0 && bigGiftCount != 1) bigLine = static_cast<float>(Rng().Range(300.0, 600.0));
  if (smallTime == 0 && smallGiftCount != 3) smallLine = static_cast<float>(Rng().Range(180.0, 300.0));
  if (bigGiftCount != 1) bigTime += frameTime;
  if (smallGiftCount != 3) smallTime += frameTime;

  if (bigGiftCount != 1 && bigTime >= bigLine) {
    CreateGift(GiftType::bigGift);
    bigTime = 0;
  }
  if (smallGiftCount != 3 && smallTime >= smallLine) {
    int type = Rng().Range(2, 4);
    int tries = 0;
    // Looks for a type that is not on screen, going round from 4 to 2. If 4 is drawn while 4 and 2
    // are out, the steps are 4, 2, 3 and gift 3 is created.
    while (InStack(type) && tries < 3) {
      type = type == 4 ? 2 : type + 1;
      ++tries;
    }
    if (!InStack(type)) CreateGift(static_cast<GiftType>(type));
    // Restarted even when no type was free, so the next try waits for a full new period.
    smallTime = 0;
  }

  if (danmakuTime == 0) danmakuLine = static_cast<float>(Rng().Range(1.0, 2.0));
  danmakuTime += frameTime;
  if (danmakuTime >= danmakuLine) {
    // Negative praise always selects the bad pool. Otherwise gCount forces a bad turn after three
    // good chat lines: it goes 1, 2, 3, and at 3 the next turn is bad and sets it back to 0.
    const bool bad = (PlayerProfile_ && PlayerProfile_->GetIntValue(IdType::PublicPraise) < 0) || gCount > 2;
    const std::vector<const BulletChatPrototype*>& pool = bad ? bcbDic : bcgDic;
    if (bad) {
      gCount = 0;
    } else {
      ++gCount;
    }
    // An empty pool has no valid index range, so nothing is drawn from it and the entry line below
    // steps in.
    const int index = pool.empty() ? 0 : Rng().Range(0, static_cast<int>(pool.size()) - 1);
    const int picture = Rng().Range(0, 99);
    const int kind = Rng().Range(0, 9);
    if (!pool.empty() && kind < 8) {
      LoopAddMessage(ChatLine(*pool[static_cast<size_t>(index)], picture));
    } else {
      // In a good turn this takes back the step counted above, so an entry line does not bring the
      // bad turn nearer.
      --gCount;
      LoopAddMessage(EntryLine());
    }
    danmakuTime = 0;
  }

  // New tasks are offered only while the record names none. After a timeout the id stays set until
  // the player answers the dialog, so the wait for the next task starts after that.
  if (fansTask && PlayerProfile_ && PlayerProfile_->GetIntValue(IdType::FansTaskId) == 0) {
    if (fansTaskTime == 0) {
      // The row is drawn first because the length of the wait comes from it. With no row the clock
      // stays at 0 and the draw is repeated in the next frame.
      data = DrawRow(Table<FansTaskPrototype>(), Rng());
      fansTaskLine = data ? static_cast<float>(Rng().Range(data->RefreshTime1, data->RefreshTime2)) : 0.0f;
    }
    if (data) {
      fansTaskTime += frameTime;
      if (fansTaskTime >= fansTaskLine) {
        fansTaskTime = 0;
        // Written before the widget starts, because the progress and reward rules find the task
        // only through this id.
        PlayerProfile_->ChangeIntValue(IdType::FansTaskId, data->Id(), true, false);
        ShowFansTask();
      }
    }
  }
}

std::string MessageBoardUI::FakeName() const {
  auto* tools = MainGame::Tools();
  return tools ? tools->RandomFakeName() : std::string();
}

std::string MessageBoardUI::ChatLine(const BulletChatPrototype& row, int picture) const {
  std::string body = row.bulletChat;
  // Only rows of type 1 are used as a template, with the player's name as {0}; the text of other
  // rows is inserted as it is.
  if (row.Type == 1) {
    const std::string name = PlayerProfile_ ? PlayerProfile_->GetStringValue(IdType::Name) : std::string();
    body = sl::Format(body, {name});
  }
  return sl::Format("<sprite={0}>{1}：{2}", {std::to_string(picture), FakeName(), body});
}

std::string MessageBoardUI::EntryLine() const { return sl::Format("系统：{0}进入直播间", {FakeName()}); }

void MessageBoardUI::LoopAddMessage(const std::string& message) {
  auto& lines = messageList();
  // Below the limit the list grows by one item. At the limit the oldest line is dropped, so the
  // count stays the same and the cells only need new texts: with a limit of 3, lines a, b, c
  // become b, c, d.
  if (static_cast<int>(lines.size()) < datasNum) {
    lines.push_back(message);
    if (list_) list_->AppendItem();
  } else {
    lines.erase(lines.begin());
    lines.push_back(message);
    if (list_) list_->RefreshCells();
  }
  if (!list_) return;
  list_->SetVerticalNormalizedPosition(1.0f);
  if (auto* tasks = MainGame::Task()) {
    // One delayed scroll is enough: a new line replaces the pending one. The task runs once, so
    // its callback only forgets the id.
    if (!scrollTaskId_.empty()) tasks->Delete(scrollTaskId_);
    std::weak_ptr<void> alive = Owner().LifeToken();
    scrollTaskId_ = tasks->AddTimeTask(
        kScrollAgain,
        [this, alive] {
          if (alive.expired()) return;
          scrollTaskId_.clear();
          if (list_) list_->SetVerticalNormalizedPosition(1.0f);
        },
        1);
  }
}

bool MessageBoardUI::InStack(int type) const {
  return std::find(giftstack.begin(), giftstack.end(), type) != giftstack.end();
}

// Removing one entry is enough, because CreateGift never pushes a type that is already on screen.
void MessageBoardUI::RemoveFromStack(int type) {
  auto it = std::find(giftstack.begin(), giftstack.end(), type);
  if (it != giftstack.end()) giftstack.erase(it);
}

// The pointer leads into a list that SetUp fills and nothing resizes afterwards. Before the set-up
// the result is null.
GiftButtonData* MessageBoardUI::SlotOf(ButtonType type) {
  if (type == ButtonType::bigBtn) return BigGiftList.empty() ? nullptr : &BigGiftList.front();
  for (auto& slot : SmallGiftList) {
    if (slot.buttonType == type) return &slot;
  }
  return nullptr;
}

const GiftButtonData* MessageBoardUI::Slot(ButtonType type) const {
  return const_cast<MessageBoardUI*>(this)->SlotOf(type);
}

sl::GameObject* MessageBoardUI::Banner(int index) const {
  return index >= 0 && index < static_cast<int>(giftList.size()) ? giftList[static_cast<size_t>(index)] : nullptr;
}

sl::GameObject* MessageBoardUI::FlyingCopy(sl::GameObject* button) const {
  auto it = textEffectDic.find(button);
  return it == textEffectDic.end() ? nullptr : it->second;
}

// A slot's shadow flag is true while its gift waits hidden, and only such a gift can be given.
// Creating it pushes the type on giftstack, raises the matching count and clears the flag;
// collecting it has to undo all three, or the clocks in Step and the choice of banner go wrong.
void MessageBoardUI::CreateGift(GiftType type) {
  // The tutorial may ask for the big gift before the board's first frame.
  if (!setUp_) SetUp();
  const int t = static_cast<int>(type);
  if (t < 1 || t > 4) {
    sl::Log::Warning("MessageBoardUI.CreateGift: no gift of type " + std::to_string(t) + ".");
    return;
  }
  GiftButtonData* slot = nullptr;
  if (type == GiftType::bigGift) {
    for (auto& s : BigGiftList) {
      if (s.shadow) {
        slot = &s;
        break;
      }
    }
  } else {
    for (auto& s : SmallGiftList) {
      if (s.type == type && s.shadow) {
        slot = &s;
        break;
      }
    }
  }
  if (!slot) {
    // The gift is on screen already: a second entry in the stack would
    // outlive its collection and bring back a banner no tap can pay.
    ShowBanner(t);
    return;
  }
  giftstack.push_back(t);
  ShowBanner(t);
  if (type == GiftType::bigGift) {
    ++bigGiftCount;
  } else {
    ++smallGiftCount;
  }
  slot->shadow = false;
  if (slot->button) {
    if (giftListObj) {
      // The button moves from its shadow parent to the end of the visible gift list.
      slot->button->SetParent(giftListObj, false);
      slot->button->SetAsLastSibling();
    }
    slot->button->SetActive(true);
  }
}

void MessageBoardUI::CreteBigGift() {
  CreateGift(GiftType::bigGift);
  // Starts the clock afresh, so that the wait for the next big gift is drawn anew and not
  // shortened by time already counted.
  bigTime = 0;
}

void MessageBoardUI::ShowBanner(int giftType) {
  // One banner shows at a time: the former one is hidden even in mid-slide, and the new one starts
  // from the right edge. Gift type 3 uses banner 2. A missing table row leaves the gift's name
  // empty but still shows the banner.
  if (giftTextObj) giftTextObj->SetActive(false);
  giftTextObj = Banner(giftType - 1);
  if (!giftTextObj) return;
  giftTextObj->Transform().SetLocalPosition(giftTextPos);
  giftTextObj->SetActive(true);
  const auto* gifts = Table<ZhiBoJianLiWuPrototype>();
  const auto* row = gifts ? gifts->GetDataRow(giftType) : nullptr;
  if (sl::Text* text = giftTextList[static_cast<size_t>(giftType - 1)]) {
    text->SetText(sl::Format("{0}：赠送一发{1}", {FakeName(), row ? row->liwuname : std::string()}));
  }
  SlideBanner(Slide::In);
}

void MessageBoardUI::SlideBanner(Slide slide) {
  auto* tasks = MainGame::Task();
  if (!tasks) {
    sl::Log::Warning("MessageBoardUI: no task scheduler; the banner does not slide.");
    return;
  }
  // One slide runs at a time, and taskid names it; a new slide takes over from wherever the banner
  // stands.
  if (!taskid.empty()) {
    tasks->Delete(taskid);
    taskid.clear();
  }
  if (!giftTextObj) return;
  std::weak_ptr<void> alive = Owner().LifeToken();
  // The callback needs the id that AddFrameTask returns only after the callback was built, hence
  // the shared string. Comparing it with taskid makes a leftover run of a replaced slide do
  // nothing.
  auto id = std::make_shared<std::string>();
  *id = tasks->AddFrameTask(
      1,
      [this, alive, slide, id] {
        if (alive.expired() || *id != taskid || !giftTextObj) return;
        sl::RectTransform& rt = giftTextObj->Transform();
        sl::Vec2 p = rt.LocalPosition();
        p.x -= kBannerStep;
        rt.SetLocalPosition(p);
        const bool done = slide == Slide::In ? p.x <= 0.0f : p.x <= kBannerOutEnd;
        if (!done) return;
        if (auto* t = MainGame::Task()) t->Delete(taskid);
        taskid.clear();
        if (slide == Slide::Out) {
          giftTextObj->SetActive(false);
          // By now the collected gift has left the stack, although the slide was started before
          // its removal, so the last entry is the newest gift still waiting and its banner comes
          // back.
          if (!giftstack.empty()) {
            giftTextObj = Banner(giftstack.back() - 1);
            if (giftTextObj) giftTextObj->SetActive(true);
          }
        }
      },
      0);
  taskid = *id;
}

void MessageBoardUI::ClickGift(ButtonType type, sl::GameObject* button) {
  GiftButtonData* slot = SlotOf(type);
  // A slot in shadow has been collected already, so a second tap, or a tap on both button and
  // banner, pays nothing more.
  if (!slot || slot->shadow) return;
  if (type == ButtonType::bigBtn) {
    // The big gift stays on screen and keeps its count until the video reports success.
    OpenBigGiftDialog();
    return;
  }
  --smallGiftCount;
  slot->shadow = true;
  const int giftType = static_cast<int>(slot->type);
  // Only the newest gift's banner is showing; for an older gift there is nothing to slide out.
  if (!giftstack.empty() && giftstack.back() == giftType) SlideBanner(Slide::Out);
  const auto* gifts = Table<ZhiBoJianLiWuPrototype>();
  const auto* row = gifts ? gifts->GetDataRow(giftType) : nullptr;
  if (row) {
    // Done while the button still stands in the list, because FlyCopy starts the copy from the
    // button's world position.
    CollectReward(*row, button, kSmallGiftToast);
  } else {
    sl::Log::Error("MessageBoardUI: ZhiBoJianLiWu has no row " + std::to_string(giftType) + "; the gift pays nothing.");
    RemoveFromStack(giftType);
  }
  if (button) {
    if (SmallGiftShadow) button->SetParent(SmallGiftShadow, false);
    button->SetActive(false);
  }
  auto& services = MessageBoardServices::Get();
  if (services.PostGameTaskFinish) {
    sl::Runtime::Guard("MessageBoardUI task event",
                       [&] { services.PostGameTaskFinish(kGetLiveRoomGift, 0, IdType::NormalLiveGift); });
  }
}

void MessageBoardUI::OpenBigGiftDialog() {
  const auto* gifts = Table<ZhiBoJianLiWuPrototype>();
  const auto* row = gifts ? gifts->GetDataRow(static_cast<int>(GiftType::bigGift)) : nullptr;
  sl::UIManager* ui = MainGame::UI();
  if (!ui) {
    sl::Log::Warning("MessageBoardUI: no form layer for the big gift's dialog.");
    return;
  }
  std::weak_ptr<void> alive = Owner().LifeToken();
  DialogParams params;
  params.Mode = 2;
  params.Title = row ? row->liwuname : std::string();
  params.Message = "是否看广告领取？";
  // "是" (watch the video) is the main button; "否" leaves the gift where it is.
  params.ConfirmText = "是";
  params.CancelText = "否";
  params.OnClickConfirm = [this, alive](const std::any&) {
    if (alive.expired()) return;
    auto& services = MessageBoardServices::Get();
    // The answer can arrive long after the dialog has closed, so it checks the life token again on
    // its own.
    auto answer = [this, alive](bool ok) {
      if (!alive.expired()) OnBigGiftVideo(ok);
    };
    if (services.PlayRewardVideo) {
      sl::Runtime::Guard("MessageBoardUI rewarded video", [&] { services.PlayRewardVideo(answer); });
    } else {
      sl::Log::Warning("MessageBoardUI: no rewarded video can be played.");
      answer(false);
    }
  };
  params.CloseType = DialogCloseType::NoneCloseBtn;
  UIExtension::OpenDialog(*ui, std::move(params));
}

void MessageBoardUI::OnBigGiftVideo(bool ok) {
  // A failed video leaves slot, count and stack untouched, so the player can tap the gift and try
  // again.
  if (!ok) {
    if (auto* ui = MainGame::UI()) UIExtension::OpenTips(*ui, std::vector<std::any>{std::string(kAdFailed)});
    return;
  }
  GiftButtonData* slot = SlotOf(ButtonType::bigBtn);
  // A second answer (a second dialog, or an ad that reports twice) finds the
  // gift collected already and pays nothing.
  if (!slot || slot->shadow) {
    sl::Log::Info("MessageBoardUI: the big gift was collected already; this video pays nothing.");
    return;
  }
  // The slot is given back before anything is paid, so that a further answer meets the check
  // above.
  --bigGiftCount;
  slot->shadow = true;
  if (slot->button) {
    if (BigGiftShadow) slot->button->SetParent(BigGiftShadow, false);
    slot->button->SetActive(false);
  }
  if (!giftstack.empty() && giftstack.back() == static_cast<int>(GiftType::bigGift)) SlideBanner(Slide::Out);
  auto& services = MessageBoardServices::Get();
  if (services.PostGameTaskFinish) {
    sl::Runtime::Guard("MessageBoardUI task event",
                       [&] { services.PostGameTaskFinish(kGetLiveRoomGift, 0, IdType::SpuerLiveGift); });
  }
  const auto* gifts = Table<ZhiBoJianLiWuPrototype>();
  const auto* row = gifts ? gifts->GetDataRow(static_cast<int>(GiftType::bigGift)) : nullptr;
  if (row) {
    CollectReward(*row, slot->button, kBigGiftToast);
  } else {
    sl::Log::Error("MessageBoardUI: ZhiBoJianLiWu has no row 1; the big gift pays nothing.");
    RemoveFromStack(static_cast<int>(GiftType::bigGift));
  }
}

void MessageBoardUI::CollectReward(const ZhiBoJianLiWuPrototype& row, sl::GameObject* button,
                                   const std::string& toastPrefix) {
  auto* tools = MainGame::Tools();
  if (tools) {
    // The coin text keeps its bars for ChangePlayerCoin; they are taken out only for the message
    // to the player.
    const std::string money = tools->ChangeCoinTypeToString(row);
    if (tools->ChangePlayerCoin(true, money)) {
      FlyCopy(button);
      if (auto* ui = MainGame::UI()) {
        UIExtension::OpenTips(*ui, std::vector<std::any>{toastPrefix + WithoutBars(money)});
      }
    } else {
      sl::Log::Error("MessageBoardUI: the gift's coins '" + money + "' could not be earned.");
    }
  } else {
    sl::Log::Error("MessageBoardUI: no tools component; the gift pays nothing.");
  }
  // Runs even when the payment failed: the slot is already back in shadow, and an entry left
  // behind would keep this type from being given again.
  RemoveFromStack(row.Id());
}

void MessageBoardUI::FlyCopy(sl::GameObject* button) {
  if (!button || !TextEffect || !CoinPos) return;
  // Each button has one copy, made at its first collection and used again later; the reference
  // writes a new copy straight into the map.
  sl::GameObject*& copy = textEffectDic[button];
  if (!copy || copy->IsDestroyed()) {
    copy = GetScene().Instantiate(button, TextEffect);
    if (!copy) return;
    // The copy only flies: a tap on it must not collect anything.
    UIExtension::RemoveEventTrigger(*copy);
  }
  // An earlier flight of the same copy would go on moving it after it is put back at the button.
  if (auto* tweens = sl::tween::ManagerOf(&copy->Transform())) tweens->KillTweens(&copy->Transform());
  copy->Transform().SetWorldPosition(button->Transform().WorldPosition());
  copy->SetActive(true);
  sl::GameObject* target = copy;
  // The token is the copy's own, because the copy and not the board is what the end of the flight
  // touches.
  std::weak_ptr<void> life = copy->LifeToken();
  sl::tween::Move(&copy->Transform(), CoinPos->Transform().WorldPosition(), 1.0)->OnComplete([target, life] {
    if (!life.expired()) target->SetActive(false);
  });
}

void MessageBoardUI::ShowFansTask() {
  if (!fansTask || !data) return;
  fansTask->Owner().SetActive(true);
  std::weak_ptr<void> alive = Owner().LifeToken();
  // The widget keeps this callback and can outlive the board, so the token is checked before the
  // record is changed.
  fansTask->InitData(data, [this, alive] {
    if (!alive.expired()) FansTaskFinishCallBack();
  });
}

// Ends the task after a reward, after a timeout or when its row is gone. The id of 0 lets Step
// offer a new one, and the two other zeros make that task start with its full time and no
// progress.
void MessageBoardUI::FansTaskFinishCallBack() {
  PlayerProfile* profile = PlayerProfile_ ? PlayerProfile_ : FansTaskRules::Profile();
  if (!profile) return;
  profile->ChangeIntValue(IdType::FansTaskId, 0, true, false);
  profile->ChangeIntValue(IdType::FansTaskTime, 0, true, false);
  profile->ChangeIntValue(IdType::FansTaskNeedCount, 0, true, false);
}

void MessageBoardUI::OnDestroy() {
  if (listening_ && MainGame::IsBound()) {
    // Drops every subscription held under this board, which is why Awake passed this as the owner.
    if (sl::EventPool* pool = MainGame::Event()) pool->UnsubscribeOwner(this);
  }
  listening_ = false;
  if (IsRoutineRunning(routine_)) StopRoutine(routine_);
  // Both tasks capture the board. Deleting them ends the repeating slide, and a run already queued
  // stops at its life token.
  if (auto* tasks = MainGame::Task()) {
    if (!taskid.empty()) tasks->Delete(taskid);
    if (!scrollTaskId_.empty()) tasks->Delete(scrollTaskId_);
  }
  taskid.clear();
  scrollTaskId_.clear();
}

}  // namespace game
