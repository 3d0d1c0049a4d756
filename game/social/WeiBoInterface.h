#pragma once
// The feed tab of the hub: the player's name, the number of posts in the
// log, the interaction counter, and one page of the fans' feed, newest first,
// with first / previous / next / last page buttons and "page/pages" (0/0
// while the log is empty).
//
// Layout (under the tab's object): list "WeiBoScrollRect"; texts "Name",
// "LogCount", "InteractCount", "PageCount"; buttons "FirstPageBtn",
// "LastPageBtn" (previous), "NextPageBtn", "EndPageBtn" (last).
#include <string>

#include "platform/scene/Component.h"

namespace sl {
class GameObject;
class LoopScrollRect;
}  // namespace sl

namespace game {

class FriendCircleProfile;
class PlayerProfile;

class WeiBoInterface : public sl::Cloneable<WeiBoInterface, sl::Component> {
 public:
  // Posts per page when the Tips table gives none.
  static constexpr int kDefaultPageCount = 10;

  WeiBoInterface() = default;
  WeiBoInterface(const WeiBoInterface& other) : Cloneable(other) {}
  std::string TypeName() const override { return "WeiBoInterface"; }

  void OnInit();
  void OnOpen();
  void refreshData();
  void refreshCellData();

  void FirstPage();
  void PreviousPage();
  void NextPage();
  void EndPage();

  // ceil(posts / perPage), for perPage of at least 1.
  static int PageCountFor(int posts, int perPage);

  int onePageCount = kDefaultPageCount;
  int page = 0;
  int allPage = 0;
  sl::LoopScrollRect* List() const { return WeiBoScrollRect; }

 private:
  void Changed();

  sl::LoopScrollRect* WeiBoScrollRect = nullptr;
  PlayerProfile* playerProfile = nullptr;
  FriendCircleProfile* friendCircleProfile = nullptr;
};

}  // namespace game
