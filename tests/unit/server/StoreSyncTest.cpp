// The player-data store against a scripted server: the fetch order and its
// retries, the upload gate, failed uploads and the display name staying
// queued, and the emergency stretch at sync start.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/unit/records/RecordsRig.h"
#include "game/ui/LoadingEvents.h"
#include "game/data/PlayerProfile.h"
#include "game/schedule/ScheduleProfile.h"
#include "game/server/PlatformUtil.h"
#include "game/server/ServerEvents.h"
#include "game/wardrobe/SuitProfile.h"
#include "platform/core/Base64.h"
#include "wire/ServerRecords.h"

namespace {

using game::UserDataType;
using recordstest::EventLog;
using recordstest::Rig;

// The order matters: fetching starts at the end of this list, so PlayerProfile is asked for last.
const std::vector<UserDataType> kStartupList = {
    UserDataType::PlayerProfile,   UserDataType::AVGProfile,        UserDataType::MQHProfile,
    UserDataType::PlotPropsBPProfile, UserDataType::ScheduleProfile, UserDataType::TaskProfile,
    UserDataType::NPCFavorProfile, UserDataType::SuitProfile,       UserDataType::FriendCircleProfile,
    UserDataType::FriendListProfile,
};

// Code 1 is the only answer that confirms an upload. The failure answers below use Code 0.
constexpr const char* kOk = "{\"Msg\":\"ok\",\"Code\":1}";
// A valid answer that says the server holds nothing for this record. It ends the fetch of that
// record, whereas a fault has it asked for again.
constexpr const char* kNoRecord = "{\"Msg\":\"没有数据\",\"Code\":1,\"Content\":\"\",\"Key\":\"\"}";

class StoreSyncTest : public ::testing::Test {
 protected:
  // Account 5301 shows up again in the request bodies and in the local keys, such as
  // "5301.SuitProfile". The token is checked on the requests.
  void SetUp() override {
    sl::Log::SetCaptureEnabled(true);
    sl::Log::ClearCaptured();
    rig.store->SetLoginSession(5301, "feedbeef");
    rig.store->Init();
  }

  // The saveData requests sent so far: key and decoded record text.
  std::vector<std::pair<std::string, std::string>> Uploads() const {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& r : rig.fake->Requests()) {
      if (r.url != game::PlatformUtil::SaveUrl()) continue;
      game::SaveData d;
      EXPECT_TRUE(sl::json::Read(r.body.value_or(""), d));
      // The record travels as base64 inside the JSON body. Content that cannot be decoded becomes
      // "<bad>", so a test that compares texts fails visibly.
      out.emplace_back(d.Key, sl::base64::Decode(d.Content).value_or("<bad>"));
    }
    return out;
  }
  // Counts requests sent, whatever their answer was, so repeated attempts at one record add up.
  int UploadsOf(const std::string& key) const {
    int n = 0;
    for (const auto& [k, text] : Uploads()) n += k == key;
    return n;
  }
  // Keys in the order sent, repeats included, which lets a test read the retry order straight from
  // the list.
  std::vector<std::string> FetchKeys() const {
    std::vector<std::string> keys;
    for (const auto& r : rig.fake->Requests()) {
      if (r.url != game::PlatformUtil::GetUrl()) continue;
      game::GetData d;
      EXPECT_TRUE(sl::json::Read(r.body.value_or(""), d));
      EXPECT_EQ(d.AccountId, 5301);
      keys.push_back(d.Key);
    }
    return keys;
  }
  // Saving is what puts a record on the upload queue; creating it is done first so that there is
  // something to save.
  void MakeAll() {
    for (UserDataType t : kStartupList) {
      rig.store->New(t);
      rig.store->Save(t);
    }
  }

  Rig rig;
};

