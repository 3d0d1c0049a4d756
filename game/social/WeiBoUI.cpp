/*
 * Runs three tabs as one form: pressing a tab button goes through an Open method, which lets
 * RefreshState swap the button sprites and the visible panel and then calls that panel's OnOpen.
 * OnInit looks up the panels and buttons once and wires the clicks, and OnOpen starts each showing
 * on the feed. The tab now shown is kept in interfaceType, and RefreshState does nothing when
 * asked for that same tab. Panels and images may be null if the layout lacks them, so each use
 * checks first.
 */
#include "game/social/WeiBoUI.h"

#include "game/reddot/RedDotEvents.h"
#include "game/shell/AssetUtility.h"
#include "game/shell/MainGame.h"
#include "game/social/RankingListInterface.h"
#include "game/social/SampleReelsInterFace.h"
#include "game/social/SocialUIKit.h"
#include "game/social/WeiBoInterface.h"
#include "game/ui/UIExtension.h"
#include "platform/core/Log.h"
#include "platform/framework/EventPool.h"
#include "platform/json/Json.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"

namespace game {

namespace {

// The order must match the fields arrays in ReadSettings and WriteSettings, since key i is paired
// with field i. Moving one entry here alone would load, for instance, the rank list's sprite into
// the portfolio's field.
const char* const kSpriteKeys[] = {"WeiBo", "SampleReels", "RankingList", "WeiBoClick", "SampleReelsClick",
                                   "RankingListClick"};

}  // namespace

// A key that is absent or does not hold a string leaves its field as it was, so a sprite copied
// from another form by the copy constructor survives partial settings.
void WeiBoUI::ReadSettings(const sl::json::Json& settings) {
  UGUIForm::ReadSettings(settings);
  std::string* fields[] = {&WeiBo, &SampleReels, &RankingList, &WeiBoClick, &SampleReelsClick, &RankingListClick};
  for (size_t i = 0; i < 6; ++i) {
    auto it = settings.find(kSpriteKeys[i]);
    if (it != settings.end() && it->is_string()) *fields[i] = it->get<std::string>();
  }
}

// Empty fields are left out, so a tab without a sprite of its own stays unnamed in the settings
// and loadBtnAssets goes on using its atlas icon.
void WeiBoUI::WriteSettings(sl::json::Json& settings) const {
  UGUIForm::WriteSettings(settings);
  const std::string* fields[] = {&WeiBo, &SampleReels, &RankingList, &WeiBoClick, &SampleReelsClick, &RankingListClick};
  for (size_t i = 0; i < 6; ++i) {
    if (!fields[i]->empty()) settings[kSpriteKeys[i]] = *fields[i];
  }
}

void WeiBoUI::OnInit(const std::any& userData) {
  UGUIForm::OnInit(userData);
  sl::GameObject& root = Owner();
  SafePanel = social::Child(root, "SafePanel");
  weiBoInterface_ = root.GetComponentInChildren<WeiBoInterface>(true);
  sampleReelsInterface_ = root.GetComponentInChildren<SampleReelsInterFace>(true);
  rankingListInterface_ = root.GetComponentInChildren<RankingListInterface>(true);
  if (!weiBoInterface_ || !sampleReelsInterface_ || !rankingListInterface_) {
    sl::Log::Error("WeiBoUI: the layout lacks a tab panel (feed, portfolio or rank list).");
  }
  auto image = [&](const char* name) {
    sl::GameObject* go = social::Child(root, name);
    return go ? go->GetComponent<sl::Image>() : nullptr;
  };
  WeiBoBtnImg = image("WeiBoBtn");
  SampleReelsBtnImg = image("SampleReelsBtn");
  RankingListBtnImg = image("RankingListBtn");
  // All three panels start hidden; RefreshState later activates the one that matches the chosen
  // tab. The casts give the three unrelated pointer types a common base so that one loop can
  // handle them.
  for (sl::Component* panel : {static_cast<sl::Component*>(weiBoInterface_), static_cast<sl::Component*>(sampleReelsInterface_),
                               static_cast<sl::Component*>(rankingListInterface_)}) {
    if (panel) panel->Owner().SetActive(false);
  }
  social::Bind(social::Child(root, "WeiBoBtn"), [this] { OpenFeed(); });
  social::Bind(social::Child(root, "SampleReelsBtn"), [this] { OpenPortfolio(); });
  social::Bind(social::Child(root, "RankingListBtn"), [this] { OpenRank(); });
  social::Bind(social::Child(root, "CloseBtn"), [this] { UIExtension::CloseUIForm(*this); });
  if (weiBoInterface_) weiBoInterface_->OnInit();
  if (sampleReelsInterface_) sampleReelsInterface_->OnInit();
  if (rankingListInterface_) rankingListInterface_->OnInit();
}

// The panel is made active before its OnOpen runs. Pressing the tab already shown makes
// RefreshState return early, but OnOpen is still called, so the panel is opened again. The other
// two Open methods work the same way.
void WeiBoUI::OpenFeed() {
  RefreshState(InterfaceType::WeiBo);
  if (weiBoInterface_) weiBoInterface_->OnOpen();
}
void WeiBoUI::OpenPortfolio() {
  RefreshState(InterfaceType::SampleReels);
  if (sampleReelsInterface_) sampleReelsInterface_->OnOpen();
}
void WeiBoUI::OpenRank() {
  RefreshState(InterfaceType::RankingList);
  if (rankingListInterface_) rankingListInterface_->OnOpen();
}

void WeiBoUI::OnOpen(const std::any& userData) {
  UGUIForm::OnOpen(userData);
  // A fresh token for each opening: the form gives up its hold on the one it passed to sprite
  // loads during the previous showing.
  alive_ = std::make_shared<int>(0);
  if (SafePanel) MakePanelSafe(SafePanel->Transform());
  // The form may have been closed while on the feed. Without this reset RefreshState would see the
  // same type and return, leaving sprites and panels untouched.
  interfaceType = InterfaceType::None;
  OpenFeed();
}

void WeiBoUI::OnClose(bool isShutdown, const std::any& userData) {
  UGUIForm::OnClose(isShutdown, userData);
  if (rankingListInterface_) rankingListInterface_->OnClose();
}

// Exactly one button gets its Click sprite and the other two their plain ones. Choosing
// SampleReels, for example, gives Icon_02, Icon_03 and Icon_06 from feed to rank list, and leaves
// only the portfolio panel active.
void WeiBoUI::RefreshState(InterfaceType type) {
  if (type == interfaceType) return;
  interfaceType = type;
  switch (type) {
    case InterfaceType::WeiBo:
      loadBtnAssets(WeiBoBtnImg, WeiBoClick, "Icon_01");
      loadBtnAssets(SampleReelsBtnImg, SampleReels, "Icon_04");
      loadBtnAssets(RankingListBtnImg, RankingList, "Icon_06");
      break;
    case InterfaceType::SampleReels:
      loadBtnAssets(WeiBoBtnImg, WeiBo, "Icon_02");
      loadBtnAssets(SampleReelsBtnImg, SampleReelsClick, "Icon_03");
      loadBtnAssets(RankingListBtnImg, RankingList, "Icon_06");
      break;
    case InterfaceType::RankingList:
      loadBtnAssets(WeiBoBtnImg, WeiBo, "Icon_02");
      loadBtnAssets(SampleReelsBtnImg, SampleReels, "Icon_04");
      loadBtnAssets(RankingListBtnImg, RankingListClick, "Icon_05");
      break;
    case InterfaceType::None:
      break;
  }
  if (weiBoInterface_) weiBoInterface_->Owner().SetActive(type == InterfaceType::WeiBo);
  if (sampleReelsInterface_) sampleReelsInterface_->Owner().SetActive(type == InterfaceType::SampleReels);
  if (rankingListInterface_) rankingListInterface_->Owner().SetActive(type == InterfaceType::RankingList);
  // Opening the feed itself does not fire this. Pressing the shown tab again does not either,
  // because of the early return above, but going from the portfolio to the rank list fires it once
  // more.
  if (type == InterfaceType::SampleReels || type == InterfaceType::RankingList) {
    if (sl::EventPool* pool = MainGame::Event()) pool->Fire(std::make_shared<RedDotCloseEventArgs>(kFeedRedDot), this);
  }
}

// A sprite named in the settings wins and is set directly. Otherwise the icon is loaded from the
// atlas by path, so "Icon_01" becomes "WeiBoUI/Icon_01", with the current alive_ token passed
// along.
void WeiBoUI::loadBtnAssets(sl::Image* image, const std::string& sprite, const std::string& SpriteName) {
  if (!image) return;
  if (!sprite.empty()) {
    image->SetSprite(sprite);
    return;
  }
  social::LoadAtlasSprite(image, "WeiBoUI/" + SpriteName, 1000, alive_, kSpriteFailLog, true);
}

}  // namespace game
