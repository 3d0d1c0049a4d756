#pragma once
// The popularity module: the popularity ladder (RenQiDengJi rows, one per
// level, rows 1 to N) and the rules that raise the player's popularity
// level from the likes count.
//
// A level rises when LikesNum reaches the current row's renqishangxian. Rows
// with manual 0 rise by themselves (on every likes change and every guide
// task step); rows with manual 1 wait for the button on the popularity page,
// and an automatic attempt that meets one raises the RenQiAuto marker
// instead. Any other manual value lets both ways rise. One attempt chains
// through as many automatic levels as the likes reach.
//
// Consecutive rows share a rank level (`level`); other features gate on it
// through GetPopularityRankLv.
//
// The module also sees every completed form opening, so that a main form
// whose layout lacks the live-room bar and the stamina clock gets them.
#include <functional>
#include <map>
#include <string>

#include "game/popularity/PopularityLvUpEventArgs.h"
#include "game/shell/BaseModule.h"

namespace sl {
class DataTableManager;
template <class TRow>
class DataTable;
}  // namespace sl

namespace game {

class PlayerProfile;
class RenQiDengJiPrototype;

class RenQiModule : public BaseModule {
 public:
  // Replaces a call out of this module (tools, tests); empty: the game's own.
  struct Hooks {
    // Plays the level-up effect for the level being reached; default the
    // main scene's ShowUpLevelEff.
    std::function<void(int level)> ShowUpLevelEff;
  };
  static Hooks& GetHooks();

  RenQiModule() = default;
  ~RenQiModule() override;

  // Binds the table and the player record of MainGame, builds the rank-level
  // names and listens to the guide task steps.
  void Init();
  // The same with explicit sources (tests, tools).
  void Init(const sl::DataTableManager& tables, PlayerProfile* profile);
  void Release() override;

  // type 0: an automatic attempt; any other value: the page's button. True
  // when at least one level was gained.
  bool RenQiLevelUp(int type);
  // LikesNum has reached the row's upper bound.
  bool CheckRenQiLevelUp(const RenQiDengJiPrototype& row) const;
  // The rank level of the current row; the last row's when the current row
  // is missing; 0 without a table.
  int GetPopularityRankLv() const;
  // The rank level's name, or null.
  const std::string* GetPopularityRankLvName(int lv) const;
  // The row of the current level, or null.
  const RenQiDengJiPrototype* GetPopularityLvPrototype() const;

  // The row of a level, or null; the number of levels (N).
  const RenQiDengJiPrototype* GetRow(int lv) const;
  int LevelCount() const;
  const sl::DataTable<RenQiDengJiPrototype>* Table() const { return table_; }

  // Whether the last RenQiLevelUp ended at a level that waits for the button
  // with enough likes (it raised the marker).
  bool LastAttemptRaisedMarker() const { return raisedMarker_; }

 private:
  bool Attempt(int type);
  void OnTaskFinish();
  void Subscribe();
  void Unsubscribe();

  const sl::DataTable<RenQiDengJiPrototype>* table_ = nullptr;
  PlayerProfile* PlayerProfile_ = nullptr;
  // Rank level -> its name (the levelname of its first row).
  std::map<int, std::string> renQiLevel;
  bool subscribed_ = false;
  bool raisedMarker_ = false;
  bool warnedNoEffect_ = false;
};

}  // namespace game