TEST_F(StoreSyncTest, FetchesGoFromTheLastTypeToTheFirstAndEachFaultIsRetried) {
  // The logs have to exist before the fetch starts, because they hold only events posted while
  // they listen.
  EventLog<game::GetDataSuccessEventArgs> done(rig.Events());
  EventLog<game::LoadingUIChangeProgressEventArgs> progress(rig.Events());
  const std::string url = game::PlatformUtil::GetUrl();
  // Each fault once, then a readable "no record" for everything.
  rig.fake->QueueReply(url, sl::FakeWebReply::Unreachable("connection reset"));
  // Queued replies are used up one per request, in order; after them the reply given to SetReply
  // answers everything. The four faults therefore hit the first four records asked for.
  rig.fake->QueueReply(url, sl::FakeWebReply::Answer(200, "{\"Msg\":\"busy\",\"Code\":0,\"Content\":\"\"}"));
  rig.fake->QueueReply(url, sl::FakeWebReply::Answer(200, "<html>"));
  // Code 1 alone is not enough. This answer has empty content but names a key and has no message,
  // and it is treated as a fault, not as "no record".
  rig.fake->QueueReply(url, sl::FakeWebReply::Answer(200, "{\"Msg\":\"\",\"Code\":1,\"Content\":\"\",\"Key\":\"AVGProfile\"}"));
  rig.fake->SetReply(url, sl::FakeWebReply::Answer(200, kNoRecord));
  rig.store->GetDataFromServer(kStartupList);
  // At 60 steps a second this allows 20 seconds.
  ASSERT_TRUE(rig.StepUntil([&] { return done.Count() > 0; }, 60 * 20));
  const std::vector<std::string> firstPass = {"FriendListProfile", "FriendCircleProfile", "SuitProfile",
                                              "NPCFavorProfile",   "TaskProfile",         "ScheduleProfile",
                                              "PlotPropsBPProfile", "MQHProfile",         "AVGProfile",
                                              "PlayerProfile"};
  auto keys = FetchKeys();
  // Ten first requests plus one repeat for each of the four faults. Failed records are collected
  // in the order they failed and that list is again worked from its end, which turns the order
  // round.
  ASSERT_EQ(keys.size(), 14u);
  EXPECT_EQ(std::vector<std::string>(keys.begin(), keys.begin() + 10), firstPass);
  // The four that met a fault are asked again (again from the last failed to
  // the first), never taken as "no record".
  EXPECT_EQ(std::vector<std::string>(keys.begin() + 10, keys.end()),
            (std::vector<std::string>{"NPCFavorProfile", "SuitProfile", "FriendCircleProfile", "FriendListProfile"}));
  EXPECT_EQ(done.Count(), 1u);
  // Each finished record adds 0.08, so nine of them reach 0.72. The tenth brings the success event
  // in place of another progress event.
  ASSERT_EQ(progress.Count(), 9u);
  EXPECT_NEAR(progress.events.front().Progress, 0.08f, 1e-6);
  EXPECT_NEAR(progress.events.back().Progress, 0.72f, 1e-6);
  // Counts finished records, not requests, so the four repeats do not show.
  EXPECT_EQ(rig.store->CurReqstCount(), 10);
  for (UserDataType t : kStartupList) EXPECT_EQ(rig.store->GetRecord(t), nullptr);
  EXPECT_TRUE(rig.store->ChangeList().empty()) << "nothing to upload: the server has nothing and neither have we";

  // A second fetch counts afresh instead of reporting success at once.
  rig.store->GetDataFromServer({UserDataType::PlayerProfile, UserDataType::SuitProfile});
  // One step is too short for two records. A count left over from the first fetch would already
  // have posted success here.
  rig.Step();
  EXPECT_EQ(done.Count(), 1u);
  ASSERT_TRUE(rig.StepUntil([&] { return done.Count() == 2; }, 120));
  EXPECT_EQ(rig.store->CurReqstCount(), 2);
}

