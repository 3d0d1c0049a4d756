#pragma once
// The schedule module: the candidates of the board's draw and their weights,
// the emergencies, the NPCs whose schedules are open, and the indexes of
// drawable and finished schedules by kind and band that the career review
// reads. The pool itself and its draws live in ScheduleProfile (record 4);
// the module gives them the candidates, the tuning values and the random
// source.
//
// Everything here is rebuilt from the tables and the record at main-game
// entry (InitProfile); nothing of it is saved.
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "game/data/IdType.h"
#include "game/schedule/ScheduleTalkData.h"

#include "game/shell/BaseModule.h"
#include "game/tools/OrderedDictionary.h"

namespace sl {
class DataTableManager;
class Random;
}  // namespace sl

namespace game {

class ScheduleProfile;
class NPCFavorProfile;
class PlayerProfile;
class ScheduleConfigPrototype;
class ScheduleChapConfigPrototype;
class ScheduleRandomWeightPrototype;
class EmergencyPrototype;
class NPCScheduleConfigPrototype;
class BaoDiPrototype;
class SchedulePointConfigPrototype;

class ScheduleModule : public BaseModule {
 public:
  // Draw scale of the work draw, both ends included.
  static constexpr int kDrawScale = 10000;
  // The tutorial's first schedule, forced while the guide step is at most 3.
  static constexpr int kTutorialScheduleId = 90135000;
  static constexpr int kTutorialLastStep = 3;
  // Tips ids of the tuning values.
  static constexpr int kTipsFreeRefreshes = 1;
  static constexpr int kTipsPityThreshold = 2;
  static constexpr int kTipsEmergencyChance = 3;

  ScheduleModule() = default;
  ~ScheduleModule() override;

  void OnLoad() override;
  void Update() override;
  void Release() override;

  // Main-game entry: candidates, indexes, NPC list, then the daily refresh
  // when it is due.
  void InitProfile();

  // ---- connections (tests, tools); MainGame's when unset ----
  void SetTables(const sl::DataTableManager* tables) { tables_ = tables; }
  void SetRandom(sl::Random* random) { random_ = random; }
  sl::Random& Rng() const;
  const sl::DataTableManager* Tables() const;
  ScheduleProfile* Profile() const;
  NPCFavorProfile* FavorProfile() const;
  PlayerProfile* Player() const;
  int TipsValue(int id) const;
  int64_t Now() const;

  // ---- rows ----
  const ScheduleConfigPrototype* GetScheduleConfig(int plotId) const;
  const ScheduleChapConfigPrototype* GetScheduleChapConfig(int secId) const;
  // IdType kind of a schedule, 0 when it has no row.
  int GetScheduleType(int plotId) const;
  const std::vector<const BaoDiPrototype*>& BaoDiRows() const { return baoDiRows_; }

  // ---- the run ----
  // The plot item bag of the story (record 6), reached through this seam so
  // the schedule feature does not depend on the story feature; boot connects
  // it. Unconnected: every count reads 0 and a change is logged and dropped.
  struct ItemBag {
    std::function<int(int itemId)> GetPropNum;
    std::function<void(int itemId, int count)> ChangeProp;
  };
  static ItemBag& PlotItemBag();
  // The fans' feed: told of every point a run moves to and of every section
  // end (schedule, section, point, ending flag). Boot connects it.
  using FansCommentSink = std::function<void(int scheduleId, int secId, int pointId, bool type)>;
  static FansCommentSink& FansComment();
  // Shows a rewarded video and answers whether it was earned. Unset: the ad
  // module's video; no ad module answers as a failed ad.
  using RewardVideo = std::function<void(std::function<void(bool)> callback)>;
  static RewardVideo& RewardVideoHook();
  static void PlayRewardVideo(std::function<void(bool)> callback);

