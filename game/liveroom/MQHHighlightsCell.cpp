/*
 * Binds a pooled cell to one highlight video by index and guards its start button. Widgets are
 * looked up at the first binding only, while the data, text and lock cover are set again at each
 * one.
 */
#include "game/liveroom/MQHHighlightsCell.h"

#include "game/liveroom/LiveRoomAccess.h"
#include "platform/core/Format.h"

namespace game {

using namespace liveroom;

namespace {

constexpr const char* kWho = "MQHHighlightsCell";

// Reaching the level is enough: for loveLevel 3, a LoveCountId of 2 is locked and 3 is open.
// Without a record the video counts as locked.
bool Locked(const VideoCellData& d) {
  MQHProfile* profile = Celebrity();
  return !profile || profile->LoveCountId < d.loveLevel;
}

}  // namespace

void MQHHighlightsCell::ScrollCellIndex(int idx) {
  sl::GameObject& root = Owner();
  root.SetName("Cell " + std::to_string(idx));
  if (!isInit) {
    Message = TextAt(root, "Message", kWho);
    StartBtn = ChildAt(root, "StartBtn", kWho);
    Cover = ChildAt(root, "Cover", kWho);
    CoverText = TextAt(root, "CoverText", kWho);
    if (StartBtn) {
      std::weak_ptr<void> alive = root.LifeToken();
      UIExtension::AddClick(*StartBtn, [this, alive] {
        if (!alive.expired()) Start();
      });
    }
    isInit = true;
  }
  MQHAnaDataModule* module = DataModule();
  // Borrowed from the module, not owned, so it must not be used after the module's list is
  // rebuilt.
  data = module ? module->GetMQHVideoCellDataByIndex(idx) : nullptr;
  if (!data) return;
  SetText(Message, data->view);
  if (Locked(*data)) {
    SetActive(Cover, true);
    SetText(CoverText, sl::Format(kLockFormat, {data->loveName}));
  } else {
    SetActive(Cover, false);
  }
}

bool MQHHighlightsCell::Start() {
  if (!data) return false;
  if (Locked(*data)) {
    Toast(sl::Format(kLockFormat, {data->loveName}));
    return false;
  }
  Open(UIType::VideoUI, static_cast<const VideoCellData*>(data));
  return true;
}

}  // namespace game