TEST_F(StoreSyncTest, AnUnreachableServerIsAskedLessAndLessOften) {
  rig.fake->SetReply(game::PlatformUtil::GetUrl(), sl::FakeWebReply::Unreachable("no route"));
  rig.store->GetDataFromServer({UserDataType::SuitProfile});
  // The first request goes out inside the call above, before the loop can see it, so its moment is
  // entered by hand.
  std::vector<double> sentAt = {rig.time->NowSeconds()};
  // 120 seconds of steps. The six delays checked below add up to 61.
  for (int i = 0; i < 60 * 120; ++i) {
    size_t before = rig.fake->Requests().size();
    rig.Step();
    if (rig.fake->Requests().size() > before) sentAt.push_back(rig.time->NowSeconds());
  }
  ASSERT_GE(sentAt.size(), 7u);
  // The delay doubles from one second and is capped, so 16 is followed by 30 and not 32.
  const double delays[] = {1, 2, 4, 8, 16, 30};
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_GE(sentAt[i + 1] - sentAt[i], delays[i]) << i;
    EXPECT_LE(sentAt[i + 1] - sentAt[i], delays[i] + 0.2) << i;
  }
  // Failure alone does not end the fetch, and it does not leave an empty record behind that could
  // be taken for the player's data.
  EXPECT_TRUE(rig.store->IsFetching());
  EXPECT_EQ(rig.store->GetRecord(UserDataType::SuitProfile), nullptr);
}

// A server that fails every other request still answers: the records it
// failed are asked again after a second each time, not after a delay that
// doubles with every round while the others arrive.
TEST_F(StoreSyncTest, AgainstAHalfFailingServerTheRecordsComeWithinSeconds) {
  EventLog<game::GetDataSuccessEventArgs> done(rig.Events());
  const std::string url = game::PlatformUtil::GetUrl();
  // Every even reply fails. With answers taken in sending order, the ten records need rounds of
  // 10, 5, 3, 1 and 1 requests: replies 0 to 9 fail five, 10 to 14 fail three, 15 to 17 fail one,
  // 18 fails and 19 succeeds. That makes four waits of a second and 20 requests 0.1 s apart, about
  // 6 seconds.
  for (int i = 0; i < 200; ++i) {
    rig.fake->QueueReply(url, i % 2 == 0 ? sl::FakeWebReply::Answer(500, "injected failure")
                                         : sl::FakeWebReply::Answer(200, kNoRecord));
  }
  const double start = rig.time->NowSeconds();
  rig.store->GetDataFromServer(kStartupList);
  ASSERT_TRUE(rig.StepUntil([&] { return done.Count() > 0; }, 60 * 120));
  const double took = rig.time->NowSeconds() - start;
  // Four rounds of retries at most, a second apart, plus the 0.1 s spacing.
  EXPECT_LT(took, 7.0) << "the start-up waited " << took << " s for its records";
  EXPECT_EQ(rig.store->CurReqstCount(), 10);
}

TEST_F(StoreSyncTest, TheGateOpensAtTheFirstTickAndThenOncePerThirtySeconds) {
  rig.fake->SetReply(game::PlatformUtil::SaveUrl(), sl::FakeWebReply::Answer(200, kOk));
  auto* suit = rig.store->New<game::SuitProfile>();
  rig.store->StartSyncData();
  // Stop just short of the first 5 second tick.
  rig.StepFor(4.9);
  EXPECT_EQ(UploadsOf("SuitProfile"), 0);
  rig.StepFor(0.3);  // the first 5 s tick: nothing queued yet, but the gate is spent
  EXPECT_EQ(UploadsOf("SuitProfile"), 0);
  suit->SuitLevelData = "1,1";
  rig.store->Save(UserDataType::SuitProfile);
  // The second save changes a record that is already queued. The queue holds the record and not
  // its text, so one upload goes out and carries the later value.
  suit->SuitLevelData = "1,2";
  rig.store->Save(UserDataType::SuitProfile);
  // This brings the run to about 34 seconds, just before the gate that opened at 5 seconds may
  // open again.
  rig.StepFor(29);
  EXPECT_EQ(UploadsOf("SuitProfile"), 0) << "the gate reopens 30 s after it was last opened";
  rig.StepFor(6);
  ASSERT_EQ(UploadsOf("SuitProfile"), 1);
  std::string text;
  for (const auto& [k, t] : Uploads()) {
    if (k == "SuitProfile") text = t;
  }
  // Each of the two saves raised the version by one.
  EXPECT_EQ(text, "{\"Version\":2,\"SuitLevelData\":\"1,2\",\"SuitItemAddCoin\":\"\"}");
  // The uploaded text is exactly what was stored locally under the account's key.
  EXPECT_EQ(text, rig.kv->GetString("5301.SuitProfile"));
  for (const auto& r : rig.fake->Requests()) {
    EXPECT_EQ(sl::FindWebHeader(r.headers, "X-Session-Token"), "feedbeef") << r.url;
  }
  rig.StepFor(60);
  EXPECT_EQ(UploadsOf("SuitProfile"), 1) << "a confirmed upload is not sent again";
}

