/*
 * Shows another player's record and lends that player's look to the performer on the main stage.
 * OnInit finds the buttons and the player's own records, OnOpen copies the visited record and
 * fills the form from it, and OnClose hides the stage and restores the performer's own look. The
 * optional playerinfo is the shared state: while it is empty the button handler does nothing and
 * the button stays off.
 */
#include "game/social/VisitPlayerUIPanel.h"

#include "game/data/IdType.h"
#include "game/data/UserDataType.h"
#include "game/mainscreen/MainGameSceneModule.h"
#include "game/server/GetSvrDataComponent.h"
#include "game/shell/MainGame.h"
#include "game/shell/ModuleComponent.h"
#include "game/shell/TimeComponent.h"
#include "game/social/FriendListProfile.h"
#include "game/social/FriendSystemComponent.h"
#include "game/social/SocialUIKit.h"
#include "game/ui/DialogParams.h"
#include "game/ui/UIExtension.h"
#include "game/wardrobe/ChangeSkin.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/uimanager/UIManager.h"

namespace game {

namespace {

MainGameSceneModule* Stage() {
  ModuleComponent* modules = MainGame::Module();
  return modules ? modules->GetModule<MainGameSceneModule>() : nullptr;
}

}  // namespace

void VisitPlayerUIPanel::OnInit(const std::any& userData) {
  UGUIForm::OnInit(userData);
  LikeBtn = social::Child(Owner(), "LikeBtn");
  BackBtn = social::Child(Owner(), "BackBtn");
  social::Bind(LikeBtn, [this] { LikeBtn_OnClick(); });
  social::Bind(BackBtn, [this] { Close(); });
  if (GetSvrDataComponent* store = MainGame::GetSvrData()) {
    friendprofile = store->Get<FriendListProfile>(UserDataType::FriendListProfile);
    myplayerprofile = store->Get<PlayerProfile>(UserDataType::PlayerProfile);
  }
}

// Reaches the performer through the stage module, and a missing stage, model or skin component
// ends in one warning. It serves both directions: OnOpen passes the friend's record, OnClose the
// player's own.
void VisitPlayerUIPanel::Dress(PlayerProfile& p) {
  MainGameSceneModule* stage = Stage();
  sl::GameObject* model = stage ? stage->CharacterModel() : nullptr;
  ChangeSkin* skin = model ? model->GetComponent<ChangeSkin>() : nullptr;
  if (!skin) {
    sl::Log::Warning("VisitPlayerUIPanel: there is no performer on the stage to dress.");
    return;
  }
  skin->UpdateOhterPlayerCharacterSkin(p);
}

// Background, light particles and camera are switched together, so OnOpen and OnClose must stay
// paired.
void VisitPlayerUIPanel::ShowStage(bool show) {
  MainGameSceneModule* stage = Stage();
  if (!stage) return;
  if (show) {
    stage->ShowMainGameBG();
    stage->ShowMainGameLightParticle();
    stage->ShowMainGameMainCamera();
  } else {
    stage->HideMainGameBG();
    stage->HideMainGameLightParticle();
    stage->HideMainGameMainCamera();
  }
}

void VisitPlayerUIPanel::OnOpen(const std::any& userData) {
  UGUIForm::OnOpen(userData);
  // A new token drops the last reference to the old one, so a sprite load left from an earlier
  // visit can no longer change the icon of this one.
  alive_ = std::make_shared<int>(0);
  playerinfo.reset();
  // The record is copied, so the form does not depend on the caller's object after this call. The
  // cast fails on any other type, including a pointer to a record.
  if (const auto* p = std::any_cast<PlayerProfile>(&userData)) {
    playerinfo = *p;
  } else {
    sl::Log::Error("VisitPlayerUIPanel: opened without a player record; there is nobody to visit.");
  }
  // Dressing comes before the stage is switched on, so the change is asked for before the camera
  // shows the performer.
  if (playerinfo) Dress(*playerinfo);
  ShowStage(true);
  if (!playerinfo) {
    social::SetClickable(LikeBtn, false);
    return;
  }
  const PlayerProfile& f = *playerinfo;
  sl::GameObject& root = Owner();
  social::SetText(root, "playerName", social::ForeignName(f));
  social::SetText(root, "PlayerLikesNum", std::to_string(f.GetIntValue(IdType::LikesNum)));
  social::SetText(root, "playernowmoney", "人气值 " + std::to_string(f.GetIntValue(IdType::PopularityNum)));
  std::string last;
  if (auto* clock = MainGame::Time()) last = clock->GetTimeInterval(f.GetLongValue(IdType::LastLoginTime));
  // With no clock, or an empty interval, the line is cleared so that no text of the previous visit
  // remains.
  social::SetText(root, "Playeraddmoney", last.empty() ? std::string() : "最近登录 " + last);
  social::SetText(root, "playerLevel", std::to_string(f.GetIntValue(IdType::PopularityLv)));
  social::SetText(root, "playerLivelevel", std::to_string(f.GetIntValue(IdType::LivesLv)));
  const int mine = myplayerprofile ? myplayerprofile->GetIntValue(IdType::LikesNum) : 0;
  // The like icon needs strictly more likes on the friend's side: 10 against 15 gives kLikeIcon,
  // 15 against 15 gives kEncourageIcon. A missing own record counts as 0 likes.
  icon_ = mine < f.GetIntValue(IdType::LikesNum) ? kLikeIcon : kEncourageIcon;
  social::LoadAtlasSprite(LikeBtn ? LikeBtn->GetComponent<sl::Image>() : nullptr, icon_, 100, alive_);
  refBtnState();
}

void VisitPlayerUIPanel::refBtnState() {
  // The button needs both records and the consent of CanVisit, so this has to run again after each
  // attempt to add a visit.
  const bool on = playerinfo && friendprofile && friendprofile->CanVisit(FriendSystemComponent::UidOf(*playerinfo));
  social::SetClickable(LikeBtn, on);
}

void VisitPlayerUIPanel::LikeBtn_OnClick() {
  if (!playerinfo || !friendprofile) return;
  const int uid = FriendSystemComponent::UidOf(*playerinfo);
  // The daily limit is tested before AddVisit, so a used-up day gets the dialog and a refusal for
  // this one friend gets the toast.
  if (friendprofile->visitTimes >= FriendListProfile::kDailyVisitLimit) {
    DialogParams d;
    d.Mode = 1;
    d.Title = "提示";
    d.Message = kUsedUpMessage;
    d.ConfirmText = "确定";
    d.OnClickConfirm = [](const std::any&) {};
    if (auto* ui = MainGame::UI()) UIExtension::OpenDialog(*ui, d);
    return;
  }
  // The visit must be accepted before the point is added below; a refused one leaves popularity as
  // it was.
  if (!friendprofile->AddVisit(uid)) {
    social::Toast(kVisitedToast);
    refBtnState();
    return;
  }
  if (myplayerprofile) myplayerprofile->AddIntValue(IdType::PopularityNum, 1, true, false);
  if (auto* store = MainGame::GetSvrData()) store->Save(UserDataType::FriendListProfile);
  refBtnState();
  social::Toast(kVisitToast);
}

void VisitPlayerUIPanel::OnClose(bool isShutdown, const std::any& userData) {
  ShowStage(false);
  // Dressing uses the player's own record here, so it does not depend on playerinfo, which is
  // emptied next.
  if (myplayerprofile) Dress(*myplayerprofile);
  playerinfo.reset();
  UGUIForm::OnClose(isShutdown, userData);
}

}  // namespace game
