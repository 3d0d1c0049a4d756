// Server time: the device clock before the first answer, retries with a
// growing delay, bad answers, extrapolation on the unscaled clock, the day
// change, and the time texts.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/unit/records/RecordsRig.h"
#include "game/server/PlatformUtil.h"
#include "game/shell/TimeEvents.h"

namespace {

using recordstest::EventLog;
using recordstest::Rig;

// 2026-01-01 23:59:50 in UTC+8.
constexpr int64_t kBeforeMidnight = 1767283190000LL;

// Each test scripts the answers for the time URL on its own rig and then steps the clock component
// through them.
class TimeComponentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sl::Log::SetCaptureEnabled(true);
    sl::Log::ClearCaptured();
    // Asked for here and not written out, because the URL depends on the server that the rig's
    // platform is set to.
    url = game::PlatformUtil::TimeUrl();
  }
  // Moments (monotonic seconds) at which time requests were sent.
  std::vector<double> sentAt;
  // Steps at 60 frames a second, rounded to the nearest frame, and notes a moment for each request
  // that appears. A request sent inside SyncServerTime comes before the first step and is not seen
  // here, so the tests that need it add it themselves.
  void StepRecording(double seconds) {
    const int frames = static_cast<int>(seconds * 60 + 0.5);
    for (int i = 0; i < frames; ++i) {
      size_t before = rig.fake->Requests().size();
      rig.Step();
      for (size_t n = before; n < rig.fake->Requests().size(); ++n) sentAt.push_back(rig.time->NowSeconds());
    }
  }
  Rig rig;
  std::string url;
};

TEST_F(TimeComponentTest, TheDeviceClockStandsInBeforeTheFirstAnswer) {
  // The answer is prepared but held back, so the component stays in the state before any answer.
  rig.fake->SetReply(url, sl::FakeWebReply::Answer(200, "1700000000000").Holding());
  rig.clock->SyncServerTime();
  rig.Step(3);
  EXPECT_EQ(rig.clock->CurrentTimeStamp(), rig.time->NowUtcMs());
  rig.time->SetUtcMs(1800000000000LL);
  // The device clock is read on each call: a jump shows at once, without a step.
  EXPECT_EQ(rig.clock->CurrentTimeStamp(), 1800000000000LL);
  EXPECT_FALSE(rig.clock->IsInvokeSuccess());
  // While the first request waits for its answer, no other one is sent.
  ASSERT_EQ(rig.fake->Requests().size(), 1u);
  EXPECT_EQ(rig.fake->Requests()[0].method, "POST");
  EXPECT_EQ(rig.fake->Requests()[0].body.value_or(""), "getTime");
}

TEST_F(TimeComponentTest, AFailedRequestIsSentAgainWithAGrowingDelayWithoutEnd) {
  rig.fake->SetReply(url, sl::FakeWebReply::Unreachable("connection refused"));
  rig.clock->SyncServerTime();
  sentAt.push_back(rig.time->NowSeconds());
  // The first five delays take 31 seconds and the later ones 30 each, so the eleventh repeat falls
  // at about 211 seconds.
  StepRecording(240);
  const std::vector<double> delays = {1, 2, 4, 8, 16, 30, 30, 30, 30, 30, 30};
  ASSERT_GE(sentAt.size(), delays.size()) << "retries go on, however long the server is away";
  for (size_t i = 0; i < delays.size(); ++i) {
    const double gap = sentAt[i + 1] - sentAt[i];
    EXPECT_GE(gap, delays[i] - 1e-6) << "retry " << i + 1;
    EXPECT_LE(gap, delays[i] + 0.2) << "retry " << i + 1;
  }
  // The upper limit catches a delay that stops growing or starts again from one second.
  EXPECT_LE(sentAt.size(), 14u);
  EXPECT_FALSE(rig.clock->IsInvokeSuccess());
  EXPECT_EQ(rig.clock->CurrentTimeStamp(), rig.time->NowUtcMs());
}

