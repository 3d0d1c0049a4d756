/*
 * Shows the live room from two records: the player's live-room level gives the fans figure, the
 * celebrity record the favour bar. OnInit binds the widgets and starts loading the skeleton, which
 * is attached when the load succeeds. OnOpen subscribes to refresh events and fills the texts;
 * OnClose ends the subscription. OnResume restarts the chat and takes due level-ups, and OnPause
 * stops the chat. A refresh event goes straight to DrawFavour, since a gift has already taken its
 * own level-ups.
 */
#include "game/liveroom/MQHMainUI.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "game/data/IdType.h"
#include "game/data/LiveRoomRows.h"
#include "game/data/SharedRows.h"
#include "game/liveroom/LiveRoomAccess.h"
#include "game/liveroom/MQHMessage.h"
#include "game/ui/DialogParams.h"
#include "game/ui/UIEvents.h"
#include "platform/core/Random.h"
#include "platform/framework/DataTableManager.h"
#include "platform/framework/EventPool.h"
#include "platform/framework/ResourceManager.h"
#include "platform/scene/RectTransform.h"
#include "platform/skeleton/SkeletonData.h"
#include "platform/skeleton/SkeletonInstance.h"
#include "platform/ui/Image.h"
#include "platform/ui/SkeletonGraphic.h"
#include "platform/ui/Slider.h"

