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
#include <string>
#include <utility>
#include <vector>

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

  OrderedDictionary<int, const ScheduleConfigPrototype*> configById_;
  OrderedDictionary<int, const ScheduleChapConfigPrototype*> chapById_;
  std::vector<const BaoDiPrototype*> baoDiRows_;

  const sl::DataTableManager* tables_ = nullptr;
  sl::Random* random_ = nullptr;
  bool subscribed_ = false;
  bool initialised_ = false;
};

}  // namespace game
