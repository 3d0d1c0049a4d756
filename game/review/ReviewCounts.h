#pragma once
// The counts the career review shows, read from the finished-schedule index
// and the schedule record. Reached endings count only where they are good
// endings, so no count can pass its total.
#include <vector>

namespace game {

class ScheduleModule;

class ReviewCounts {
 public:
  // The distinct entries of `reached` that are in `good`.
  static int ReachedGood(const std::vector<int>& good, const std::vector<int>& reached);
  // Good endings reached in schedule `id`, and all its good endings.
  static int ReachedGoodOf(const ScheduleModule& module, int id);
  static int GoodOf(const ScheduleModule& module, int id);
  // Over the A- and C-class schedules of band `level`: the good endings of
  // the finished ones that were reached, and the good endings of all.
  struct Band {
    int reached = 0;
    int all = 0;
  };
  static Band OfBand(const ScheduleModule& module, int level);
};

}  // namespace game
