#pragma once
// The red-dot component (MainGame::RedDot): which red-dot ids are lit, and
// which ids were seen once and may never light again. Both lists live in the
// player profile as ids joined by "|" (RedDot 3001, RedDotOnlyOne 3002).
//
// Features light and clear ids only by posting RedDotOpenEventArgs and
// RedDotCloseEventArgs; leaf widgets clear their own id directly on a click.
// Every change posts RedDotItemCheckEventArgs so widgets redraw.
//
// An emptied list is stored as "-1" (what a new player starts with), since
// the profile ignores an empty text and would otherwise keep the last ids,
// bringing cleared dots back at the next start. Ids below 0 are never lit.
#include <string>
#include <vector>

#include "platform/framework/FrameworkComponent.h"

namespace sl {
class GameEventArgs;
}

namespace game {

class PlayerProfile;

class RedDotManager : public sl::FrameworkComponent {
 public:
  enum class RedDotType { None = 0, Root = 1, Leaves = 2, Middle = 3 };

  // The stored text of an empty list.
  static constexpr const char* kEmptyListText = "-1";

  RedDotManager() = default;
  ~RedDotManager() override;

  // Reads both lists from the player profile and starts listening. Called at
  // main-game entry after the tools component; a second call re-reads.
  void Init();
  void Shutdown() override;

  void openRedDot(int id);
  // A clear of an id that is not lit changes nothing, not even the show-once list.
  void CloseRedDot(int id, bool isOnlyOne);
  bool CheckRedDotOpen(int id) const;
  bool checkIsOpenedId(int id) const;
  void setOnlyOneRedDot(int id);
  void SaveRedDotData();

  const std::vector<int>& RedAllOpenId() const { return RedAllOpenId_; }
  const std::vector<int>& RedIsOpenedId() const { return RedIsOpenedId_; }

  // "2|10" for [2, 10]; kEmptyListText for an empty list.
  static std::string ListText(const std::vector<int>& ids);
  // The ids of a stored list; the "-1" placeholder and other negative ids
  // are dropped.
  static std::vector<int> ParseList(const std::string& text);

 private:
  void openRedDoEvent(const sl::GameEventArgs& e);
  void closeRedDoEvent(const sl::GameEventArgs& e);
  void Subscribe();
  void Unsubscribe();
  void PostCheck(bool isOpen);
  static PlayerProfile* Profile();

  std::vector<int> RedAllOpenId_;
  std::vector<int> RedIsOpenedId_;
  bool subscribed_ = false;
};

}  // namespace game
