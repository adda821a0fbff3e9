/*
 * Tests the message queue between worker threads and the main thread, which here is the thread
 * running the tests. TWorker runs a given function on its own thread, and TRecorder registers a
 * target that notes what arrives and on which thread. Posted messages wait until ProcessMessages
 * drains them, while sent messages and synchronized calls are served when the main thread waits or
 * pumps.
 */
#include "platform/rtl/messages.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <utility>
#include <vector>

#include "platform/rtl/threads.h"

namespace {

constexpr std::uint32_t WM_TEST = WM_USER + 7;

class TWorker : public TThread {
 public:
  explicit TWorker(std::function<void()> body) : FBody(std::move(body)) {}

 protected:
  void Execute() override { FBody(); }

 private:
  std::function<void()> FBody;
};

// The handler captures this, so a recorder must stay where it was built. Handle is declared last
// because its handler fills the vectors above it, and the destructor removes the target before
// they go.
struct TRecorder {
  std::vector<std::pair<WPARAM, std::string>> Received;
  std::vector<std::thread::id> Threads;
  HWND Handle = AllocateHWnd([this](TMessage& m) {
    if (m.Msg != WM_TEST) return;
    // any_cast throws for another type, so data sent with WM_TEST has to be a std::string; a
    // message without data is noted as "".
    Received.emplace_back(m.WParam, m.Data.has_value() ? std::any_cast<std::string>(m.Data) : "");
    Threads.push_back(std::this_thread::get_id());
    m.Result = m.WParam * 2;
  });
  ~TRecorder() { DeallocateHWnd(Handle); }
};

TEST(Messages, PostedMessagesReachTheirTargetInOrderOnTheMainThread) {
  TRecorder target;
  ASSERT_TRUE(IsWindow(target.Handle));
  TWorker worker([&] {
    for (int i = 0; i < 200; ++i)
      PostMessage(target.Handle, WM_TEST, i, 0, std::string("n") + std::to_string(i));
  });
  worker.Start();
  worker.WaitFor();
  // The worker has ended by now, so waiting for it did not deliver posted messages.
  EXPECT_TRUE(target.Received.empty());  // nothing is delivered until the queue is drained
  EXPECT_EQ(ProcessMessages(), 200);
  ASSERT_EQ(target.Received.size(), 200u);
  for (int i = 0; i < 200; ++i) {
    EXPECT_EQ(target.Received[i].first, i);
    EXPECT_EQ(target.Received[i].second, "n" + std::to_string(i));
    EXPECT_EQ(target.Threads[i], std::this_thread::get_id());
  }
}

TEST(Messages, SendMessageFromAWorkerRunsOnTheMainThreadAndGivesTheResult) {
  TRecorder target;
  std::atomic<LRESULT> result{0};
  // The worker blocks until the handler has run; 21 comes back doubled as 42.
  TWorker worker([&] { result = SendMessage(target.Handle, WM_TEST, 21); });
  worker.Start();
  worker.WaitFor();  // waiting on the main thread delivers the sent message
  EXPECT_EQ(result, 42);
  ASSERT_EQ(target.Threads.size(), 1u);
  EXPECT_EQ(target.Threads[0], std::this_thread::get_id());
  EXPECT_EQ(SendMessage(target.Handle, WM_TEST, 5), 10);  // from the main thread: at once
}

TEST(Messages, MessagesToARemovedTargetAreDropped) {
  auto target = std::make_unique<TRecorder>();
  // Copied out first, because the recorder is gone when the handle is used again.
  const HWND handle = target->Handle;
  EXPECT_TRUE(PostMessage(handle, WM_TEST, 1));
  target.reset();
  EXPECT_FALSE(IsWindow(handle));
  EXPECT_FALSE(PostMessage(handle, WM_TEST, 2));
  EXPECT_EQ(SendMessage(handle, WM_TEST, 3), 0);
  // A dropped message still counts as processed.
  EXPECT_EQ(ProcessMessages(), 1);  // the queued one runs and finds no target
  EXPECT_FALSE(PostMessage(0, WM_TEST));
}

TEST(Messages, ProcessMessagesLeavesMessagesPostedMeanwhileForTheNextCall) {
  int count = 0;
  // Declared ahead of the lambda, which reads it by reference when a message arrives, after the
  // assignment.
  HWND handle = 0;
  handle = AllocateHWnd([&](TMessage&) {
    ++count;
    PostMessage(handle, WM_TEST);  // a handler that posts again must not keep the drain going
  });
  PostMessage(handle, WM_TEST);
  EXPECT_EQ(ProcessMessages(), 1);
  EXPECT_EQ(ProcessMessages(), 1);
  EXPECT_EQ(count, 2);
  DeallocateHWnd(handle);
  // The second run posted once more; this clears that message so that none is left for the next
  // test.
  ProcessMessages();
}

TEST(Messages, TheWakeUpHookHearsOfEveryPostAndSynchronizedCall) {
  // Atomic, because the main thread reads it while the worker posts.
  std::atomic<int> wakes{0};
  SetWakeMainThread([&] { ++wakes; });
  TRecorder target;
  std::atomic<bool> synchronized{false};
  // One post and one synchronized call make the two wake-ups. Synchronize holds the worker until
  // the main thread has run the call, so the main thread must keep pumping and not just wait for
  // the count.
  TWorker worker([&] {
    PostMessage(target.Handle, WM_TEST, 1);
    TThread::Synchronize(nullptr, [&] { synchronized = true; });
  });
  worker.Start();
  while (wakes < 2) WaitAndProcessMessages(10);
  worker.WaitFor();
  ProcessMessages();
  // The hook refers to a local counter and has to be removed before the test returns.
  SetWakeMainThread(nullptr);
  EXPECT_TRUE(synchronized);
  EXPECT_EQ(target.Received.size(), 1u);
  EXPECT_EQ(wakes, 2);
}

TEST(Messages, CheckSynchronizeLeavesPostedMessagesQueued) {
  TRecorder target;
  PostMessage(target.Handle, WM_TEST, 1);
  // False because no synchronized call was waiting; the posted message does not count as one.
  EXPECT_FALSE(CheckSynchronize());
  EXPECT_TRUE(target.Received.empty());
  EXPECT_EQ(ProcessMessages(), 1);
  EXPECT_EQ(target.Received.size(), 1u);
}

}  // namespace
