// The schedule module and records against the shipped schedule tables and a
// real local store on disk: the board's weighted pool, the pity rule, the
// daily and manual refreshes, emergencies, NPC favour and the open NPCs, and
// the finished-schedule index.
#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/unit/records/RecordsRig.h"
#include "game/data/EconomyRows.h"
#include "game/data/IdType.h"
#include "game/data/PlayerProfile.h"
#include "game/data/ScheduleRows.h"
#include "game/data/SharedRows.h"
#include "game/economy/RenQiModule.h"
#include "game/popularity/PopularityLvUpEventArgs.h"
#include "game/schedule/NPCFavorProfile.h"
#include "game/schedule/ScheduleEvents.h"
#include "game/schedule/ScheduleModule.h"
#include "game/schedule/ScheduleProfile.h"
#include "game/shell/ModuleComponent.h"
#include "game/tools/ToolsComponent.h"
#include "game/ui/DialogParams.h"
#include "game/boot/FormWiring.h"
#include "game/ui/UIExtension.h"
#include "platform/scene/Scene.h"
#include "platform/uimanager/UIManager.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/framework/DataTableManager.h"

namespace {

using game::IdType;
using game::ScheduleModule;
using game::ScheduleProfile;
using game::UserDataType;

// Times in these tests are UTC milliseconds, so hours are added to the day constant directly.
constexpr int64_t kHour = 3600000LL;
constexpr int64_t kDay2026_01_01 = 1767225600000LL;  // 00:00 UTC

// The kinds as the index test finds them: kS1 and kS2 are 6001, kA1 and kA2 6002, kC1 and kC2
// 6003, the courses 6006. At rank level 1 the work candidates are kC1, kC2, kA1 and kS1; kS2 joins
// at rank level 2.
constexpr int kS1 = 90113000, kS2 = 90113001, kA1 = 90124000, kA2 = 90124001, kC1 = 90135000, kC2 = 90135001;
constexpr int kCourse1 = 90160000, kCourse2 = 90160001;

std::string ShippedTable(const std::string& name) {
  // Reads from the source tree, so the numbers expected below follow the content files and change
  // with them. A file that can't be opened yields an empty text, which the check below reports by
  // table name.
  std::ifstream in(std::string(SL_SOURCE_DIR) + "/content/Assets/GameResources/DataTables/" + name + ".txt",
                   std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  EXPECT_FALSE(text.str().empty()) << name;
  return text.str();
}

template <class TRow>
void LoadShipped(sl::DataTableManager& tables, const std::string& name) {
  std::string error;
  EXPECT_NE(tables.CreateDataTableFromText<TRow>(name, ShippedTable(name), &error), nullptr) << name << ": " << error;
}

// One start of the game: the store on `dir`, the shipped schedule tables, the
// popularity and schedule modules, records restored from disk when present.
struct Game {
  // The order counts: tables and Tips values come first, then the records, then the modules that
  // work on them. InitProfile is left to each test, so a test can change the player, the Tips
  // values or the history before the first draw.
  explicit Game(const std::string& dir, int64_t startUtcMs, uint64_t seed = 7) : rng(seed) {
    recordstest::RigOptions options;
    options.dataDir = dir;
    options.startUtcMs = startUtcMs;
    rig = std::make_unique<recordstest::Rig>(options);
    auto& tables = rig->runtime->Get<sl::DataTableManager>();
    LoadShipped<game::ScheduleConfigPrototype>(tables, "ScheduleConfig");
    LoadShipped<game::ScheduleChapConfigPrototype>(tables, "ScheduleChapConfig");
    LoadShipped<game::ScheduleRandomWeightPrototype>(tables, "ScheduleRandomWeight");
    LoadShipped<game::BaoDiPrototype>(tables, "BaoDi");
    LoadShipped<game::EmergencyPrototype>(tables, "Emergency");
    LoadShipped<game::NPCScheduleConfigPrototype>(tables, "NPCScheduleConfig");
    LoadShipped<game::RenQiDengJiPrototype>(tables, "RenQiDengJi");
    auto& registry = rig->runtime->Get<sl::ComponentRegistry>();
    tools = &registry.Add<game::ToolsComponent>();
    rig->Step();
    // The shipped Tips values: 3 free refreshes, pity after 3 misses, 10 % emergencies.
    tools->TipsDict.Set(1, 3);
    tools->TipsDict.Set(2, 3);
    tools->TipsDict.Set(3, 10);
    rig->store->AccountId = 42;
    player = Restore<game::PlayerProfile>(UserDataType::PlayerProfile);
    // Only the player record has been looked up so far. Restore clears `fresh` when it finds saved
    // text, so a restart skips this block and keeps the stored guide and popularity values.
    if (fresh) {
      // Past the tutorial, popularity level 1.
      player->ChangeIntValue(IdType::CurrentGuideId, 100, false, false);
      player->ChangeIntValue(IdType::PopularityLv, 1, false, false);
      // Puts the player record on disk, so a later start on the same directory restores it.
      rig->store->Save(UserDataType::PlayerProfile);
      fresh = true;
    }
    schedule = Restore<ScheduleProfile>(UserDataType::ScheduleProfile);
    favour = Restore<game::NPCFavorProfile>(UserDataType::NPCFavorProfile);
    modules = &registry.Add<game::ModuleComponent>();
    rig->Step();
    renqi = modules->loadModule<game::RenQiModule>();
    renqi->Init();
    module = modules->loadModule<ScheduleModule>();
    // The module draws from this generator through a pointer, so the seed given to Game settles
    // the draws.
    module->SetRandom(&rng);
    // Listening starts before any test calls InitProfile, so a refresh made by that call is
    // counted as well.
    refreshes = std::make_unique<recordstest::EventLog<game::SchedulePoolRefEventArgs>>(rig->Events());
  }

  // The copy on disk when there is one, else a new record.
  template <class T>
  T* Restore(UserDataType type) {
    // An empty text means nothing was stored under this key, and the store makes a new record. A
    // stored text that fails to parse fails the test, but the record is still added.
    const std::string text = rig->kv->GetString(rig->store->LocalKey(type));
    if (text.empty()) return rig->store->New<T>();
    fresh = false;
    auto record = std::make_unique<T>();
    EXPECT_TRUE(record->FromSaveString(text)) << text;
    return dynamic_cast<T*>(rig->store->add(std::move(record)));
  }

  std::string SavedSchedule() const { return rig->kv->GetString(rig->store->LocalKey(UserDataType::ScheduleProfile)); }
  void Advance(int64_t ms) {
    // The time source counts in seconds. The whole span passes in one jump followed by a single
    // step, so tests that look for repeated refreshes step further themselves.
    rig->time->Advance(static_cast<double>(ms) / 1000.0);
    rig->Step();
  }
  int64_t Now() const { return module->Now(); }

  // Declared before the rig so that it is destroyed after it: the module inside the rig keeps a
  // pointer to it. The raw pointers further down refer to objects the rig's runtime and store
  // hold.
  sl::Random rng;
  bool fresh = true;
  std::unique_ptr<recordstest::Rig> rig;
  game::ToolsComponent* tools = nullptr;
  game::PlayerProfile* player = nullptr;
  ScheduleProfile* schedule = nullptr;
  game::NPCFavorProfile* favour = nullptr;
  game::ModuleComponent* modules = nullptr;
  game::RenQiModule* renqi = nullptr;
  ScheduleModule* module = nullptr;
  // Declared last and so destroyed first, while the rig whose events it listens to still exists.
  std::unique_ptr<recordstest::EventLog<game::SchedulePoolRefEventArgs>> refreshes;
};

class ScheduleTest : public ::testing::Test {
 protected:
  ScheduleTest() {
    sl::Log::SetConsoleEnabled(false);
    sl::Log::SetCaptureEnabled(true);
    sl::Log::ClearCaptured();
  }
  ~ScheduleTest() override {
    sl::Log::SetCaptureEnabled(false);
    sl::Log::SetConsoleEnabled(true);
  }
  // Each call uses the same directory, so a second Start within a test is a restart on the stored
  // records; the tests close the first game before it. The default time, 10:00, lies nine hours
  // before the daily refresh.
  std::unique_ptr<Game> Start(int64_t at = kDay2026_01_01 + 10 * kHour, uint64_t seed = 7) {
    return std::make_unique<Game>(dir.Path(), at, seed);
  }
  recordstest::TempDir dir;
};

int KindOf(const ScheduleModule& m, int id) { return m.GetScheduleType(id); }

// ---- candidates and the weighted draw ----

TEST_F(ScheduleTest, CandidatesAndRangesFollowTheRankLevel) {
  auto g = Start();
  g->module->InitProfile();
  // Rank level 1: four work candidates, 12000/4, 12000/4, 10000/4, 6000/4.
  const auto& w = g->module->GetScheduleWeightPool();
  ASSERT_EQ(w.size(), 4u);
  // Each entry holds the start and end of its range, and the four ranges join up from 0 to 10000.
  // The width over 10000 is the chance: 6000/4 = 1500 makes 15 % for kS1.
  EXPECT_EQ(*w.Find(kC1), std::make_pair(0, 3000));
  EXPECT_EQ(*w.Find(kC2), std::make_pair(3000, 6000));
  EXPECT_EQ(*w.Find(kA1), std::make_pair(6000, 8500));
  EXPECT_EQ(*w.Find(kS1), std::make_pair(8500, 10000));
  EXPECT_EQ(g->module->GetCoursePool(), (std::vector<int>{kCourse1, kCourse2}));

  // Rank level 2 opens the band-2 schedules; the level-up event rebuilds.
  int lv = 1;
  // Several popularity levels can share a rank level, so the level climbs until the rank becomes
  // 2. A missing next row also stops the loop, and the assertion after it catches that.
  while (g->renqi->GetRow(lv + 1) && g->renqi->GetPopularityRankLv() < 2) {
    g->player->ChangeIntValue(IdType::PopularityLv, ++lv, false, false);
  }
  ASSERT_EQ(g->renqi->GetPopularityRankLv(), 2);
  g->rig->Events().Fire<game::PopularityLvUpEventArgs>(nullptr);
  g->rig->Step();
  EXPECT_EQ(g->module->GetScheduleWeightPool().size(), 6u);
  EXPECT_TRUE(g->module->GetScheduleWeightPool().Contains(kS2));

  // A finished S schedule is no candidate any more.
  g->schedule->AddFinshSchedule(kS1, 130205);
  // The module's RefSchedulePool rebuilds the candidate ranges. The profile's method of the same
  // name is the manual refresh, which draws a pool and raises RefTimes.
  g->module->RefSchedulePool();
  EXPECT_FALSE(g->module->GetScheduleWeightPool().Contains(kS1));
}

TEST_F(ScheduleTest, WholeDrawsFollowTheWeights) {
  auto g = Start();
  g->tools->TipsDict.Set(2, 0);  // pity off: it would bend the counts
  g->module->InitProfile();
  std::map<int, int> first;
  const int draws = 4000;
  for (int i = 0; i < draws; ++i) {
    // -1 asks for a draw of the whole pool; a redraw of one slot goes through RefSchedulePoolById.
    g->schedule->refSchedulePool(-1);
    const auto& pool = g->schedule->schedulePool;
    ASSERT_EQ(pool.size(), 4u);
    // Three different work schedules, then a course.
    EXPECT_EQ(std::set<int>(pool.begin(), pool.begin() + 3).size(), 3u);
    for (int k = 0; k < 3; ++k) EXPECT_TRUE(g->module->GetScheduleWeightPool().Contains(pool[k]));
    EXPECT_TRUE(pool[3] == kCourse1 || pool[3] == kCourse2);
    // Only slot 0 is counted: slots 1 and 2 must differ from the picks before them, so their
    // shares don't match the plain ranges.
    ++first[pool[0]];
  }
  // The first slot is a plain weighted pick: 30 %, 30 %, 25 %, 15 %.
  const std::map<int, double> want = {{kC1, 0.30}, {kC2, 0.30}, {kA1, 0.25}, {kS1, 0.15}};
  for (const auto& [id, share] : want) {
    // With 4000 draws the standard deviation of a 30 % share is about 0.007, so 0.04 leaves more
    // than five of them as room.
    EXPECT_NEAR(static_cast<double>(first[id]) / draws, share, 0.04) << id;
  }
}

TEST_F(ScheduleTest, AFixedSeedGivesTheSameDraws) {
  std::vector<int> a, b;
  {
    auto g = Start(kDay2026_01_01 + 10 * kHour, 99);
    g->module->InitProfile();
    a = g->schedule->schedulePool;
  }
  // A directory of its own makes the second game start empty. On the first one's store it would
  // restore the saved pool, and the comparison would say nothing about the seed.
  recordstest::TempDir other;
  {
    Game g(other.Path(), kDay2026_01_01 + 10 * kHour, 99);
    g.module->InitProfile();
    b = g.schedule->schedulePool;
  }
  EXPECT_EQ(a, b);
  // Two empty pools would also compare equal, so the size is checked too.
  EXPECT_EQ(a.size(), 4u);
}

TEST_F(ScheduleTest, PityForcesAnSScheduleAfterThreeMisses) {
  auto g = Start();
  g->module->InitProfile();
  // With S1 finished no S schedule can be drawn at rank level 1.
  g->schedule->AddFinshSchedule(kS1, 130205);
  g->module->RefSchedulePool();
  // The draw made by InitProfile may have moved the count, so it is set to a known start.
  g->schedule->NotBrushOutNums = 0;
  g->schedule->refSchedulePool(-1);
  EXPECT_EQ(g->schedule->NotBrushOutNums, 1);
  g->schedule->refSchedulePool(-1);
  EXPECT_EQ(g->schedule->NotBrushOutNums, 2);
  for (int id : g->schedule->schedulePool) EXPECT_NE(KindOf(*g->module, id), 6001);
  // The third miss in a row would bring the count to 3, the limit in Tips entry 2, so this draw is
  // forced and the count returns to 0.
  g->schedule->refSchedulePool(-1);
  EXPECT_EQ(g->schedule->NotBrushOutNums, 0);
  const int forced = g->schedule->schedulePool[0];
  // Neither is a candidate at this point, kS1 being finished and kS2 above the rank level, so the
  // forced pick reaches beyond the weighted pool.
  EXPECT_TRUE(forced == kS1 || forced == kS2) << forced;
  EXPECT_EQ(g->schedule->schedulePool.size(), 4u);

  // A draw that brings an S schedule resets the count as well.
  g->schedule->NotBrushOutNums = 2;
  // S2 (band 2) is no candidate here: put it in progress so the draw keeps it.
  g->schedule->curScheduleId = kS2;
  g->schedule->schedulePool = {kS2, kC1, kC2, kCourse1};
  g->schedule->refSchedulePool(-1);
  EXPECT_EQ(g->schedule->NotBrushOutNums, 0);
  EXPECT_EQ(g->schedule->schedulePool[0], kS2);
}

TEST_F(ScheduleTest, SlotRedrawsTouchOnlyTheirSlot) {
  auto g = Start();
  g->module->InitProfile();
  for (int round = 0; round < 20; ++round) {
    g->schedule->refSchedulePool(-1);
    std::vector<int> before = g->schedule->schedulePool;
    ASSERT_EQ(before.size(), 4u);
    const int done = before[1];
    g->schedule->RefSchedulePoolById(done);
    // A reference to the live pool, not a copy: it shows every later redraw.
    const auto& after = g->schedule->schedulePool;
    ASSERT_EQ(after.size(), 4u);
    EXPECT_EQ(after[0], before[0]);
    EXPECT_EQ(after[2], before[2]);
    EXPECT_EQ(after[3], before[3]);
    // The new pick must differ from the two other work slots. It may equal the old one, which is
    // why that is not checked.
    EXPECT_NE(after[1], before[0]);
    EXPECT_NE(after[1], before[2]);

    // Copies the pool before the next redraw; `after` then shows the state following it.
    before = after;
    g->schedule->RefSchedulePoolById(before[3]);
    EXPECT_EQ(std::vector<int>(after.begin(), after.begin() + 3), std::vector<int>(before.begin(), before.begin() + 3));
    EXPECT_TRUE(after[3] == kCourse1 || after[3] == kCourse2);
  }
  // A C schedule that stays a candidate starts over from its first section.
  g->schedule->refSchedulePool(-1);
  g->schedule->schedulePool[0] = kC1;
  // One finished section is recorded, so the count of 0 after the redraw shows that the redraw
  // cleared it.
  g->schedule->AddFinshSec(kC1, 3501);
  g->schedule->RefSchedulePoolById(kC1);
  EXPECT_EQ(g->schedule->GetFinshSecCount(kC1), 0);
  // Nothing moves while a schedule is in progress.
  g->schedule->curScheduleId = kS1;
  const std::vector<int> kept = g->schedule->schedulePool;
  g->schedule->RefSchedulePoolById(kept[1]);
  EXPECT_EQ(g->schedule->schedulePool, kept);
}

TEST_F(ScheduleTest, TutorialPutsItsScheduleFirst) {
  auto g = Start();
  // Game sets the guide id to 100, past the tutorial. It has to be lowered before InitProfile,
  // since that call draws the pool.
  g->player->ChangeIntValue(IdType::CurrentGuideId, 2, false, false);
  g->module->InitProfile();
  const auto& pool = g->schedule->schedulePool;
  ASSERT_EQ(pool.size(), 4u);
  EXPECT_EQ(pool[0], ScheduleModule::kTutorialScheduleId);
  // The tutorial schedule must not turn up a second time in the other work slots.
  EXPECT_EQ(std::set<int>(pool.begin(), pool.begin() + 3).size(), 3u);
}

// ---- refreshes ----

TEST_F(ScheduleTest, DailyRefreshRunsOncePerDayAndNotOnARestartTheSameDay) {
  std::vector<int> firstPool;
  {
    auto g = Start(kDay2026_01_01 + 10 * kHour);
    g->module->InitProfile();
    EXPECT_EQ(g->schedule->NextRefSchedulepoolTimes, kDay2026_01_01 + 19 * kHour);
    // The automatic draw is not a manual refresh, so the count stays 0.
    EXPECT_EQ(g->schedule->RefTimes, 0);
    EXPECT_EQ(g->schedule->schedulePool.size(), 4u);
    g->rig->Step(30);
    EXPECT_EQ(g->refreshes->Count(), 1u);
    // Takes RefTimes to 1, a value the restart below can tell apart from a new record or a daily
    // reset.
    ASSERT_TRUE(g->schedule->RefSchedulePool());  // one by hand
    firstPool = g->schedule->schedulePool;
    g->rig->Step();
  }
  {
    // Same day, later: the stored pool and count stand.
    auto g = Start(kDay2026_01_01 + 18 * kHour);
    EXPECT_FALSE(g->fresh);
    g->module->InitProfile();
    g->rig->Step(30);
    EXPECT_EQ(g->refreshes->Count(), 0u);
    EXPECT_EQ(g->schedule->schedulePool, firstPool);
    EXPECT_EQ(g->schedule->RefTimes, 1);

    // One second before 19:00 nothing; at 19:00 exactly one refresh.
    g->Advance(kHour - 1000 - (g->Now() - (kDay2026_01_01 + 18 * kHour)));
    // The advance above takes off the time already passed since 18:00. Had the steps used 500 ms,
    // it would add 3598500 ms and still land on 18:59:59.
    g->rig->Step(10);
    EXPECT_EQ(g->refreshes->Count(), 0u);
    g->Advance(1000);
    // Many steps past the hour show that the refresh happens once and not again in each step.
    g->rig->Step(60);
    EXPECT_EQ(g->refreshes->Count(), 1u);
    EXPECT_EQ(g->schedule->RefTimes, 0);
    EXPECT_EQ(g->schedule->NextRefSchedulepoolTimes, kDay2026_01_01 + 24 * kHour + 19 * kHour);
    EXPECT_NE(g->SavedSchedule().find("\"RefTimes\":0"), std::string::npos);
  }
  {
    // Next morning, before 19:00: nothing again.
    auto g = Start(kDay2026_01_01 + 24 * kHour + 8 * kHour);
    // The stored next refresh is 19:00 of this same day, still eleven hours ahead.
    g->module->InitProfile();
    g->rig->Step(30);
    EXPECT_EQ(g->refreshes->Count(), 0u);
  }
}

TEST_F(ScheduleTest, NextDailyRefreshTime) {
  struct Case {
    int64_t now, next;
  };
  const int64_t d = kDay2026_01_01;
  // 43 hours is 24 + 19, the next day's 19:00. At exactly 19:00 the answer is already the next
  // day, so a refresh that runs on the hour doesn't schedule itself again for the same moment.
  for (const Case& c : std::vector<Case>{{d, d + 19 * kHour},
                                         {d + 19 * kHour - 1000, d + 19 * kHour},
                                         {d + 19 * kHour, d + 43 * kHour},
                                         {d + 23 * kHour, d + 43 * kHour}}) {
    EXPECT_EQ(ScheduleProfile::NextDailyRefreshAfter(c.now), c.next) << c.now;
  }
}

TEST_F(ScheduleTest, ManualRefreshCountsAndIsRefusedDuringASchedule) {
  auto g = Start();
  g->module->InitProfile();
  EXPECT_EQ(g->schedule->FreeRefreshesLeft(), 3);
  // The fourth refresh goes through although only three are free. RefTimes keeps counting, while
  // FreeRefreshesLeft stops at 0 instead of giving 3 - 4 = -1.
  for (int i = 1; i <= 4; ++i) {
    EXPECT_TRUE(g->schedule->RefSchedulePool());
    EXPECT_EQ(g->schedule->RefTimes, i);
  }
  EXPECT_EQ(g->schedule->FreeRefreshesLeft(), 0);
  EXPECT_NE(g->SavedSchedule().find("\"RefTimes\":4"), std::string::npos);

  g->schedule->curScheduleId = kS1;
  g->schedule->schedulePool = {kS1, kC1, kA1, kCourse1};
  // Taken after the fields above were set by hand but not saved, so a refused refresh that still
  // wrote the record could show up as a changed text.
  const std::string saved = g->SavedSchedule();
  EXPECT_FALSE(g->schedule->RefSchedulePool());
  EXPECT_EQ(g->schedule->RefTimes, 4);
  EXPECT_EQ(g->schedule->schedulePool, (std::vector<int>{kS1, kC1, kA1, kCourse1}));
  EXPECT_EQ(g->SavedSchedule(), saved);

  // The whole draw of the daily refresh keeps the schedule in progress.
  g->Advance(10 * kHour);
  // Ten hours on from 10:00 is past 19:00, so the daily refresh is due in these steps.
  g->rig->Step(5);
  EXPECT_EQ(g->schedule->RefTimes, 0);
  EXPECT_EQ(g->schedule->schedulePool[0], kS1);
  EXPECT_EQ(g->schedule->FreeRefreshesLeft(), 3);
}

// ---- emergencies ----

TEST_F(ScheduleTest, EmergencyRollsOnlyWithoutAScheduleInProgress) {
  auto g = Start();
  g->module->InitProfile();
  // At 100 the roll can't miss, so the refusal below comes from the schedule in progress and not
  // from chance. A curScheduleId of -1 means none is in progress.
  g->tools->TipsDict.Set(3, 100);
  g->schedule->curScheduleId = kS1;
  EXPECT_FALSE(g->module->StartEmergency());
  EXPECT_EQ(g->schedule->EmergencyId, -1);
  g->schedule->curScheduleId = -1;
  const int64_t now = g->Now();
  ASSERT_TRUE(g->module->StartEmergency());
  const int id = g->schedule->EmergencyId;
  ASSERT_TRUE(id == 90150000 || id == 90150001) << id;
  // The end time is the start plus the emergency's own length: 600 s for 90150000, 900 s for the
  // other.
  EXPECT_EQ(g->schedule->EmergencyEndTime, now + (id == 90150000 ? 600000 : 900000));
  EXPECT_NE(g->SavedSchedule().find("\"EmergencyId\":" + std::to_string(id)), std::string::npos);

  // A chance of about 11 % over many rolls (10 points plus one in 101).
  g->tools->TipsDict.Set(3, 10);
  int hits = 0;
  // An emergency already running doesn't block another roll, so the calls can be repeated without
  // clearing it.
  for (int i = 0; i < 3000; ++i) hits += g->module->StartEmergency() ? 1 : 0;
  // A roll from 0 to 100 with both ends included has 101 values. The 11 values from 0 to 10 hit,
  // which gives 11/101, about 0.109.
  EXPECT_NEAR(hits / 3000.0, 11.0 / 101.0, 0.03);
}

TEST_F(ScheduleTest, ExpiredEmergencyChargesItsPenaltyOnce) {
  auto g = Start();
  // The dialog through the native-dialog path, so no form layout is needed.
  g->rig->runtime->Emplace<sl::Scene>(*g->rig->runtime);
  game::InstallFormLayer(*g->rig->runtime);
  std::vector<game::DialogParams> dialogs;
  game::UIExtension::SetUseNativeDialog([] { return true; });
  game::UIExtension::SetNativeDialogHandler([&](game::DialogParams p) { dialogs.push_back(std::move(p)); });
  // These names go into the dialog's message, next to the amount lost for each kind.
  g->tools->idtypestrDic.Set(IdType::FANSNum, "粉丝");
  g->tools->idtypestrDic.Set(IdType::PublicPraise, "口碑");
  g->module->InitProfile();
  g->player->ChangeIntValue(IdType::FANSNum, 100, false, false);
  g->player->ChangeIntValue(IdType::PublicPraise, 20, false, false);
  // With the chance at 100 the start never fails, so the loop below ends on the wanted id. Each
  // new start also sets a new end time, so the 600 s run from the last one.
  g->tools->TipsDict.Set(3, 100);
  // Draw until the 600 s emergency (black fans: -30 fans, -5 praise) comes up.
  while (g->module->StartEmergency() && g->schedule->EmergencyId != 90150000) {
  }
  ASSERT_EQ(g->schedule->EmergencyId, 90150000);
  // Tests both sides of the end time: 599 s is too early, and the next second, exactly 600 s,
  // counts as expired.
  g->Advance(599000);
  EXPECT_FALSE(g->module->CheckEmergencyExpired());
  EXPECT_EQ(g->player->GetIntValue(IdType::FANSNum), 100);
  g->Advance(1000);
  EXPECT_TRUE(g->module->CheckEmergencyExpired());
  EXPECT_EQ(g->player->GetIntValue(IdType::FANSNum), 70);
  EXPECT_EQ(g->player->GetIntValue(IdType::PublicPraise), 15);
  EXPECT_EQ(g->schedule->EmergencyId, -1);
  EXPECT_EQ(g->schedule->EmergencyEndTime, -1);
  // Later checks and a second failure call charge nothing.
  EXPECT_FALSE(g->module->CheckEmergencyExpired());
  g->module->EmergencyFail();
  EXPECT_EQ(g->player->GetIntValue(IdType::FANSNum), 70);
  EXPECT_EQ(g->player->GetIntValue(IdType::PublicPraise), 15);
  EXPECT_NE(g->SavedSchedule().find("\"EmergencyId\":-1"), std::string::npos);
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_EQ(dialogs[0].Title, "突发事件  失败");
  EXPECT_EQ(dialogs[0].Message, "由于突发事件没有及时应对导致 粉丝-30  口碑-5  ");
  EXPECT_EQ(dialogs[0].ConfirmText, "确定");
  // Both hooks are set through static functions, and the handler refers to the local `dialogs`, so
  // they are cleared before that vector goes.
  game::UIExtension::SetUseNativeDialog({});
  game::UIExtension::SetNativeDialogHandler({});
}

// ---- NPC favour and open NPCs ----

TEST_F(ScheduleTest, FavourStartsFromTheTableAndStaysInRange) {
  auto g = Start();
  auto* f = g->favour;
  // Type 1 starts at 20 (rig's favour rows), type 99 has no row.
  EXPECT_EQ(f->GetNPCFavorByNPCType(1), 20);
  EXPECT_EQ(f->GetNPCFavorByNPCType(99), 0);
  f->AddNPCFavorByNpcType(1, 5);
  f->AddNPCFavorByNpcType(99, 5);
  EXPECT_EQ(f->GetNPCFavorByNPCType(1), 25);
  EXPECT_EQ(f->GetNPCFavorByNPCType(99), 5);
  // The sum stops at INT_MAX instead of wrapping round, and adding 1 more leaves it there.
  f->AddNPCFavorByNpcType(4, INT_MAX);
  EXPECT_EQ(f->GetNPCFavorByNPCType(4), INT_MAX);
  f->AddNPCFavorByNpcType(4, 1);
  EXPECT_EQ(f->GetNPCFavorByNPCType(4), INT_MAX);
  // Type 5 starts at 10, so the first sum, INT_MIN + 10, still fits. Taking off another 20 would
  // pass the lower end and stops at INT_MIN.
  f->AddNPCFavorByNpcType(5, INT_MIN);
  EXPECT_EQ(f->GetNPCFavorByNPCType(5), INT_MIN + 10);
  f->AddNPCFavorByNpcType(5, -20);
  EXPECT_EQ(f->GetNPCFavorByNPCType(5), INT_MIN);
  g->rig->Step();
  const std::string saved = g->rig->kv->GetString(g->rig->store->LocalKey(UserDataType::NPCFavorProfile));
  // Entries are saved as "type,value" joined by "|". Type 99 follows type 1 directly, although
  // types 4 and 5 were changed too, so the entries are not sorted by type.
  EXPECT_NE(saved.find("1,25|99,5"), std::string::npos) << saved;
}

TEST_F(ScheduleTest, OpenNpcsFollowThePopularityLevel) {
  auto g = Start();
  g->module->InitProfile();
  EXPECT_EQ(g->module->GetNpcScheduleList(), (std::vector<int>{5}));
  EXPECT_EQ(g->module->GetScheduleNpcIdByidx(0), 5);
  // An index past the end or below zero gives -1 instead of reading outside the list.
  EXPECT_EQ(g->module->GetScheduleNpcIdByidx(1), -1);
  EXPECT_EQ(g->module->GetScheduleNpcIdByidx(-1), -1);
  g->player->ChangeIntValue(IdType::PopularityLv, 2, false, false);
  // Rebuilds the list of open NPCs for the level just set; level 2 adds NPC 6 behind NPC 5.
  g->module->InitNpcSchedule();
  EXPECT_EQ(g->module->GetNpcScheduleList(), (std::vector<int>{5, 6}));
  ASSERT_NE(g->module->GetScheduleConfigByNPCID(6), nullptr);
  EXPECT_EQ(g->module->GetScheduleConfigByNPCID(6)->CommonIdList, (std::vector<int>{90140002}));
  EXPECT_EQ(g->module->GetScheduleConfigByNPCID(7), nullptr);
  // Makes NPC 5 the current one, which the getter without an argument then uses; it returns the
  // very same config object as the lookup by id.
  g->module->SetScheduleConfigByNpcId(5);
  EXPECT_EQ(g->module->GetCurNpcId(), 5);
  EXPECT_EQ(g->module->GetScheduleConfigByNpcId(), g->module->GetScheduleConfigByNPCID(5));
}

// ---- finished-schedule index ----

TEST_F(ScheduleTest, IndexByKindAndBandOnTheShippedTables) {
  auto g = Start();
  g->module->InitProfile();
  auto* m = g->module;
  struct Case {
    int type, level;
    std::vector<int> all;
  };
  // Level 0 means every band. A band or a kind without schedules gives an empty list, as 6001 at
  // level 9 and 6005 do.
  for (const Case& c : std::vector<Case>{{6001, 0, {kS1, kS2}},
                                         {6001, 1, {kS1}},
                                         {6001, 2, {kS2}},
                                         {6001, 9, {}},
                                         {6002, 0, {kA1, kA2}},
                                         {6003, 0, {kC1, kC2}},
                                         {6006, 1, {kCourse1, kCourse2}},
                                         {6005, 0, {}}}) {
    EXPECT_EQ(m->GetAllScheduleByType(c.type, c.level), c.all) << c.type << "/" << c.level;
  }
  EXPECT_TRUE(m->GetReviewScheduleByIdtype(6001, 0).empty());

  // Finishing band 2 first, then band 1: level 0 lists the bands in table order.
  g->schedule->AddFinshSchedule(kS2, 131105);
  m->AddScheduleToReviewDic(6001, 2, kS2);
  EXPECT_EQ(m->GetReviewScheduleByIdtype(6001, 2), (std::vector<int>{kS2}));
  // Adding the same schedule again leaves the list as it is and writes a log line.
  m->AddScheduleToReviewDic(6001, 2, kS2);
  EXPECT_EQ(m->GetReviewScheduleByIdtype(6001, 2), (std::vector<int>{kS2}));
  EXPECT_TRUE(sl::Log::CapturedContains("scheduleid: 90113001 is ready in ScheduleTypeReviewDic"));
  g->schedule->AddFinshSchedule(kS1, 130205);
  // Builds the index again from the finished schedules in the record, so kS1 appears although it
  // was never added to the index by hand.
  m->NewScheduleTypeReviewDic();
  EXPECT_EQ(m->GetReviewScheduleByIdtype(6001, 0), (std::vector<int>{kS1, kS2}));
  EXPECT_EQ(m->GetReviewScheduleByIdtype(6001, 1), (std::vector<int>{kS1}));

  // Ends and sections of the two-section film.
  EXPECT_EQ(m->GetScheduleEndsById(kS1), (std::vector<int>{130105, 130205, 130206}));
  EXPECT_TRUE(m->GetScheduleEndsById(12345).empty());
  EXPECT_TRUE(m->GetScheduleUnLockSecsById(kS1).empty());
  EXPECT_TRUE(m->GetScheduleUnLockSecsNextSecById(kS1).empty());
  // With section 1301 finished, the unlocked list holds 1301 and the next-section list holds 1302,
  // the section that follows it.
  g->schedule->AddFinshSec(kS1, 1301);
  g->schedule->AddFinshEndPoint(kS1, 130105);
  // The end point is recorded twice on purpose: the unlocked ends must list it once.
  g->schedule->AddFinshEndPoint(kS1, 130105);
  EXPECT_EQ(m->GetScheduleUnLockSecsById(kS1), (std::vector<int>{1301}));
  EXPECT_EQ(m->GetScheduleUnLockSecsNextSecById(kS1), (std::vector<int>{1302}));
  EXPECT_EQ(m->GetScheduleUnLockEndsById(kS1), (std::vector<int>{130105}));
}

TEST_F(ScheduleTest, HistorySurvivesARestart) {
  int64_t firstFinish = 0;
  {
    auto g = Start();
    g->module->InitProfile();
    g->schedule->AddFinshSchedule(kS1, 130205);
    firstFinish = g->schedule->GetScheduleFinishTimeById(kS1);
    // Moves the clock so that a second finish would carry a different time. The end point becomes
    // the later one, 130206, while the finish time stays that of the first finish.
    g->Advance(1000);
    g->schedule->AddFinshSchedule(kS1, 130206);
    g->schedule->AddFinshSec(kS1, 1301);
    g->schedule->AddFinshEndPoint(kS1, 130206);
    g->schedule->AddFinshEndPoint(kC1, 350105);
    // A schedule with an empty list of ends must come back from the save as present and empty, not
    // as missing.
    g->schedule->scheduleFinshEnd.Set(kA1, {});
    // 130101 is given twice and kept once, in the order of first arrival.
    g->schedule->UnLockPointID(std::vector<int>{130101, 130102, 130101});
    g->schedule->SetS_Comment(kS1, 130205, {"旧评论"});
    // The second text contains a comma, which must survive saving without splitting the text in
    // two.
    g->schedule->SetS_Comment(kS1, 130206, {"演得真好", "还想再看,一遍"});
    g->schedule->SetS_Comment(kS1, 130205, {"新评论"});  // replaces the end point's earlier lines
    // Finishing one of kind 6001 raises the Sch_S counter, read back as 1 after the restart.
    g->schedule->AddCurLevelFinishTime(6001);
    g->rig->Step();
  }
  auto g = Start(kDay2026_01_01 + 11 * kHour);
  ASSERT_FALSE(g->fresh);
  EXPECT_EQ(g->schedule->GetFinshScheduleByScheduleId(kS1), 130206);
  EXPECT_EQ(g->schedule->GetScheduleFinishTimeById(kS1), firstFinish);
  EXPECT_TRUE(g->schedule->GetCurChapIdIsFinishById(kS1, 1301));
  EXPECT_TRUE(g->schedule->GetEndPointIdIsEnd(kS1, 130206));
  EXPECT_TRUE(g->schedule->GetEndPointIdIsEnd(kC1, 350105));
  EXPECT_EQ(g->schedule->pointList, (std::vector<int>{130101, 130102}));
  // One match is enough: 1 was never unlocked, but 130102 was.
  EXPECT_TRUE(g->schedule->GetCurPointHasAward(std::vector<int>{1, 130102}));
  EXPECT_EQ(g->schedule->Sch_S, 1);
  EXPECT_EQ(g->schedule->GetS_Comment(130206), (std::vector<std::string>{"演得真好", "还想再看,一遍"}));
  EXPECT_EQ(g->schedule->GetS_Comment(130205), (std::vector<std::string>{"新评论"}));
  EXPECT_TRUE(g->schedule->GetS_Comment(350105).empty());
  ASSERT_TRUE(g->schedule->scheduleFinshEnd.Contains(kA1));
  EXPECT_TRUE(g->schedule->scheduleFinshEnd.Find(kA1)->empty());
  // The index and the candidates are built again from the restored history, so the finished kS1 is
  // listed for review and left out of the draw.
  g->module->InitProfile();
  EXPECT_EQ(g->module->GetReviewScheduleByIdtype(6001, 0), (std::vector<int>{kS1}));
  EXPECT_FALSE(g->module->GetScheduleWeightPool().Contains(kS1));
}

}  // namespace