TEST_F(TimeComponentTest, ANonNumericFirstAnswerIsAFailureAndALaterOneWaitsForTheResync) {
  EventLog<game::TimeSyncSuccessEventArgs> synced(rig.Events());
  rig.fake->QueueReply(url, sl::FakeWebReply::Answer(200, "<html>busy</html>"));
  // A number alone is not enough: zero is also refused as a time. The delay grows over both
  // faults, one second and then two.
  rig.fake->QueueReply(url, sl::FakeWebReply::Answer(200, "0"));
  rig.fake->SetReply(url, sl::FakeWebReply::Answer(200, "1700000000000"));
  rig.clock->SyncServerTime();
  sentAt.push_back(rig.time->NowSeconds());
  StepRecording(5);
  ASSERT_EQ(sentAt.size(), 3u);
  EXPECT_NEAR(sentAt[1] - sentAt[0], 1.0, 0.2);
  EXPECT_NEAR(sentAt[2] - sentAt[1], 2.0, 0.2);
  EXPECT_EQ(synced.Count(), 1u);
  EXPECT_TRUE(rig.clock->IsInvokeSuccess());

  rig.fake->SetReply(url, sl::FakeWebReply::Answer(200, "not a time"));
  // ServerTime is the last accepted answer and does not run on by itself, so it can be compared
  // unchanged after minutes of steps. CurrentTimeStamp is the value that advances.
  const int64_t before = rig.clock->ServerTime();
  StepRecording(300);  // the re-sync falls in here
  // One request has been added by 305 seconds, and its bad answer causes no quick repeats. None
  // follows up to 405 seconds, and the next re-sync comes before 615.
  ASSERT_EQ(sentAt.size(), 4u);
  StepRecording(100);
  EXPECT_EQ(sentAt.size(), 4u) << "after a good answer a bad one is not resent before the next re-sync";
  EXPECT_EQ(rig.clock->ServerTime(), before);
  EXPECT_EQ(synced.Count(), 1u);
  StepRecording(210);
  EXPECT_EQ(sentAt.size(), 5u);
}

TEST_F(TimeComponentTest, TimeRunsOnTheUnscaledClockInUtcMilliseconds) {
  rig.fake->SetReply(url, sl::FakeWebReply::Answer(200, "1700000000000"));
  rig.clock->SyncServerTime();
  ASSERT_TRUE(rig.StepUntil([&] { return rig.clock->IsInvokeSuccess(); }, 100));
  const int64_t start = rig.clock->CurrentTimeStamp();
  // The steps needed to deliver the answer have already passed, hence the wider tolerance here.
  EXPECT_NEAR(static_cast<double>(start), 1700000000000.0, 50.0);

  struct Phase {
    double scale;
    double seconds;
  };
  int64_t expected = start;
  // Paused, double and normal speed. The expected time grows by the real seconds in each phase, 18
  // in all, so a paused game does not stop server time.
  for (Phase p : {Phase{0.0, 10.0}, Phase{2.0, 5.0}, Phase{1.0, 3.0}}) {
    rig.runtime->clock().SetTimeScale(p.scale);
    rig.StepFor(p.seconds);
    expected += static_cast<int64_t>(p.seconds * 1000);
    EXPECT_NEAR(static_cast<double>(rig.clock->CurrentTimeStamp()), static_cast<double>(expected), 2.0)
        << "time scale " << p.scale;
  }
  // Changing the device clock moves nothing.
  rig.time->SetUtcMs(1);
  EXPECT_NEAR(static_cast<double>(rig.clock->CurrentTimeStamp()), static_cast<double>(expected), 2.0);
  const sl::DateTime local = rig.clock->CurrentTime();
  // The offset is fixed at 480 minutes, UTC+8. It changes the calendar fields but not the moment,
  // as the next line checks.
  EXPECT_EQ(local.OffsetMinutes, 480);
  EXPECT_EQ(local.ToUnixMs(), rig.clock->CurrentTimeStamp());
}

TEST_F(TimeComponentTest, OnlyTheAnswerToTheLatestRequestCounts) {
  rig.fake->SetReply(url, sl::FakeWebReply::Answer(200, "1700000000000").Holding());
  rig.clock->SyncServerTime();
  rig.Step(2);
  // A second request while the first is still held. From here on the first answer is out of date,
  // even if it arrives earlier.
  rig.clock->syncServerTime();
  rig.Step(2);
  auto held = rig.fake->Held();
  ASSERT_EQ(held.size(), 2u);
  // The late answer carries a different number, so it would show in ServerTime if it were
  // accepted.
  rig.fake->Release(held[0], sl::FakeWebReply::Answer(200, "1600000000000"));
  rig.Step(3);
  EXPECT_EQ(rig.clock->ServerTime(), 0);
  EXPECT_FALSE(rig.clock->IsInvokeSuccess());
  // Released without a reply of its own, the request gets the one scripted at the start.
  rig.fake->Release(held[1]);
  rig.Step(3);
  EXPECT_EQ(rig.clock->ServerTime(), 1700000000000LL);
}