  bool StartSchdule(int SchduleID, int SchduleChapID, bool needCount);
  // The first attribute below the schedule's minimum (missing amount in
  // `lastnum`); None when all are met, Annunciate (6) when it has no row.
  IdType GetIsCanStartScheduleForProp(int& lastnum, int scheduleid) const;
  bool IsCanStartScheduleForPS(int scheduleid);
  void Next(int index, bool isChoise);
  void Skip();
  // Pays out the run; a run is paid once, and only after a section end that
  // is not a rollback ending.
  void ScheduleEnd(bool needRef);
  bool RollBackToLastOption();
  void AddAward(const std::map<IdType, int>& awardList);
  void AddAward(IdType idType, int value);
  void SubAward(const std::map<IdType, int>& awardList);
  void AddScheduleTalkData(int npcType, const std::string& talk, bool isself);
  const ScheduleTalkData* GetScheduleTalkDataByIndex(int index) const;
  const std::vector<ScheduleTalkData>& GetAllScheduleTalkData() const { return talkData; }
  void ChangeItemNum(int itemid, int itemnum);

  const ScheduleConfigPrototype* GetScheduleConfigByScheduleId(int id) const { return GetScheduleConfig(id); }
  const ScheduleChapConfigPrototype* GetScheduleChapConfigByScheduleChapId(int chapid) const {
    return GetScheduleChapConfig(chapid);
  }
  const ScheduleConfigPrototype* GetCurScheduleConfig() const { return GetScheduleConfig(curScheduleID); }
  const ScheduleChapConfigPrototype* GetCurScheduleChapConfig() const { return GetScheduleChapConfig(curScheduleChapId); }
  const SchedulePointConfigPrototype* GetCurSchedulePointConfig() const;
  const SchedulePointConfigPrototype* GetCurSchedulePointConfig(int pointid) const;
  // Any point by id (all schedules), null when absent.
  const SchedulePointConfigPrototype* GetSchedulePointConfig(int pointid) const;
  std::vector<const ScheduleConfigPrototype*> GetScheduleConfigList(const std::vector<int>& idlist) const;

  std::string GetLastAwardStr() const;
  std::string GeMoneyAwardStr() const;
  std::vector<std::string> GetCurPointAwardStr() const;
  // "name+amount" per award entry, coins last (the reward text of the tools).
  static std::string AwardText(const std::map<IdType, int>& awards);

  // Run state (not saved).
  int curScheduleID = -1;
  int curScheduleChapId = -1;
  int curSchedulePointId = -1;
  int CurTalkIndex = 0;
  bool bIsneedCount = false;
  const std::vector<int>& LastPoint() const { return LastPoint_; }
  const OrderedDictionary<IdType, int>& CurAwardList() const { return curAwardList; }
  const OrderedDictionary<int, int>& NpcFavorAddList() const { return npcFavorAddList; }
  // The section has ended (a rollback ending included) and the run waits for
  // the end forms: Next and Skip do nothing until a rollback or a new start.
  bool SectionEnded() const { return sectionEnded_; }
  bool Paid() const { return paid_; }
  // Stars the last section end gave (0 or 1): the end form's bar starts below.
  int StarsGainedThisSection() const { return starsGained_; }
  // The section ended at a rollback ending: only RollBackToLastOption goes on.
  bool AtRollbackEnd() const { return rollbackEnd_; }

  // The board must always offer a way on: a schedule in progress that has no
  // work row is forgotten, one missing from the pool goes back into slot 0,
  // and a pool with fewer than four entries is drawn again. True when it changed.
  bool EnsurePoolPlayable();

  // ---- pool candidates ----
  void RefSchedulePool();
  const OrderedDictionary<int, std::string>& GetSchedulePool() const { return schedulePool; }
  const OrderedDictionary<int, std::pair<int, int>>& GetScheduleWeightPool() const { return scheduleWeightPool; }
  const std::vector<int>& GetCoursePool() const { return coursePool; }

  // ---- emergencies ----
  bool StartEmergency();
  void EmergencyFail();
  // "name+amount  " (or the amount with its own sign) per condition entry.
  std::string GetConditonStr(const ScheduleConfigPrototype& row) const;
  // Fails the pending emergency once its deadline has passed; true when it did.
  bool CheckEmergencyExpired();

