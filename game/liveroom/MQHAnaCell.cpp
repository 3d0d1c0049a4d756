/*
 * Binds a list cell to one quotation of the data module and opens the rating form for it. Binding
 * looks up the children once, then refreshes texts, cover and grade for each index; a press on the
 * button acts on the row bound last.
 */
#include "game/liveroom/MQHAnaCell.h"

#include <string>

#include "game/liveroom/LiveRoomAccess.h"
#include "platform/core/Format.h"

namespace game {

using namespace liveroom;

namespace {

constexpr const char* kWho = "MQHAnaCell";

// Without a record everything counts as locked. The required level itself is enough: 3 opens a row
// with loveLevel 3.
bool Locked(const MQHAnaCellData& d) {
  MQHProfile* profile = Celebrity();
  return !profile || profile->LoveCountId < d.loveLevel;
}

}  // namespace

void MQHAnaCell::ScrollCellIndex(int idx) {
  sl::GameObject& root = Owner();
  root.SetName("Cell " + std::to_string(idx));
  if (!isInit) {
    Message = TextAt(root, "Message", kWho);
    StartBtn = ChildAt(root, "StartBtn", kWho);
    Cover = ChildAt(root, "Cover", kWho);
    Grade = TextAt(root, "Grade", kWho);
    Tip = TextAt(root, "Tip", kWho);
    if (StartBtn) {
      // The handler captures a raw this, so the weak token keeps it from running on a destroyed
      // cell.
      std::weak_ptr<void> alive = root.LifeToken();
      UIExtension::AddClick(*StartBtn, [this, alive] {
        if (!alive.expired()) Start();
      });
    }
    isInit = true;
  }
  MQHAnaDataModule* module = DataModule();
  // Points into the module's list, so it is valid only until that list is rebuilt.
  data = module ? module->GetMQHCellDataByIndex(idx) : nullptr;
  if (!data) {
    sl::Log::Warning("MQHAnaCell: no quotation at " + std::to_string(idx) + ".");
    return;
  }
  SetText(Message, data->message);
  SetText(Tip, sl::Format(kLockFormat, {data->loveName}));
  SetText(Grade, data->grade);
  if (Locked(*data)) {
    SetActive(Cover, true);
    SetActive(Grade ? &Grade->Owner() : nullptr, false);
  } else {
    SetActive(Cover, false);
    SetActive(Grade ? &Grade->Owner() : nullptr, data->isRead == 1);
  }
}

bool MQHAnaCell::Start() {
  if (!data) return false;
  if (Locked(*data)) {
    Toast(sl::Format(kLockFormat, {data->loveName}));
    return false;
  }
  // The std::any holds a non-const MQHAnaCellData*, so the form works on the module's own row.
  Open(UIType::MQHVoiceUI, data);
  return true;
}

}  // namespace game
