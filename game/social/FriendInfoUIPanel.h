#pragma once
// The friends form: three tabs over the friends service. Friends (visit one,
// delete after a swipe, visit all after a rewarded video), the requests other
// players sent (accept or refuse, one or all), and the add page with the
// recommended players or the result of a search by id or nickname.
//
// Layout (under "SafePanel"): "returnBtn"; tab buttons "FriendListBtn",
// "NewFriendReqBtn", "AddFriendBtn"; containers "FriendListWgt" (with
// "FriendListTips", "visitBtn", list "FriendList"), "NewFriendReqListWgt"
// ("AllRefuseBtn", "AllAgreeBtn", list "NewFriendReqList"), "AddFriendListWgt"
// ("SearchInput", "SearchBtn", "RefBtn", "ApllyBtn", "SearchFriendFailTips",
// lists "AddFriendList" and "RecommendFriendList").
//
// Lists follow the service: while the form is open, a list whose count no
// longer matches the service's (an acceptance moved a request, a reply came)
// is redrawn at the end of the frame, so no row reads past its list.
#include <any>
#include <memory>
#include <string>
#include <vector>

#include "game/ui/UGUIForm.h"
#include "platform/scene/Component.h"

namespace sl {
class GameObject;
class LoopScrollRect;
class Text;
}  // namespace sl

namespace game {

class FriendListProfile;
class PlayerProfile;

class FriendInfoUIPanel : public sl::Cloneable<FriendInfoUIPanel, UGUIForm> {
 public:
  static constexpr const char* kVisitAllFailToast = "请检查网络环境或重启游戏";
  static constexpr const char* kVisitToast = "拜访成功，获得1点人气值";
  static constexpr const char* kVisitsLeftLabel = "今日拜访剩余次数：";

  enum class Tab { Friends = 0, Requests, Add };

  FriendInfoUIPanel() = default;
  FriendInfoUIPanel(const FriendInfoUIPanel& other) : Cloneable(other) {}
  ~FriendInfoUIPanel() override;

  void OnInit(const std::any& userData) override;
  void OnOpen(const std::any& userData) override;
  void OnClose(bool isShutdown, const std::any& userData) override;
  void OnUpdate(double elapseSeconds, double realElapseSeconds) override;
  // Back from a visit: the visits left changed under the form.
  void OnResume() override;

  void friendListBtn_OnClick();
  void newFriendReqBtn_OnClick();
  void addFriendBtn_OnClick();
  void visitBtn_OnClick();
  void allAgreeBtn_OnClick();
  void allRefuseBtn_OnClick();
  void searchBtn_OnClick();
  void refBtn_OnClick();
  void apllyBtn_OnClick();

  void reffriendList();
  void refNewfriendList();
  void refAddFriendList();
  void refSearchFriend();
  void refBtnSelecet();

  // The visits the reward of the video gives (after the daily reset).
  void VisitAll();
  // What a search text asks for: nothing (blank), an account id, or a name.
  struct SearchAsk {
    bool any = false;
    bool byId = false;
    int id = 0;
    std::string name;
  };
  static SearchAsk ReadSearch(const std::string& text);

  Tab ShownTab() const { return tab_; }
  sl::LoopScrollRect* List(Tab tab, bool search = false) const;
  const std::string& ResetTaskId() const { return refvisittaskId; }

 private:
  void ShowTab(Tab tab);
  void WriteVisitsLeft();
  void PlanReset();
  void OnReset();
  void Refill(sl::LoopScrollRect* list, int count);

  sl::GameObject* returnBtn = nullptr;
  sl::GameObject* FriendListBtn = nullptr;
  sl::GameObject* NewFriendReqBtn = nullptr;
  sl::GameObject* AddFriendBtn = nullptr;
  sl::GameObject* FriendListWgt = nullptr;
  sl::GameObject* NewFriendReqListWgt = nullptr;
  sl::GameObject* AddFriendListWgt = nullptr;
  sl::Text* FriendListTips = nullptr;
  sl::GameObject* visitBtn = nullptr;
  sl::GameObject* AllRefuseBtn = nullptr;
  sl::GameObject* AllAgreeBtn = nullptr;
  sl::GameObject* SearchInput = nullptr;
  sl::GameObject* SearchBtn = nullptr;
  sl::GameObject* RefBtn = nullptr;
  sl::GameObject* ApllyBtn = nullptr;
  sl::GameObject* SearchFriendFailTips = nullptr;
  sl::LoopScrollRect* FriendList = nullptr;
  sl::LoopScrollRect* NewFriendReqList = nullptr;
  sl::LoopScrollRect* AddFriendList = nullptr;
  sl::LoopScrollRect* RecommendFriendList = nullptr;
  sl::GameObject* safePanel = nullptr;
  FriendListProfile* friendprofile = nullptr;
  PlayerProfile* myPlayerprofile = nullptr;
  std::string refvisittaskId;
  Tab tab_ = Tab::Friends;
  bool open_ = false;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace game
