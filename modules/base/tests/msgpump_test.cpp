// Tests of the message pump: order, exactly-once delivery from many senders, exit and destruction.
#include <gtest/gtest.h>

#include <stdint.h>
#include <stdlib.h>

#include <vector>

#include "ZtMsgPump.h"
#include "ZtThread.h"

namespace {

// Exercises a pump through its C calls, with a recording handler as the witness. Messages are
// posted with an id and a number as data, an exit is requested, and the run hands what was queued
// to the handler, which copies it into a Recorder for the checks. A run goes on until an exit is
// requested, so tests that run the pump on their own thread request it first or have the handler
// do so. The last test posts from several threads while another runs the pump.
ZtMsg makeMsg(ZtUInt id, uintptr_t data) { return ZtMsg{id, reinterpret_cast<ZtPointer>(data)}; }

// What one run handed to its handler; touched only by the running thread until the run returns.
struct Recorder {
  ZtMsgPump__* pump = nullptr;
  std::vector<ZtMsg> seen;
  int wrongPump = 0;
  // Posted from the handler itself when it sees `repostOn`; exit requested when it sees `exitOn`.
  ZtUInt repostOn = 0;
  // Zero in `repostOn` or `exitOn` switches that reaction off; the pump refuses to post id 0, so
  // no posted message is lost to this.
  ZtUInt repostId = 0;
  // Starts at a value that is not the expected result, so a repost that never ran cannot pass for
  // a good one.
  ZtResult repostResult = ~0u;
  ZtUInt exitOn = 0;
};

void recordingHandler(ZtMsgPump__* pump, const ZtMsg* msg, ZtPointer param) {
  auto* rec = static_cast<Recorder*>(param);
  if (pump != rec->pump) ++rec->wrongPump;
  rec->seen.push_back(*msg);
  if (rec->repostOn && msg->id == rec->repostOn) {
    const ZtMsg again = makeMsg(rec->repostId, 0);
    rec->repostResult = ZtBase_PostPumpMessage(pump, &again);
  }
  if (rec->exitOn && msg->id == rec->exitOn) ZtBase_ExitMsgPump(pump);
}

std::vector<ZtUInt> idsOf(const Recorder& rec) {
  std::vector<ZtUInt> ids;
  for (const ZtMsg& m : rec.seen) ids.push_back(m.id);
  return ids;
}

class ZtMsgPumpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(ZtBase_CreateMsgPump(&pump_), ZTBASE_ERR_OK);
    rec_.pump = pump_;
  }
  void TearDown() override {
    if (pump_) {
      EXPECT_EQ(ZtBase_DestroyMsgPump(pump_), ZTBASE_ERR_OK);
    }
  }
  ZtResult post(ZtUInt id, uintptr_t data = 0) {
    // The message dies with this call, so later delivery is right only if the pump keeps its own
    // copy.
    const ZtMsg msg = makeMsg(id, data);
    return ZtBase_PostPumpMessage(pump_, &msg);
  }

  ZtMsgPump__* pump_ = nullptr;
  Recorder rec_;
};

TEST_F(ZtMsgPumpTest, DeliversInPostingOrderThenReturnsOnExit) {
  for (ZtUInt id : {1u, 2u, 3u}) ASSERT_EQ(post(id, 100 + id), ZTBASE_ERR_OK);
  ASSERT_EQ(ZtBase_ExitMsgPump(pump_), ZTBASE_ERR_OK);
  EXPECT_EQ(ZtBase_RunMsgPump(pump_, recordingHandler, &rec_), ZTBASE_ERR_OK);
  ASSERT_EQ(idsOf(rec_), (std::vector<ZtUInt>{1, 2, 3}));
  for (const ZtMsg& m : rec_.seen) EXPECT_EQ(reinterpret_cast<uintptr_t>(m.data), 100 + m.id);
  EXPECT_EQ(rec_.wrongPump, 0);
}

TEST_F(ZtMsgPumpTest, RefusesQuitIdAndEverythingAfterExit) {
  EXPECT_EQ(post(0), ZTBASE_ERR_INVALIDARG);
  ASSERT_EQ(post(1), ZTBASE_ERR_OK);
  ASSERT_EQ(ZtBase_ExitMsgPump(pump_), ZTBASE_ERR_OK);
  EXPECT_EQ(post(2), ZTBASE_ERR_FAIL);
  EXPECT_EQ(ZtBase_ExitMsgPump(pump_), ZTBASE_ERR_FAIL);
  EXPECT_EQ(ZtBase_RunMsgPump(pump_, recordingHandler, &rec_), ZTBASE_ERR_OK);
  EXPECT_EQ(idsOf(rec_), (std::vector<ZtUInt>{1}));
}

