#pragma once
// The player module: the game's reactions to changes of the player's
// attributes, and the rules about the player that several features share.
//
// Every attribute-change event reaches checkChangeValue for the rest of the
// run once Init has run:
//   LikesNum          popularity level-up attempt, hot-rank report, like titles
//   PublicPraise ...  the impression titles of that attribute
//   Name              the new name is uploaded
//   LivesLv           a guide-task step of kind LiveLv
//   PopularityLv      PopularityLvUpEventArgs, then a guide-task step of kind PopularityLv
//
// Impression titles (ImpressionLable rows) unlock once and for good: the id
// joins AllTitle (saved) and red dot 1 lights before the dialog that offers
// the title's reward opens, so closing the dialog keeps the title.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "game/data/IdType.h"
#include "game/shell/BaseModule.h"

namespace sl {
class DataTableManager;
class UIManager;
template <class TRow>
class DataTable;
}  // namespace sl

namespace game {

class PlayerAttributeChangeEventArgs;
class PlayerProfile;
class ImpressionLablePrototype;
class FansFormulaPrototype;
class FansTaskPrototype;

class PlayerModule : public BaseModule {
 public:
  // Replaces a call out of this module (tools, tests); empty: the game's own.
  struct Hooks {
    // Pays `seconds` of the current income per second; default the coin
    // module's AddCoin.
    std::function<void(int seconds)> AddCoin;
  };
  static Hooks& GetHooks();

  PlayerModule() = default;
  ~PlayerModule() override;

  // Once, at main-game entry, after the player record has been loaded.
  void Init();
  // The same with explicit sources (tests, tools).
  void Init(const sl::DataTableManager& tables, PlayerProfile* profile);
  void Release() override;

  void checkChangeValue(const PlayerAttributeChangeEventArgs& e);
  void CheckTitleToUnlock(int type);
  void SetTitleToUnlock(const ImpressionLablePrototype& row);
  bool GetTitleIsUnLock(int titleid) const;
  // dowmLine <= PublicPraise <= upLine.
  bool IsKouBeiTitleHave(int dowmLine, int upLine) const;
  // The fans number the game shows and tests: the praise band's multiplier
  // times the fans grown by the weighted skills.
  int GetShowFansNum() const;
  // Progress of the current fans task when its condition is `type`.
  void AddFansTaskConditionValue(IdType type, int addValue);
  // Pays the current fans task's reward.
  void AddFansTaskRewardValue();

  const std::vector<int>& SavedTitles() const { return saveTitleData; }

 private:
  void Subscribe();
  void Unsubscribe();
  void ReportHotRank();
  void PostTaskStep(int taskType);

  PlayerProfile* PlayerProfile_ = nullptr;
  const sl::DataTable<FansTaskPrototype>* fansTaskPrototypes = nullptr;
  const sl::DataTable<FansFormulaPrototype>* fansFormulaTable_ = nullptr;
  std::map<int, std::vector<const ImpressionLablePrototype*>> impressionDic;
  std::map<int, const FansFormulaPrototype*> fansFormulaDic;
  std::vector<int> saveTitleData;
  bool subscribed_ = false;
  bool warnedNoRank_ = false;
};

}  // namespace game
