/*
 * Keeps one dot object in step with the red-dot manager. Settings supply the ids and two relative
 * paths; Awake turns the paths into weak references, hooks the button and adds the built-in ids,
 * and Start subscribes to the check event. Each check event then makes the widget ask the manager
 * about its ids again and show or hide the dot. A click goes the other way: it clears the id in
 * the manager, and the redraw comes back through that same event.
 */
#include "game/reddot/RedDotItem.h"

#include <algorithm>

#include "game/reddot/RedDotEvents.h"
#include "game/shell/MainGame.h"
#include "game/ui/UIExtension.h"
#include "platform/core/Log.h"
#include "platform/framework/EventPool.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/WidgetSettings.h"
#include "platform/ui/WidgetTypes.h"

namespace game {
namespace {

// Shared by ReadSettings and WriteSettings, so a type name written out reads back as the same
// type.
constexpr std::initializer_list<std::pair<const char*, RedDotManager::RedDotType>> kTypes = {
    {"None", RedDotManager::RedDotType::None},
    {"Root", RedDotManager::RedDotType::Root},
    {"Leaves", RedDotManager::RedDotType::Leaves},
    {"Middle", RedDotManager::RedDotType::Middle}};

}  // namespace

// Copies settings only. The object references and the subscription flag start empty, so a clone
// looks up its own dot and button in Awake and subscribes for itself in Start; a copied flag would
// make Start return early and leave the clone deaf to check events.
RedDotItem::RedDotItem(const RedDotItem& other)
    : Cloneable(other),
      type(other.type),
      Id(other.Id),
      LeavesNodeId(other.LeavesNodeId),
      OnlyOneTime(other.OnlyOneTime),
      redDotPath_(other.redDotPath_),
      buttonPath_(other.buttonPath_) {}

RedDotItem::~RedDotItem() { Unsubscribe(); }

void RedDotItem::SetRedDot(sl::GameObject* dot) { redDot_ = dot; }

std::string RedDotItem::TypeName() const { return sl::RegisteredTypeName(*this, "RedDotItem"); }

// Both ends are included: id 6 gives 100 to 199, a hundred ids. An unlisted id keeps 0 to -1, so
// the loop does not run and the list stays empty. Id 5 spans the ranges of all the other listed
// ids.
std::vector<int> RedDotItem::BuiltInRange(int id) {
  int from = 0, to = -1;
  switch (id) {
    case 5: from = 100, to = 899; break;
    case 6: from = 100, to = 199; break;
    case 7: from = 200, to = 299; break;
    case 17: from = 300, to = 399; break;
    case 18: from = 400, to = 499; break;
    case 19: from = 500, to = 599; break;
    case 20: from = 600, to = 699; break;
    case 21: from = 700, to = 799; break;
    case 22: from = 800, to = 899; break;
    default: break;
  }
  std::vector<int> out;
  for (int i = from; i <= to; ++i) out.push_back(i);
  return out;
}

void RedDotItem::ReadSettings(const sl::json::Json& settings) {
  sl::SettingsReader r(settings, *this, "RedDotItem");
  r.Enum("redDotType", type, kTypes);
  r.Int("Id", Id);
  r.Bool("OnlyOneTime", OnlyOneTime);
  r.String("RedDot", redDotPath_);
  r.String("m_Button", buttonPath_);
  if (auto it = settings.find("LeavesNodeId"); it != settings.end()) {
    if (it->is_array()) {
      for (const auto& v : *it) {
        if (v.is_number_integer()) {
          LeavesNodeId.push_back(v.get<int>());
        } else {
          sl::Log::Warning("RedDotItem on '" + Owner().Name() + "': an id in LeavesNodeId is not a number; skipped.");
        }
      }
    } else {
      sl::Log::Warning("RedDotItem on '" + Owner().Name() + "': LeavesNodeId is not a list; ignored.");
    }
  }
}

void RedDotItem::WriteSettings(sl::json::Json& settings) const {
  settings["redDotType"] = sl::EnumName(type, kTypes);
  settings["Id"] = Id;
  settings["OnlyOneTime"] = OnlyOneTime;
  if (!redDotPath_.empty()) settings["RedDot"] = redDotPath_;
  if (!buttonPath_.empty()) settings["m_Button"] = buttonPath_;
  settings["LeavesNodeId"] = LeavesNodeId;
}

void RedDotItem::Awake() {
  // A dot already given through SetRedDot is kept; the path is only used when none is set.
  if (!redDot_ && !redDotPath_.empty()) {
    redDot_ = sl::ResolveRelativePath(Owner(), redDotPath_);
    if (!redDot_) sl::Log::Warning("RedDotItem on '" + Owner().Name() + "': no dot object at '" + redDotPath_ + "'.");
  }
  if (!button_ && !buttonPath_.empty()) {
    button_ = sl::ResolveRelativePath(Owner(), buttonPath_);
    if (!button_) sl::Log::Warning("RedDotItem on '" + Owner().Name() + "': no button at '" + buttonPath_ + "'.");
  }
  if (sl::GameObject* button = button_.Get()) {
    // The button is a separate object that may outlive this widget, so the click holds a weak
    // reference and checks it before calling in.
    sl::WeakRef<RedDotItem> self(this);
    UIExtension::AddClick(*button, [self] {
      if (RedDotItem* item = self.Get(); item && !item->IsDestroyed()) item->Click();
    });
  }
  // A copy of a widget that woke already carries the range; never twice.
  for (int id : BuiltInRange(Id)) {
    if (std::find(LeavesNodeId.begin(), LeavesNodeId.end(), id) == LeavesNodeId.end()) LeavesNodeId.push_back(id);
  }
}

void RedDotItem::Start() {
  sl::EventPool* pool = MainGame::Event();
  if (!pool || subscribed_) return;
  subscribed_ = pool->Subscribe(RedDotItemCheckEventArgs::EventId(), this,
                                [this](const sl::GameEventArgs& e) { checkRedDot(e); });
}

void RedDotItem::OnDestroy() { Unsubscribe(); }

// Reached from both OnDestroy and the destructor; the flag turns the second call into a no-op. The
// handler holds a raw this, so it has to leave the pool before the object goes.
void RedDotItem::Unsubscribe() {
  if (!subscribed_) return;
  subscribed_ = false;
  if (sl::EventPool* pool = MainGame::Event()) pool->UnsubscribeOwner(this);
}

void RedDotItem::checkRedDot(const sl::GameEventArgs&) { CheckState(); }

// A leaf asks about Id alone and ignores LeavesNodeId; other types stop at the first lit id in
// that list. With no manager the dot is hidden.
void RedDotItem::CheckState() {
  sl::GameObject* dot = redDot_.Get();
  if (!dot) return;
  RedDotManager* manager = MainGame::RedDot();
  bool show = false;
  if (manager) {
    if (type == RedDotType::Leaves) {
      show = manager->CheckRedDotOpen(Id);
    } else {
      for (int id : LeavesNodeId) {
        if (manager->CheckRedDotOpen(id)) {
          show = true;
          break;
        }
      }
    }
  }
  dot->SetActive(show);
}

void RedDotItem::Click() {
  if (type != RedDotType::Leaves) return;
  if (RedDotManager* manager = MainGame::RedDot()) manager->CloseRedDot(Id, OnlyOneTime);
}

}  // namespace game
