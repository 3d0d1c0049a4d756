/*
 * Checks the event queue: events fired from anywhere wait and are delivered in order during a
 * later phase of a step, on the thread that steps. Handlers are subscribed by event id, owner and
 * tag, and most tests have them append "name:number" to a shared list that is then compared as a
 * whole. Several tests change the subscriptions or fire new events from inside a handler, since
 * delivery must survive both. One test fires from four threads while the main thread keeps
 * stepping. The immediate form, FireNow, is the exception that skips the queue.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/framework/EventPool.h"
#include "tests/unit/framework/FrameworkTestSupport.h"

namespace {

// The event passes its own type to the base template, which is what gives each event type its own
// id.
struct PingEventArgs : sl::GameEvent<PingEventArgs> {
  explicit PingEventArgs(int n = 0) : N(n) {}
  int N;
};
struct PongEventArgs : sl::GameEvent<PongEventArgs> {
  explicit PongEventArgs(int n = 0) : N(n) {}
  int N;
};

// Checks the id before casting. Anything that is not a ping is taken to be a pong, so no third
// event type may be passed in.
int NOf(const sl::GameEventArgs& e) {
  if (e.Id() == PingEventArgs::EventId()) return static_cast<const PingEventArgs&>(e).N;
  return static_cast<const PongEventArgs&>(e).N;
}

class EventPoolTest : public ::testing::Test {
 protected:
  fwtest::ManualRuntime mr;
  sl::EventPool& pool = mr.rt().Emplace<sl::EventPool>(mr.rt());
  std::vector<std::string> seen;
  // Only the addresses matter: they serve as three distinct owners.
  int ownerA = 0, ownerB = 0, ownerC = 0;

  // The name is captured by value because the handler is called long after this function has
  // returned.
  sl::EventPool::Handler Record(const std::string& who) {
    return [this, who](const sl::GameEventArgs& e) { seen.push_back(who + ":" + std::to_string(NOf(e))); };
  }
};

TEST_F(EventPoolTest, EachEventTypeHasOneDistinctId) {
  PingEventArgs ping;
  PongEventArgs pong;
  EXPECT_EQ(ping.Id(), PingEventArgs::EventId());
  EXPECT_EQ(sl::EventIdOf<PingEventArgs>(), PingEventArgs::EventId());
  EXPECT_EQ(pong.Id(), PongEventArgs::EventId());
  EXPECT_NE(ping.Id(), pong.Id());
}

TEST_F(EventPoolTest, FireNeverDeliversInsideTheCallAndDeliversFirstInFirstOut) {
  pool.Subscribe(PingEventArgs::EventId(), &ownerA, Record("ping"));
  pool.Subscribe(PongEventArgs::EventId(), &ownerA, Record("pong"));
  pool.Fire(std::make_shared<PingEventArgs>(1));
  // This form builds the event in place: the sender comes first, then the arguments for the
  // event's constructor.
  pool.Fire<PongEventArgs>(nullptr, 2);
  pool.Fire(std::make_shared<PingEventArgs>(3));
  EXPECT_TRUE(seen.empty());
  EXPECT_EQ(pool.QueuedCount(), 3u);
  mr.Step();
  EXPECT_EQ(seen, (std::vector<std::string>{"ping:1", "pong:2", "ping:3"}));
  EXPECT_EQ(pool.QueuedCount(), 0u);
  mr.Step();
  // A second step adds nothing, so each event was delivered once.
  EXPECT_EQ(seen.size(), 3u);
}

TEST_F(EventPoolTest, EventFiredInAnEarlierPhaseArrivesInThatStepsEventsPhase) {
  // Loaders and web completions fire in earlier phases; handlers hear them
  // in the same step, after the firing call has returned.
  pool.Subscribe(PingEventArgs::EventId(), &ownerA, Record("ping"));
  bool firedAndStillUnseen = false;
  mr.rt().AddHook(
      sl::Phase::Loaders,
      [&] {
        // The hook runs in every step, so the frame check limits it to a single event.
        if (mr.rt().clock().FrameCount() != 1) return;
        pool.Fire(std::make_shared<PingEventArgs>(7));
        firedAndStillUnseen = seen.empty();
      },
      "loader");
  mr.Step();
  EXPECT_TRUE(firedAndStillUnseen);
  EXPECT_EQ(seen, (std::vector<std::string>{"ping:7"}));
}

TEST_F(EventPoolTest, EventsFiredDuringDeliveryWaitForTheNextStep) {
  pool.Subscribe(PingEventArgs::EventId(), &ownerA, [&](const sl::GameEventArgs& e) {
    int n = NOf(e);
    seen.push_back("ping:" + std::to_string(n));
    // Each delivery fires the next number until 3. Were the new event taken in the same pass, the
    // first step would already list all three.
    if (n < 3) pool.Fire(std::make_shared<PingEventArgs>(n + 1));
  });
  pool.Fire(std::make_shared<PingEventArgs>(1));
  mr.Step();
  EXPECT_EQ(seen, (std::vector<std::string>{"ping:1"}));
  mr.Step();
  EXPECT_EQ(seen, (std::vector<std::string>{"ping:1", "ping:2"}));
  mr.Step();
  mr.Step();
  EXPECT_EQ(seen, (std::vector<std::string>{"ping:1", "ping:2", "ping:3"}));
}

TEST_F(EventPoolTest, EachEventGoesToTheHandlersSubscribedWhenItsDeliveryStarts) {
  int id = PingEventArgs::EventId();
  pool.Subscribe(id, &ownerA, [&](const sl::GameEventArgs& e) {
    seen.push_back("A:" + std::to_string(NOf(e)));
    if (NOf(e) == 1) {
      pool.Unsubscribe(id, &ownerB);             // B must not hear event 1
      pool.Subscribe(id, &ownerC, Record("C"));  // C hears from event 2 on
    }
  });
  pool.Subscribe(id, &ownerB, Record("B"));
  pool.Fire(std::make_shared<PingEventArgs>(1));
  pool.Fire(std::make_shared<PingEventArgs>(2));
  mr.Step();
  // Event 1 reaches A, which removes B before its turn and adds C too late for that event. Event 2
  // then goes to A and C.
  EXPECT_EQ(seen, (std::vector<std::string>{"A:1", "A:2", "C:2"}));
}

TEST_F(EventPoolTest, AHandlerMayUnsubscribeItselfAndSubscribeOthersWhileItRuns) {
  int id = PingEventArgs::EventId();
  // Each element lends its address as an owner, so the 64 subscriptions do not count as
  // duplicates.
  std::vector<int> owners(64);
  pool.Subscribe(id, &ownerA, [&](const sl::GameEventArgs& e) {
    seen.push_back("A:" + std::to_string(NOf(e)));
    pool.Unsubscribe(id, &ownerA);
    // Enough new handlers to move the list's storage while A still runs.
    for (auto& o : owners) pool.Subscribe(id, &o, [&](const sl::GameEventArgs&) { seen.push_back("new"); });
    // Uses the lambda's captures after its own subscription is gone, so the pool must keep a
    // running handler alive until it returns.
    seen.push_back("A still running");
  });
  pool.Fire(std::make_shared<PingEventArgs>(1));
  pool.Fire(std::make_shared<PingEventArgs>(2));
  mr.Step();
  // Event 1 leaves A's two entries and event 2 one from each of the 64 new handlers, 66 in all.
  // Had the new ones heard event 1 as well, there would be 130.
  ASSERT_EQ(seen.size(), 2u + owners.size());
  EXPECT_EQ(seen[0], "A:1");
  EXPECT_EQ(seen[1], "A still running");
  EXPECT_EQ(seen.back(), "new");
  EXPECT_EQ(pool.Count(id), static_cast<int>(owners.size()));
  EXPECT_FALSE(pool.Check(id, &ownerA));
}

TEST_F(EventPoolTest, HandlerIdentityIsIdOwnerAndTag) {
  int ping = PingEventArgs::EventId();
  int pong = PongEventArgs::EventId();
  fwtest::LogCapture log;
  EXPECT_TRUE(pool.Subscribe(ping, &ownerA, Record("first")));
  EXPECT_FALSE(pool.Subscribe(ping, &ownerA, Record("again")));
  EXPECT_TRUE(log.Has("already subscribed", sl::LogLevel::Warning));
  // The same id and owner are accepted again because the tag differs from the default.
  EXPECT_TRUE(pool.Subscribe(ping, &ownerA, Record("tagged"), 1));
  EXPECT_TRUE(pool.Subscribe(ping, &ownerB, Record("other owner")));
  EXPECT_TRUE(pool.Subscribe(pong, &ownerA, Record("other id")));
  EXPECT_FALSE(pool.Subscribe(pong, &ownerC, nullptr));
  // The three are ownerA without a tag, ownerA with tag 1, and ownerB; the refused duplicate does
  // not count.
  EXPECT_EQ(pool.Count(ping), 3);
  EXPECT_EQ(pool.Count(pong), 1);

  pool.Fire(std::make_shared<PingEventArgs>(5));
  mr.Step();
  EXPECT_EQ(seen, (std::vector<std::string>{"first:5", "tagged:5", "other owner:5"}));

  EXPECT_TRUE(pool.Unsubscribe(ping, &ownerA, 1));
  EXPECT_FALSE(pool.Unsubscribe(ping, &ownerA, 1));
  EXPECT_TRUE(log.Has("not subscribed", sl::LogLevel::Warning));
  EXPECT_EQ(pool.Count(ping), 2);
  // Works across event ids: ownerA's untagged ping and its pong go, while the tagged ping was
  // already removed above.
  EXPECT_EQ(pool.UnsubscribeOwner(&ownerA), 2);
  EXPECT_EQ(pool.Count(ping), 1);
  EXPECT_EQ(pool.Count(pong), 0);
}

TEST_F(EventPoolTest, AThrowingHandlerIsLoggedAndTheOthersStillRun) {
  fwtest::LogCapture log;
  int id = PingEventArgs::EventId();
  pool.Subscribe(id, &ownerA, [](const sl::GameEventArgs&) { throw std::runtime_error("kaput"); });
  pool.Subscribe(id, &ownerB, Record("B"));
  pool.Fire(std::make_shared<PingEventArgs>(1));
  pool.Fire(std::make_shared<PingEventArgs>(2));
  mr.Step();
  EXPECT_EQ(seen, (std::vector<std::string>{"B:1", "B:2"}));
  EXPECT_TRUE(log.Has("kaput", sl::LogLevel::Error));
  // The log also names the event type, so a failing handler can be traced to its event.
  EXPECT_TRUE(log.Has("PingEventArgs"));
}

TEST_F(EventPoolTest, SenderTravelsWithTheEventAndNullEventsAreDropped) {
  fwtest::LogCapture log;
  const void* heardFrom = nullptr;
  pool.Subscribe(PingEventArgs::EventId(), &ownerA, [&](const sl::GameEventArgs& e) { heardFrom = e.Sender(); });
  pool.Fire(nullptr);
  EXPECT_TRUE(log.Has("null event", sl::LogLevel::Error));
  EXPECT_EQ(pool.QueuedCount(), 0u);
  pool.Fire(std::make_shared<PingEventArgs>(1), &ownerB);
  mr.Step();
  EXPECT_EQ(heardFrom, &ownerB);
}

TEST_F(EventPoolTest, FireNowDeliversInsideTheCall) {
  pool.Subscribe(PingEventArgs::EventId(), &ownerA, Record("now"));
  pool.FireNow(std::make_shared<PingEventArgs>(9));
  // No step was made, so the handler can only have run inside FireNow.
  EXPECT_EQ(seen, (std::vector<std::string>{"now:9"}));
  EXPECT_EQ(pool.QueuedCount(), 0u);
}

TEST_F(EventPoolTest, EventsFiredFromOtherThreadsAreDeliveredOnTheMainThreadAtTheNextStep) {
  std::atomic<int> delivered{0};
  std::thread::id mainThread = std::this_thread::get_id();
  bool allOnMain = true;
  // Starts at -1 so that sequence number 0 counts as new. This plain data needs no lock as long as
  // delivery stays on the main thread.
  std::vector<int> lastPerThread(4, -1);
  bool perThreadOrderKept = true;
  pool.Subscribe(PingEventArgs::EventId(), &ownerA, [&](const sl::GameEventArgs& e) {
    allOnMain = allOnMain && std::this_thread::get_id() == mainThread;
    int n = NOf(e);
    // The number holds both parts: 2003 is thread 2, event 3. This works because each thread sends
    // fewer than 1000 events.
    int thread = n / 1000, seq = n % 1000;
    if (seq <= lastPerThread[thread]) perThreadOrderKept = false;
    lastPerThread[thread] = seq;
    ++delivered;
  });

  // Fire while the main thread keeps stepping, as a loader thread would.
  std::atomic<int> finished{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 500; ++i) pool.Fire(std::make_shared<PingEventArgs>(t * 1000 + i));
      ++finished;
    });
  }
  while (finished < 4) mr.Step();
  for (auto& th : threads) th.join();
  // The last events may have been queued after the loop's final delivery, so one more step is
  // needed to reach 4 * 500 = 2000.
  mr.Step();
  EXPECT_EQ(delivered.load(), 2000);
  EXPECT_TRUE(allOnMain);
  EXPECT_TRUE(perThreadOrderKept);

  // Between steps nothing is delivered, whichever thread fired.
  std::thread late([&] { pool.Fire(std::make_shared<PingEventArgs>(0)); });
  // Joining first makes sure the event is queued, so the unchanged count means that it is waiting,
  // not late.
  late.join();
  EXPECT_EQ(delivered.load(), 2000);
  // This event repeats number 0 of thread 0, so its delivery clears perThreadOrderKept; the flag
  // has to be checked before this point.
  mr.Step();
  EXPECT_EQ(delivered.load(), 2001);
}

}  // namespace