TEST_F(ZtMsgPumpTest, HandlerPostingToItsOwnPumpGetsItAfterTheQueuedOnes) {
  rec_.repostOn = 1;
  rec_.repostId = 100;
  // Nothing else ends this run: 1 is handled while 2 and 3 wait, 100 is queued behind them, and
  // its arrival requests the exit.
  rec_.exitOn = 100;
  for (ZtUInt id : {1u, 2u, 3u}) ASSERT_EQ(post(id), ZTBASE_ERR_OK);
  EXPECT_EQ(ZtBase_RunMsgPump(pump_, recordingHandler, &rec_), ZTBASE_ERR_OK);
  EXPECT_EQ(rec_.repostResult, ZTBASE_ERR_OK);
  EXPECT_EQ(idsOf(rec_), (std::vector<ZtUInt>{1, 2, 3, 100}));
}

TEST_F(ZtMsgPumpTest, DestroyAfterExitDropsQueuedMessagesButNotTheirData) {
  // The data belongs to the poster: a pump that freed it would be caught as a double free.
  void* pages[3];
  for (void*& page : pages) {
    page = malloc(16);
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(post(1, reinterpret_cast<uintptr_t>(page)), ZTBASE_ERR_OK);
  }
  ASSERT_EQ(ZtBase_ExitMsgPump(pump_), ZTBASE_ERR_OK);
  EXPECT_EQ(ZtBase_DestroyMsgPump(pump_), ZTBASE_ERR_OK);  // the leak checker sees any node left behind
  // Keeps TearDown from destroying the pump a second time.
  pump_ = nullptr;
  for (void* page : pages) free(page);
}

constexpr ZtUInt kSenders = 4;
constexpr uintptr_t kPerSender = 10000;

struct SenderArgs {
  ZtMsgPump__* pump;
  ZtUInt id;  // the sender's number, from 1
  // A plain int will do: only the sender's thread writes it, and the test reads it after closing
  // that thread.
  int failures = 0;
};

void senderBody(ZtThread__*, ZtPointer param) {
  auto* args = static_cast<SenderArgs*>(param);
  for (uintptr_t seq = 0; seq < kPerSender; ++seq) {
    const ZtMsg msg = makeMsg(args->id, seq);
    if (ZtBase_PostPumpMessage(args->pump, &msg) != ZTBASE_ERR_OK) ++args->failures;
  }
}

void runBody(ZtThread__*, ZtPointer param) {
  auto* rec = static_cast<Recorder*>(param);
  ZtBase_RunMsgPump(rec->pump, recordingHandler, rec);
}

TEST_F(ZtMsgPumpTest, FourSendersEachDeliveredOnceAndInOrder) {
  ZtThread__* runner = nullptr;
  ASSERT_EQ(ZtBase_OpenThread(runBody, &rec_, &runner), ZTBASE_ERR_OK);

  SenderArgs args[kSenders] = {{pump_, 1}, {pump_, 2}, {pump_, 3}, {pump_, 4}};
  ZtThread__* senders[kSenders] = {};
  for (ZtUInt i = 0; i < kSenders; ++i) ASSERT_EQ(ZtBase_OpenThread(senderBody, &args[i], &senders[i]), ZTBASE_ERR_OK);
  // All senders must have ended before the exit, since posts after it are refused and would count
  // as failures.
  for (ZtThread__* t : senders) ASSERT_EQ(ZtBase_CloseThread(t), ZTBASE_ERR_OK);
  ASSERT_EQ(ZtBase_ExitMsgPump(pump_), ZTBASE_ERR_OK);
  ASSERT_EQ(ZtBase_CloseThread(runner), ZTBASE_ERR_OK);  // returns once the run has drained the queue

  for (const SenderArgs& a : args) EXPECT_EQ(a.failures, 0) << "sender " << a.id;
  ASSERT_EQ(rec_.seen.size(), kSenders * kPerSender);
  // The sequence number expected next from each sender, indexed by id; slot 0 stays unused.
  uintptr_t next[kSenders + 1] = {};
  int outOfOrder = 0;
  for (const ZtMsg& m : rec_.seen) {
    ASSERT_GE(m.id, 1u);
    ASSERT_LE(m.id, kSenders);
    if (reinterpret_cast<uintptr_t>(m.data) != next[m.id]) ++outOfOrder;
    // Continues from the number just seen, so one gap counts once: 0, 1, 3, 4 gives one mismatch,
    // at 3.
    next[m.id] = reinterpret_cast<uintptr_t>(m.data) + 1;
  }
  EXPECT_EQ(outOfOrder, 0);
  for (ZtUInt id = 1; id <= kSenders; ++id) EXPECT_EQ(next[id], kPerSender) << "sender " << id;
  EXPECT_EQ(rec_.wrongPump, 0);
}

}  // namespace
