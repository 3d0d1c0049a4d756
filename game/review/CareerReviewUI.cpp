/*
 * Runs a form of four tab panels, of which SwitchTab leaves at most one active. OnInit finds the
 * panels, buttons and texts that the other methods use, so it has to run first; a missing part
 * stays null and is skipped. SwitchTab shows a panel, recolours the buttons and then opens the
 * panel's content. OnOpen only resets the view to the story tab, and OnResume fills the active
 * story or works panel and refreshes the rank text.
 */
#include "game/review/CareerReviewUI.h"

#include "game/data/SharedRows.h"
#include "game/economy/RenQiModule.h"
#include "game/review/ActivityInterface.h"
#include "game/review/MagnumOpusInterface.h"
#include "game/review/ReviewModules.h"
#include "game/review/TongGaoInterface.h"
#include "game/shell/AssetUtility.h"
#include "game/shell/MainGame.h"
#include "game/story/StoryInterface.h"
#include "game/ui/UIExtension.h"
#include "platform/core/Log.h"
#include "platform/framework/ResourceManager.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/WeakRef.h"
#include "platform/ui/Color.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace game {

namespace {

// Finds a tab panel by object name and returns its T, adding the component when the layout object
// lacks one. Only a missing object gives null, and that is logged as an error.
template <class T>
T* Panel(sl::GameObject& root, const char* name) {
  sl::GameObject* go = root.FindChildRecursive(name);
  if (!go) {
    sl::Log::Error(std::string("CareerReviewUI: the layout has no tab panel \"") + name + "\".");
    return nullptr;
  }
  T* t = go->GetComponent<T>();
  return t ? t : go->AddComponent<T>();
}

sl::Image* ImageOf(sl::GameObject* go) { return go ? go->GetComponent<sl::Image>() : nullptr; }

// The selected tab stands out even before (or without) its sprite.
const sl::Color kSelected = sl::Color::FromBytes(246, 198, 74);
const sl::Color kIdle = sl::Color::FromBytes(232, 216, 200);

}  // namespace

void CareerReviewUI::OnInit(const std::any& userData) {
  UGUIForm::OnInit(userData);
  sl::GameObject& root = Owner();
  storyInterface = Panel<StoryInterface>(root, "StoryPanel");
  magnumOpusInterface = Panel<MagnumOpusInterface>(root, "MagnumOpusPanel");
  annunciateInterface = Panel<TongGaoInterface>(root, "AnnunciatePanel");
  activityInterface = Panel<ActivityInterface>(root, "ActivityPanel");
  if (sl::GameObject* t = root.FindChildRecursive("level")) level = t->GetComponent<sl::Text>();
  safePanel = root.Find("SafePanel");
  closeBtn = root.FindChildRecursive("closeBtn");
  StoryBtn = root.FindChildRecursive("StoryBtn");
  MagnumOpusBtn = root.FindChildRecursive("MagnumOpusBtn");
  AnnunciateBtn = root.FindChildRecursive("AnnunciateBtn");
  ActivityBtn = root.FindChildRecursive("ActivityBtn");
  StoryBtnImg = ImageOf(StoryBtn);
  MagnumOpusBtnImg = ImageOf(MagnumOpusBtn);
  AnnunciateImg = ImageOf(AnnunciateBtn);
  ActivityBtnImg = ImageOf(ActivityBtn);
  // This label inside the close button is handed to the announcements panel each time that tab
  // opens.
  tmpText = closeBtn ? closeBtn->GetComponentInChildren<sl::Text>(true) : nullptr;
  if (closeBtn) UIExtension::AddClick(*closeBtn, [this] { Close(); });
  if (StoryBtn) UIExtension::AddClick(*StoryBtn, [this] { SwitchTab(Tab::Story); });
  if (MagnumOpusBtn) UIExtension::AddClick(*MagnumOpusBtn, [this] { SwitchTab(Tab::MagnumOpus); });
  if (AnnunciateBtn) UIExtension::AddClick(*AnnunciateBtn, [this] { SwitchTab(Tab::Annunciate); });
  if (ActivityBtn) UIExtension::AddClick(*ActivityBtn, [this] { SwitchTab(Tab::Activity); });
}

// Gives the object a tab's panel sits on, or null when OnInit found no such panel.
sl::GameObject* CareerReviewUI::PanelOf(Tab tab) const {
  switch (tab) {
    case Tab::Story:
      return storyInterface ? &storyInterface->Owner() : nullptr;
    case Tab::MagnumOpus:
      return magnumOpusInterface ? &magnumOpusInterface->Owner() : nullptr;
    case Tab::Annunciate:
      return annunciateInterface ? &annunciateInterface->Owner() : nullptr;
    case Tab::Activity:
      return activityInterface ? &activityInterface->Owner() : nullptr;
  }
  return nullptr;
}

