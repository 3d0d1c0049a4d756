#pragma once
// A visit to one friend: the main scene's performer wears the friend's
// clothes (never the friend's scene or light) while the form is open, the
// friend's name, likes and levels are shown, and one button encourages the
// friend for a point of popularity, once a day per friend and within the
// daily limit of the visits record. Closing dresses the performer in the
// player's own clothes again.
//
// Layout: "BackBtn", "LikeBtn" (Image), texts "playerName", "PlayerLikesNum",
// "playernowmoney", "Playeraddmoney", "playerLevel", "playerLivelevel".
#include <any>
#include <memory>
#include <optional>
#include <string>

#include "game/data/PlayerProfile.h"
#include "game/ui/UGUIForm.h"
#include "platform/scene/Component.h"

namespace sl {
class GameObject;
}

namespace game {

class FriendListProfile;

class VisitPlayerUIPanel : public sl::Cloneable<VisitPlayerUIPanel, UGUIForm> {
 public:
  static constexpr const char* kLikeIcon = "MainUI/11/Icon_DianZan2";
  static constexpr const char* kEncourageIcon = "MainUI/11/Icon_GuLi";
  static constexpr const char* kVisitedToast = "拜访失败";
  static constexpr const char* kVisitToast = "拜访成功，获得1点人气值";
  static constexpr const char* kUsedUpMessage = "今日拜访鼓励次数已耗尽！";

  VisitPlayerUIPanel() = default;
  VisitPlayerUIPanel(const VisitPlayerUIPanel& other) : Cloneable(other) {}

  void OnInit(const std::any& userData) override;
  void OnOpen(const std::any& userData) override;
  void OnClose(bool isShutdown, const std::any& userData) override;

  void LikeBtn_OnClick();
  void refBtnState();

  const std::optional<PlayerProfile>& Visited() const { return playerinfo; }
  std::string IconShown() const { return icon_; }

 private:
  void Dress(PlayerProfile& p);
  void ShowStage(bool show);

  sl::GameObject* LikeBtn = nullptr;
  sl::GameObject* BackBtn = nullptr;
  FriendListProfile* friendprofile = nullptr;
  std::optional<PlayerProfile> playerinfo;
  PlayerProfile* myplayerprofile = nullptr;
  std::string icon_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace game