TEST_F(StoreSyncTest, AnUnconfirmedUploadStaysQueuedUntilTheServerTakesIt) {
  const std::string url = game::PlatformUtil::SaveUrl();
  // Four ways to fail: an HTTP error, a refusal in the body, an unreadable body and no connection.
  // The fifth attempt is the first to be confirmed.
  rig.fake->QueueReply(url, sl::FakeWebReply::Answer(500, "oops"));
  rig.fake->QueueReply(url, sl::FakeWebReply::Answer(200, "{\"Msg\":\"no\",\"Code\":0}"));
  rig.fake->QueueReply(url, sl::FakeWebReply::Answer(200, "not json"));
  rig.fake->QueueReply(url, sl::FakeWebReply::Unreachable("timeout"));
  rig.fake->SetReply(url, sl::FakeWebReply::Answer(200, kOk));
  rig.store->New<game::SuitProfile>();
  rig.store->Save(UserDataType::SuitProfile);
  rig.store->StartSyncData();
  // 5.5 seconds reach the first opening of the gate, and the five periods of 30 seconds leave room
  // for the other four attempts. A failed upload waits for the next opening and is not repeated at
  // once.
  rig.StepFor(5.5 + 30 * 5);
  EXPECT_EQ(UploadsOf("SuitProfile"), 5);
  EXPECT_TRUE(rig.store->ChangeList().empty());
  rig.StepFor(60);
  EXPECT_EQ(UploadsOf("SuitProfile"), 5);
  EXPECT_TRUE(sl::Log::CapturedContains("上传失败 SuitProfile", sl::LogLevel::Error));
}

TEST_F(StoreSyncTest, ARecordIsNotSentAgainWhileItsUploadIsInFlight) {
  const std::string url = game::PlatformUtil::SaveUrl();
  sl::WebRequestSettings slow;
  // Longer than the 67.5 seconds this test runs, so the held upload cannot end by timing out.
  slow.timeoutSeconds = 300;
  rig.Web().SetSettings(slow);
  // The reply is held back until ReleaseAll, which keeps the upload in flight.
  rig.fake->SetReply(url, sl::FakeWebReply::Answer(200, kOk).Holding());
  auto* suit = rig.store->New<game::SuitProfile>();
  rig.store->Save(UserDataType::SuitProfile);
  rig.store->StartSyncData();
  rig.StepFor(5.5);
  ASSERT_EQ(UploadsOf("SuitProfile"), 1);
  suit->SuitLevelData = "3,1";
  rig.store->Save(UserDataType::SuitProfile);
  rig.StepFor(31);
  EXPECT_EQ(UploadsOf("SuitProfile"), 1) << "the newer text waits for the older upload's answer";
  rig.fake->ReleaseAll();
  // Later uploads are answered at once; with the old reply the second one would be held as well.
  rig.fake->SetReply(url, sl::FakeWebReply::Answer(200, kOk));
  rig.StepFor(31);
  ASSERT_EQ(UploadsOf("SuitProfile"), 2);
  // The answer to the older upload confirms only the older text. The change made meanwhile stays
  // queued and goes out next.
  EXPECT_NE(Uploads().back().second.find("3,1"), std::string::npos);
}