  // ---- NPC schedules ----
  void InitNpcSchedule();
  int GetScheduleNpcIdByidx(int idx) const;
  const NPCScheduleConfigPrototype* GetScheduleConfigByNPCID(int npcid) const;
  void SetScheduleConfigByNpcId(int npcid);
  const std::vector<int>& GetNpcScheduleList() const { return npcSchedulelist; }
  int GetCurNpcId() const { return curNpcId; }
  const NPCScheduleConfigPrototype* GetScheduleConfigByNpcId() const { return curnpcConfig; }

  // ---- finished-schedule index ----
  void NewScheduleTypeReviewDic();
  void AddScheduleToReviewDic(int type, int level, int scheduleid);
  std::vector<int> GetReviewScheduleByIdtype(int type, int level) const;
  std::vector<int> GetAllScheduleByType(int type, int level) const;
  std::vector<int> GetScheduleEndsById(int id) const;
  std::vector<int> GetScheduleUnLockEndsById(int id) const;
  std::vector<int> GetScheduleUnLockSecsById(int id) const;
  std::vector<int> GetScheduleUnLockSecsNextSecById(int id) const;

  using TypeBandIndex = OrderedDictionary<int, OrderedDictionary<int, std::vector<int>>>;
  const TypeBandIndex& ScheduleTypeIndex() const { return ScheduleTypeDic; }
  const TypeBandIndex& ScheduleTypeReviewIndex() const { return ScheduleTypeReviewDic; }
  const ScheduleRandomWeightPrototype* GetWeightRow(int scheduleId) const;

 private:
  void BuildRowIndexes();
  void OnPopularityLvUp();
  bool PointFinished(const SchedulePointConfigPrototype& point) const;
  void MoveTo(int pointId, bool gatherAward);
  void SectionEnd();
  void EnterPastAttributes(int plotId);
  void OpenPlayForm(const ScheduleConfigPrototype& row);
  void FireNextPoint(bool isSkip, bool isChoise);
  void ReportFans(int scheduleId, int secId, int pointId, bool type);
  void SaveProfile();
  void OnNewDay();
  void DailyCheck();

  // Work candidates with their weight formulas, and their ranges on the draw scale.
  OrderedDictionary<int, std::string> schedulePool;
  OrderedDictionary<int, std::pair<int, int>> scheduleWeightPool;
  std::vector<int> coursePool;

  std::vector<const EmergencyPrototype*> emergencyScheduleDic;
  OrderedDictionary<int, const NPCScheduleConfigPrototype*> npcScheduleDic;
  std::vector<int> npcSchedulelist;
  int curNpcId = -1;
  const NPCScheduleConfigPrototype* curnpcConfig = nullptr;

  TypeBandIndex ScheduleTypeDic;
  TypeBandIndex ScheduleTypeReviewDic;
  OrderedDictionary<int, const ScheduleRandomWeightPrototype*> tonggaoConfigs;

  std::vector<ScheduleTalkData> talkData;
  OrderedDictionary<int, const SchedulePointConfigPrototype*> schedulePointConfigs;
  OrderedDictionary<int, const SchedulePointConfigPrototype*> curschedulePointConfigs;
  std::vector<int> LastPoint_;
  OrderedDictionary<IdType, int> curAwardList;
  OrderedDictionary<int, int> npcFavorAddList;
  bool sectionEnded_ = false;
  bool paid_ = false;
  bool rollbackEnd_ = false;
  int starsGained_ = 0;

  OrderedDictionary<int, const ScheduleConfigPrototype*> configById_;
  OrderedDictionary<int, const ScheduleChapConfigPrototype*> chapById_;
  std::vector<const BaoDiPrototype*> baoDiRows_;

  const sl::DataTableManager* tables_ = nullptr;
  sl::Random* random_ = nullptr;
  bool subscribed_ = false;
  bool initialised_ = false;
};

}  // namespace game