// Tapping the tab already on show does nothing, so its content is not reloaded. The test looks at
// the panel, not at active_; a tab with no panel therefore passes it, hides the others and still
// becomes the active tab.
void CareerReviewUI::SwitchTab(Tab tab) {
  sl::GameObject* panel = PanelOf(tab);
  if (panel && panel->ActiveSelf()) return;
  for (Tab t : {Tab::Story, Tab::MagnumOpus, Tab::Annunciate, Tab::Activity}) {
    if (sl::GameObject* p = PanelOf(t)) p->SetActive(t == tab);
  }
  active_ = tab;
  SetTabImages(tab);
  // Comes last, so the panel's object is already active when its content opens.
  OpenTab(tab);
}

void CareerReviewUI::OpenTab(Tab tab) {
  switch (tab) {
    case Tab::Story:
      if (storyInterface) storyInterface->OnOpen();
      break;
    case Tab::MagnumOpus:
      if (magnumOpusInterface) magnumOpusInterface->OnOpen();
      break;
    case Tab::Annunciate:
      if (annunciateInterface) annunciateInterface->OnOpen(tmpText);
      break;
    case Tab::Activity:
      break;
  }
}

void CareerReviewUI::SetTabImages(Tab selected) {
  SetTabImage(StoryBtnImg, selected == Tab::Story);
  SetTabImage(MagnumOpusBtnImg, selected == Tab::MagnumOpus);
  SetTabImage(AnnunciateImg, selected == Tab::Annunciate);
  SetTabImage(ActivityBtnImg, selected == Tab::Activity);
}

// The tint is applied at once; the sprite follows. A preset sprite name is used directly,
// otherwise the sprite is loaded from the ReviewUI atlas, An_YeQian01 for the selected tab and
// An_YeQian02 for the rest.
void CareerReviewUI::SetTabImage(sl::Image* image, bool selected) {
  if (!image) return;
  image->SetColor(selected ? kSelected : kIdle);
  const std::string& preset = selected ? BtnDown : BtnUp;
  if (!preset.empty()) {
    image->SetSprite(preset);
    return;
  }
  auto* resources = MainGame::IsBound() ? MainGame::Resource() : nullptr;
  if (!resources) return;
  const std::string asset =
      AssetUtility::GetUIAtlasSpriteAsset(std::string("ReviewUI/") + (selected ? "An_YeQian01" : "An_YeQian02"));
  // The load may finish after the form is gone, so the callback holds a weak reference to the
  // object and fetches the image from it again instead of keeping the raw pointer.
  sl::WeakRef<sl::GameObject> target(&image->Owner());
  resources->LoadAsset(asset, 1000,
                       {[target](const std::string& name, std::shared_ptr<const sl::Asset> asset, double, const std::any&) {
                          sl::GameObject* go = target.Get();
                          sl::Image* img = go ? go->GetComponent<sl::Image>() : nullptr;
                          if (img) img->SetSprite(asset ? name : std::string());
                        },
                        [](const std::string&, sl::LoadResourceStatus, const std::string&, const std::any&) {
                          // A failed load only logs; the image keeps the sprite it had, and the
                          // tint still marks the selected tab.
                          sl::Log::Warning("GetMoneyIcon加载失败");
                        }});
}

void CareerReviewUI::OnOpen(const std::any& userData) {
  UGUIForm::OnOpen(userData);
  if (safePanel) MakePanelSafe(safePanel->Transform());
  // Sets the panels directly instead of calling SwitchTab, which would return early when the story
  // panel is already active and leave the other panels and button colours untouched. The story's
  // own OnOpen is not called here; OnResume does that.
  for (Tab t : {Tab::Story, Tab::MagnumOpus, Tab::Annunciate, Tab::Activity}) {
    if (sl::GameObject* p = PanelOf(t)) p->SetActive(t == Tab::Story);
  }
  active_ = Tab::Story;
  SetTabImages(Tab::Story);
}

void CareerReviewUI::OnResume() {
  UGUIForm::OnResume();
  // Reopens the content of the active panel, so changes made while the form was covered show up on
  // return. Only the story and works panels are handled here.
  if (storyInterface && storyInterface->Owner().ActiveSelf()) storyInterface->OnOpen();
  if (magnumOpusInterface && magnumOpusInterface->Owner().ActiveSelf()) magnumOpusInterface->OnOpen();
  RenQiModule* popularity = ReviewModules::Popularity();
  const RenQiDengJiPrototype* lv = popularity ? popularity->GetPopularityLvPrototype() : nullptr;
  // The rank is read again on each resume. With no popularity module or no rank row, the label
  // shows its prefix alone.
  if (level) level->SetText("当前等级：" + (lv ? lv->name : std::string()));
}

void CareerReviewUI::OnClose(bool isShutdown, const std::any& userData) {
  // The story panel is closed whichever tab is active, and before the base form closes.
  if (storyInterface) storyInterface->OnClose();
  UGUIForm::OnClose(isShutdown, userData);
}

}  // namespace game