TEST_F(StoreSyncTest, TheDisplayNameIsSentAgainUntilConfirmed) {
  const std::string url = game::PlatformUtil::SaveNameUrl();
  rig.fake->QueueReply(url, sl::FakeWebReply::Unreachable("offline"));
  // A readable refusal keeps the name pending just as a lost connection does.
  rig.fake->QueueReply(url, sl::FakeWebReply::Answer(200, "{\"Msg\":\"\",\"Code\":0}"));
  rig.fake->SetReply(url, sl::FakeWebReply::Answer(200, "{\"Msg\":\"改名成功\",\"Code\":1}"));
  rig.store->SaveName("林小雨");
  rig.store->StartSyncData();
  // Enough for a fourth attempt after the three needed, so the count below also shows that a
  // confirmed name is not sent again.
  rig.StepFor(5.5 + 30 * 3);
  int sent = 0;
  for (const auto& r : rig.fake->Requests()) {
    if (r.url != url) continue;
    ++sent;
    game::SaveNameData d;
    ASSERT_TRUE(sl::json::Read(r.body.value_or(""), d));
    EXPECT_EQ(d.NickName, "林小雨");
    EXPECT_EQ(d.AccountId, 5301);
  }
  EXPECT_EQ(sent, 3);
  EXPECT_FALSE(rig.store->IsNamePending());
  EXPECT_TRUE(sl::Log::CapturedContains("改名成功"));
  EXPECT_FALSE(sl::Log::CapturedContains("林小雨")) << "the name itself stays out of the log";
}

TEST_F(StoreSyncTest, TheEmergencyStretchAtSyncStartIsSaved) {
  // Closed from 11:50 to 13:00 with an emergency due at 12:00: it is now due at 13:10.
  const int64_t h = 3600000, m = 60000;
  const int64_t day = 1767225600000LL;
  // No server time has been received, so the device clock set here is what the store sees as now.
  rig.time->SetUtcMs(day + 13 * h);
  auto* player = rig.store->New<game::PlayerProfile>();
  player->ChangeLongValue(game::IdType::LastExitTime, day + 11 * h + 50 * m, false, false);
  auto* schedule = rig.store->New<game::ScheduleProfile>();
  schedule->EmergencyId = 31;
  schedule->EmergencyEndTime = day + 12 * h;
  const int before = schedule->Version;
  rig.store->StartSyncData();
  // Ten minutes were left at the exit, and ten minutes are left now: the end time moves by the 70
  // minutes the game was closed. It happens inside StartSyncData, with no step needed.
  EXPECT_EQ(schedule->EmergencyEndTime, day + 13 * h + 10 * m);
  EXPECT_EQ(schedule->Version, before + 1);
  // Read the stored text back into a fresh object, since the one in memory would look right even
  // if nothing had been saved.
  game::ScheduleProfile stored;
  ASSERT_TRUE(stored.FromSaveString(rig.kv->GetString("5301.ScheduleProfile")));
  EXPECT_EQ(stored.EmergencyEndTime, day + 13 * h + 10 * m);
  EXPECT_TRUE(std::find(rig.store->ChangeList().begin(), rig.store->ChangeList().end(),
                        UserDataType::ScheduleProfile) != rig.store->ChangeList().end());
}

TEST_F(StoreSyncTest, TheExitTimeIsRefreshedAndSavedEveryTenSeconds) {
  rig.fake->SetReply(game::PlatformUtil::SaveUrl(), sl::FakeWebReply::Answer(200, kOk));
  MakeAll();
  auto* player = rig.store->Get<game::PlayerProfile>(UserDataType::PlayerProfile);
  // Taken after MakeAll, whose own save has already raised the version.
  const int version = player->Version;
  rig.store->StartSyncData();
  rig.StepFor(10.5);
  EXPECT_EQ(player->Version, version + 1);
  // The refresh came at about 10 seconds and the run stopped at 10.5, so the saved time may lag by
  // half a second. The tolerance is 600 ms.
  EXPECT_NEAR(static_cast<double>(player->GetLongValue(game::IdType::LastExitTime)),
              static_cast<double>(rig.time->NowUtcMs()), 600.0);
  rig.StepFor(20);
  // The refreshes at about 20 and 30 seconds add two more saves to the first.
  EXPECT_EQ(player->Version, version + 3);
  // Every record queued by the first saves went up at the first tick.
  for (UserDataType t : kStartupList) EXPECT_GE(UploadsOf(game::UserDataTypeName(t)), 1) << game::UserDataTypeName(t);
}

}  // namespace