namespace game {

using namespace liveroom;

namespace {
constexpr const char* kWho = "MQHMainUI";
}

MQHMainUI::MQHMainUI() = default;
MQHMainUI::MQHMainUI(const MQHMainUI& other) : Cloneable(other) {}
// The subscribed handler holds a raw pointer to this form, so a form destroyed without OnClose
// must still drop it here.
MQHMainUI::~MQHMainUI() {
  if (subscribed_) {
    if (auto* pool = MainGame::Event()) pool->UnsubscribeOwner(this);
  }
}

void MQHMainUI::OnInit(const std::any& userData) {
  UGUIForm::OnInit(userData);
  sl::GameObject& root = Owner();
  BackBtn = ChildAt(root, "BackBtn", kWho);
  GiftBtn = ChildAt(root, "GiftBtn", kWho);
  VoiceBtn = ChildAt(root, "VoiceBtn", kWho);
  EggBtn = ChildAt(root, "EggBtn", kWho);
  SystemBtn = ChildAt(root, "SystemBtn", kWho);
  HighlightsBtn = ChildAt(root, "HighlightsBtn", kWho);
  FansCount = TextAt(root, "FansCount", kWho);
  MoneyCount = TextAt(root, "MoneyCount", kWho);
  MoneyAddCount = TextAt(root, "MoneyAddCount", kWho);
  LoveCount = TextAt(root, "LoveCount", kWho);
  LoveSliderCount = TextAt(root, "LoveSliderCount", kWho);
  if (sl::GameObject* go = ChildAt(root, "LoveSlider", kWho)) LoveSlider = go->GetComponent<sl::Slider>();
  if (sl::GameObject* go = ChildAt(root, "messageBoardUI", kWho)) messageBoardUI_ = go->GetComponent<MQHMessage>();

  if (BackBtn) UIExtension::AddClick(*BackBtn, [this] {
      if (Available()) Close(false);
    });
  if (GiftBtn) UIExtension::AddClick(*GiftBtn, [] { Open(UIType::MQHGiftUI); });
  if (VoiceBtn) UIExtension::AddClick(*VoiceBtn, [] { Open(UIType::MQHAnaUI); });
  if (HighlightsBtn) UIExtension::AddClick(*HighlightsBtn, [] { Open(UIType::MQHHighlightsUI); });
  if (SystemBtn) UIExtension::AddClick(*SystemBtn, [] { Open(UIType::OptionsUI); });
  if (EggBtn) UIExtension::AddClick(*EggBtn, [] {
      sl::UIManager* ui = MainGame::UI();
      if (!ui) return;
      DialogParams params;
      params.Mode = 1;
      params.Title = kEggTitle;
      params.Message = kEggMessage;
      params.ConfirmText = kEggConfirm;
      UIExtension::OpenDialog(*ui, std::move(params));
    });
  BuildFigure();
}

void MQHMainUI::BuildFigure() {
  auto* resources = MainGame::Resource();
  if (!resources) return;
  std::weak_ptr<void> alive = Owner().LifeToken();
  sl::LoadAssetCallbacks callbacks;
  callbacks.Success = [this, alive](const std::string& name, std::shared_ptr<const sl::Asset> asset, double,
                                    const std::any&) {
    // The load can finish after the form is gone, so the token is tested before anything of the
    // form is used.
    if (alive.expired() || !asset) return;
    std::string error;
    auto data = sl::SkeletonData::Parse(asset->Bytes(), &error, name);
    if (!data) return;
    sl::SkeletonGraphic* graphic = FigureGraphic();
    if (!graphic) return;
    graphic->SetSkeletonData(data);
    sl::SkeletonInstance* figure = graphic->Instance();
    // Body and smile are separate skins, so they are merged into one before it is put on. The
    // slots are reset after that, so that they take their attachments from the merged skin.
    figure->SetSkin(figure->CombineSkins("character-base", {"Suti", "Biaoqing_weixiao"}));
    figure->SetSlotsToSetupPose();
    if (figure->Data().FindAnimation("idle")) figure->SetAnimation(0, "idle", true);
  };
  callbacks.Failure = [](const std::string& name, sl::LoadResourceStatus, const std::string&, const std::any&) {
    sl::Log::Error("资源加载失败 " + name);
  };
  resources->LoadAsset(kSkeletonAsset, 100, std::move(callbacks));
}

sl::SkeletonInstance* MQHMainUI::Figure() const {
  sl::SkeletonGraphic* graphic = figure_.Get();
  return graphic ? graphic->Instance() : nullptr;
}

// Her pictures are drawn on a 420 x 620 body; the graphic fits that body to
// the "Figure" rectangle.
sl::SkeletonGraphic* MQHMainUI::FigureGraphic() {
  // The reference is weak: once the graphic is destroyed it reads as null and the lookup below
  // runs again.
  if (sl::SkeletonGraphic* graphic = figure_.Get()) return graphic;
  sl::GameObject* area = Owner().FindChildRecursive("Figure");
  if (!area) {
    sl::Log::Warning("MQHMainUI: the form has no \"Figure\"; 穆青禾 is not shown.");
    return nullptr;
  }
  // The rectangle's own image is made transparent rather than removed, so only the skeleton shows
  // there.
  if (auto* own = area->GetComponent<sl::Image>()) own->SetColor(sl::Color{1.f, 1.f, 1.f, 0.f});
  auto* graphic = area->GetComponent<sl::SkeletonGraphic>();
  if (!graphic) graphic = area->AddComponent<sl::SkeletonGraphic>();
  const float height = area->Transform().GetRect().height;
  // A rectangle 930 high gives a scale of 930 / 620 = 1.5. One without height keeps the scale it
  // had, so she is not shrunk to nothing.
  if (height > 0) graphic->SetScale(height / 620.f);
  figure_ = graphic;
  return graphic;
}

void MQHMainUI::OnOpen(const std::any& userData) {
  UGUIForm::OnOpen(userData);
  // The flag prevents a second subscription when the form is opened again without a close; it
  // takes the result of Subscribe.
  if (auto* pool = MainGame::Event(); pool && !subscribed_) {
    subscribed_ = pool->Subscribe(UiRefreshDataEventArgs::EventId(), this,
                                  [this](const sl::GameEventArgs& e) { refreshmqhdata(e); });
  }
  if (sl::GameObject* safe = Owner().Find("SafePanel")) MakePanelSafe(safe->Transform());
  SetText(MoneyCount, std::to_string(sl::Random::Shared().Range(500, 999)) + "N");
  SetText(MoneyAddCount, kMoneyAdd);
  // Looked up at every opening: the live-room level may have risen since
  // this instance was made.
  PlayerProfile* player = Player();
  auto* tables = MainGame::DataTable();
  auto* levels = tables ? tables->GetDataTable<ZhiBoJianlevelPrototype>() : nullptr;
  prototype_ = levels && player ? levels->GetDataRow(player->GetIntValue(IdType::LivesLv)) : nullptr;
  if (!prototype_) sl::Log::Warning("MQHMainUI: no ZhiBoJianlevel row for the player's live-room level.");
  SetText(FansCount, prototype_ ? prototype_->muqinghefensi : std::string("0"));
}

void MQHMainUI::OnResume() {
  UGUIForm::OnResume();
  if (messageBoardUI_) messageBoardUI_->ResumeMessageCo();
  RefreshMQHData();
}

void MQHMainUI::OnPause() {
  if (messageBoardUI_) messageBoardUI_->StopMessageCo();
  UGUIForm::OnPause();
}

void MQHMainUI::OnClose(bool isShutdown, const std::any& userData) {
  if (subscribed_) {
    if (auto* pool = MainGame::Event()) pool->Unsubscribe(UiRefreshDataEventArgs::EventId(), this);
    // Cleared so that the next opening subscribes again and the destructor has nothing left to
    // drop.
    subscribed_ = false;
  }
  UGUIForm::OnClose(isShutdown, userData);
}

void MQHMainUI::RefreshMQHData() {
  // Adding 0 favour makes the record settle a level already earned. A gift passes true instead, to
  // get its dialogs.
  if (MQHProfile* profile = Celebrity()) profile->AddLoveSlider(0, false);
  DrawFavour();
}

void MQHMainUI::refreshmqhdata(const sl::GameEventArgs& e) {
  // The cast holds because this handler is subscribed under that event's id alone.
  const auto& refresh = static_cast<const UiRefreshDataEventArgs&>(e);
  if (refresh.uiType != UIType::MQHMainUI) return;
  DrawFavour();
}

std::string MQHMainUI::PercentText(int value, int min, int max) {
  // The division needs a width and std::clamp needs min not above max, so both cases end here.
  if (max <= min) return "100%";
  // On a bar from 0 to 8, a value of 1 is 12.5 and shows 12%, 3 is 37.5 and shows 38%, and 20 is
  // clamped to 8 and shows 100%.
  const double v = std::clamp(value, min, max);
  // nearbyint rounds half to even in the default rounding mode.
  const double percent = std::nearbyint((v - min) / static_cast<double>(max - min) * 100.0);
  return std::to_string(static_cast<int>(percent)) + "%";
}

void MQHMainUI::DrawFavour() {
  MQHProfile* profile = Celebrity();
  if (!profile) return;
  // Level name, bar and percentage all come from this row; when it is missing, what was drawn last
  // stays.
  const HaoGanDuPrototype* row = MQHProfile::LevelRow(profile->LoveCountId);
  if (!row) {
    sl::Log::Warning("MQHMainUI: no HaoGanDu row for favour level " + std::to_string(profile->LoveCountId) + ".");
    return;
  }
  SetText(LoveCount, row->HaoGanDuLevel);
  const int min = row->HaoGanDuPoint1;
  const int max = row->HaoGanDuPoint2;
  if (LoveSlider) {
    if (max > min) {
      LoveSlider->SetMinValue(static_cast<float>(min));
      LoveSlider->SetMaxValue(static_cast<float>(max));
      // At the last level favour can grow beyond max, so it is clamped to the bar. Setting it
      // without notifying keeps the slider's change listeners from taking this for user input.
      LoveSlider->SetValueWithoutNotify(static_cast<float>(std::clamp(profile->LoveSlider, min, max)));
    } else {
      // A level with no width (the last one may be) shows a full bar.
      LoveSlider->SetMinValue(0.f);
      LoveSlider->SetMaxValue(1.f);
      LoveSlider->SetValueWithoutNotify(1.f);
    }
  }
  SetText(LoveSliderCount, PercentText(profile->LoveSlider, min, max));
}

}  // namespace game
