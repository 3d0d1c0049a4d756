/*
 * Counts endings as distinct ids, so an id repeated in the tables or in the record counts once.
 * OfBand sums the per-schedule counts over a band, and the other methods give the two numbers for
 * one schedule.
 */
#include "game/review/ReviewCounts.h"

#include <algorithm>
#include <set>

#include "game/data/IdType.h"
#include "game/schedule/ScheduleModule.h"

namespace game {

int ReviewCounts::ReachedGood(const std::vector<int>& good, const std::vector<int>& reached) {
  std::set<int> goodSet(good.begin(), good.end());
  // A set drops repeats: good {1, 2, 3} with reached {2, 2, 9} gives 1.
  std::set<int> hit;
  for (int id : reached) {
    if (goodSet.count(id)) hit.insert(id);
  }
  return static_cast<int>(hit.size());
}

int ReviewCounts::ReachedGoodOf(const ScheduleModule& module, int id) {
  return ReachedGood(module.GetScheduleEndsById(id), module.GetScheduleUnLockEndsById(id));
}

int ReviewCounts::GoodOf(const ScheduleModule& module, int id) {
  std::vector<int> good = module.GetScheduleEndsById(id);
  // std::unique removes only neighbouring repeats, so the ids are sorted first: {3, 1, 3} becomes
  // {1, 3, 3} and counts 2.
  std::sort(good.begin(), good.end());
  return static_cast<int>(std::unique(good.begin(), good.end()) - good.begin());
}

ReviewCounts::Band ReviewCounts::OfBand(const ScheduleModule& module, int level) {
  Band band;
  for (IdType kind : {IdType::Annunciate_WorkA, IdType::Annunciate_WorkC}) {
    for (int id : module.GetAllScheduleByType(static_cast<int>(kind), level)) band.all += GoodOf(module, id);
    for (int id : module.GetReviewScheduleByIdtype(static_cast<int>(kind), level)) band.reached += ReachedGoodOf(module, id);
  }
  return band;
}

}  // namespace game