TEST_F(TimeComponentTest, TheNewDayIsPostedOncePerDay) {
  EventLog<game::TimeNewDayEventArgs> newDay(rig.Events());
  EventLog<game::TimeSyncSuccessEventArgs> synced(rig.Events());
  rig.fake->SetReply(url, sl::FakeWebReply::Answer(200, std::to_string(kBeforeMidnight)));
  rig.clock->SyncServerTime();
  ASSERT_TRUE(rig.StepUntil([&] { return rig.clock->IsInvokeSuccess(); }, 100));
  // About 23:59:56, still the same day.
  rig.StepFor(6);
  EXPECT_EQ(newDay.Count(), 0u);
  rig.StepFor(20);  // local midnight passes
  EXPECT_EQ(newDay.Count(), 1u);
  // Two more minutes within the new day must not post it again.
  rig.StepFor(120);
  EXPECT_EQ(newDay.Count(), 1u);

  // A re-sync that puts the clock back before midnight does not make the day new twice.
  rig.fake->SetReply(url, sl::FakeWebReply::Answer(200, std::to_string(kBeforeMidnight + 1000)));
  rig.clock->syncServerTime();
  // The clock now runs from 23:59:51 across the same midnight a second time.
  rig.StepFor(30);
  EXPECT_EQ(newDay.Count(), 1u);

  rig.fake->SetReply(url, sl::FakeWebReply::Answer(200, std::to_string(kBeforeMidnight + 86400000LL)));
  rig.clock->syncServerTime();
  // The clock starts at 23:59:50 on 2 January, a day already posted, so only the step into 3
  // January counts.
  rig.StepFor(30);
  EXPECT_EQ(newDay.Count(), 2u);
  EXPECT_EQ(synced.Count(), 1u) << "later answers never post the first-answer event again";
}

TEST_F(TimeComponentTest, TimeTexts) {
  const int64_t now = rig.clock->CurrentTimeStamp();  // the device clock: the time stands still between steps
  struct Remain {
    int64_t span;
    const char* text;
  };
  // Units below the largest one are kept even when zero, as in one hour exactly. From one day on,
  // minutes and seconds are left out: the 59 seconds in the seventh row disappear. A moment
  // already past reads as zero seconds.
  const Remain remain[] = {
      {-1, "0秒"},
      {0, "0秒"},
      {59000, "59秒"},
      {61000, "1分钟1秒"},
      {3600000, "1小时0分钟0秒"},
      {7509000, "2小时5分钟9秒"},
      {86400000LL + 3 * 3600000LL + 59000, "1天 3小时"},
      {3 * 86400000LL, "3天 0小时"},
  };
  for (const Remain& r : remain) EXPECT_EQ(rig.clock->GetRemainTime(now + r.span), r.text) << r.span;

  // The calendar fields are compared one after the other, not the length of the span.
  auto local = [](int y, int mo, int d, int h, int mi, int sec = 0) {
    // The fields are given in UTC+8, the zone of the component's own calendar, so the rows mean
    // the same on a machine in any zone.
    return sl::DateTime::Make(y, mo, d, h, mi, sec, 0, 480)->ToUnixMs();
  };
  struct Ago {
    int64_t now;
    int64_t then;
    const char* text;
  };
  // The first field that differs picks the unit. Two minutes across New Year read as one year,
  // eleven hours across midnight as one day, and 10:00 against 8:59 as two hours although only 61
  // minutes lie between. If only the seconds differ the text is "just now", and a moment in the
  // future gives an empty text.
  const Ago ago[] = {
      {local(2026, 1, 1, 0, 1), local(2025, 12, 31, 23, 59), "1年前"},
      {local(2026, 3, 2, 10, 0), local(2026, 2, 28, 10, 0), "1个月前"},
      {local(2026, 3, 2, 10, 0), local(2026, 3, 1, 23, 0), "1天前"},
      {local(2026, 3, 2, 10, 0), local(2026, 3, 2, 8, 59), "2小时前"},
      {local(2026, 3, 2, 10, 5, 30), local(2026, 3, 2, 10, 3, 59), "2分钟前"},
      {local(2026, 3, 2, 10, 5, 30), local(2026, 3, 2, 10, 5, 1), "刚刚"},
      {local(2026, 3, 2, 10, 5, 30), local(2026, 3, 2, 10, 5, 30), "刚刚"},
      {local(2026, 3, 2, 10, 5, 30), local(2026, 3, 2, 10, 5, 31), ""},
  };
  for (const Ago& a : ago) {
    // No server answer has arrived in this test, so moving the device clock moves the component's
    // present.
    rig.time->SetUtcMs(a.now);
    EXPECT_EQ(rig.clock->GetTimeInterval(a.then), a.text) << a.now << " " << a.then;
  }

  // The order is seconds, minutes, hours, days, which the second call makes visible: 59 seconds
  // fill the first place.
  EXPECT_EQ(game::TimeComponent::GetCountDown(86400 + 3600 + 60 + 1), (std::vector<int>{1, 1, 1, 1}));
  EXPECT_EQ(game::TimeComponent::GetCountDown(59), (std::vector<int>{59, 0, 0, 0}));
  // Midnight in UTC is eight in the morning in UTC+8.
  const sl::DateTime d = rig.clock->ChangeTimeType(1767225600000LL);
  EXPECT_EQ(d.Year * 10000 + d.Month * 100 + d.Day, 20260101);
  EXPECT_EQ(d.Hour, 8);
}

}  // namespace
