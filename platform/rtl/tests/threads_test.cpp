/*
 * Runs real threads against the thread, event and lock classes, with the test's own thread acting
 * as the main thread. Workers hand calls to it through Synchronize, Queue or OnTerminate, and
 * these run when the test pumps them or waits for the worker. Most bodies are lambdas wrapped in
 * one small thread class, with atomics carrying the results back. Objects captured by reference
 * must be declared before the thread, so that its destructor ends the body first. The priority
 * tests ask the Linux kernel what it applied.
 */
#include "platform/rtl/threads.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <functional>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/rtl/mainqueue.h"

namespace {

// Pumps the main thread's synchronized calls until Done holds (or a generous limit passes).
bool PumpUntil(const std::function<bool()>& done) {
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  // The condition is tested before the clock, so one that already holds succeeds without pumping
  // anything.
  while (!done()) {
    if (std::chrono::steady_clock::now() > limit) return false;
    CheckSynchronize(10);
  }
  return true;
}

// Runs a given function as the thread's body and passes itself in, so that a lambda can use the
// protected members made public below. The destroyed flag is not owned and must outlive the
// thread.
class TFunctionThread : public TThread {
 public:
  explicit TFunctionThread(std::function<void(TFunctionThread&)> body, std::atomic<bool>* destroyed = nullptr)
      : FBody(std::move(body)), FDestroyed(destroyed) {}
  ~TFunctionThread() override {
    // Has to come first: the body uses FBody and the overridden Execute, and both are gone once
    // this destructor is done.
    StopAndWait();
    // Set after the wait, so true also means that the body has finished, unless the destructor
    // runs on the thread itself.
    if (FDestroyed) *FDestroyed = true;
  }
  using TThread::Queue;
  using TThread::SetReturnValue;
  using TThread::Synchronize;

 protected:
  void Execute() override { FBody(*this); }

 private:
  std::function<void(TFunctionThread&)> FBody;
  std::atomic<bool>* FDestroyed;
};

TEST(Thread, SynchronizeRunsOnTheMainThreadAndWaits) {
  std::thread::id ranOn;
  std::atomic<bool> afterCall{false};
  TFunctionThread thread([&](TFunctionThread& self) {
    self.Synchronize([&] {
      // Were Synchronize to return before the call has run, the worker could already have set the
      // flag.
      EXPECT_FALSE(afterCall);
      ranOn = std::this_thread::get_id();
    });
    afterCall = true;
  });
  thread.Start();
  // The worker stands still in Synchronize until this thread runs its call, so the test has to
  // pump here. ranOn needs no lock: it is written before afterCall is set and read after it is
  // seen.
  ASSERT_TRUE(PumpUntil([&] { return afterCall.load(); }));
  EXPECT_EQ(ranOn, std::this_thread::get_id());
  EXPECT_TRUE(IsMainThread());
  thread.WaitFor();
}

TEST(Thread, SynchronizeRaisesTheMethodsExceptionInTheCaller) {
  std::atomic<bool> caught{false};
  TFunctionThread thread([&](TFunctionThread& self) {
    try {
      // Thrown on the main thread, but it has to surface in the worker that is waiting for the
      // call.
      self.Synchronize([] { throw EConvertError("bad value"); });
    } catch (const EConvertError& e) {
      caught = e.Message() == "bad value";
    }
  });
  thread.Start();
  // Nothing pumps explicitly here, so WaitFor itself must run the pending call; otherwise the two
  // threads would wait for each other.
  thread.WaitFor();
  EXPECT_TRUE(caught);
}

TEST(Thread, WaitForGivesTheReturnValueAfterOnTerminateRanOnTheMainThread) {
  std::thread::id terminateOn;
  TObject* sender = nullptr;
  TFunctionThread thread([](TFunctionThread& self) { self.SetReturnValue(42); });
  // Set before Start, while the thread is still suspended and cannot reach the handler.
  thread.OnTerminate = [&](TObject* s) {
    terminateOn = std::this_thread::get_id();
    sender = s;
  };
  EXPECT_TRUE(thread.Suspended());
  thread.Start();
  // By the time the value comes back the handler has run too, which is why the plain variables it
  // writes can be read below.
  EXPECT_EQ(thread.WaitFor(), 42);
  EXPECT_EQ(terminateOn, std::this_thread::get_id());
  EXPECT_EQ(sender, &thread);
  EXPECT_TRUE(thread.Finished());
  // A thread object runs once; starting it again after it has finished raises.
  EXPECT_THROW(thread.Start(), EThread);
}

TEST(Thread, FreeOnTerminateDeletesTheThreadAfterOnTerminate) {
  std::atomic<bool> destroyed{false};
  std::atomic<bool> terminatedBeforeDestroyed{false};
  std::thread::id terminateOn;
  // Created with new because it deletes itself. After Start the pointer may dangle at any moment,
  // so the test watches the flag instead of calling WaitFor on the object.
  auto* thread = new TFunctionThread([](TFunctionThread&) {}, &destroyed);
  thread->SetFreeOnTerminate(true);
  thread->OnTerminate = [&](TObject*) {
    terminateOn = std::this_thread::get_id();
    // Records whether the object still existed while its handler ran.
    terminatedBeforeDestroyed = !destroyed;
  };
  thread->Start();
  ASSERT_TRUE(PumpUntil([&] { return destroyed.load(); }));
  EXPECT_TRUE(terminatedBeforeDestroyed);
  EXPECT_EQ(terminateOn, std::this_thread::get_id());
}

// A thread that freed itself may still be running its thread-local clean-up (that of the libraries
// it used); the program must be able to wait for it before tearing those libraries down.
TEST(Thread, AThreadThatFreedItselfEndsItsThreadLocalCleanUpBeforeTheWaitReturns) {
  // Static because the clean-up writes to it at the very end of the thread, when the locals of a
  // test that stopped early could be gone.
  static std::atomic<bool> cleanedUp{false};
  struct TSlowCleanUp {
    ~TSlowCleanUp() {
      // Long enough that a wait which ends with the object's deletion would return while the flag
      // is still false.
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      cleanedUp = true;
    }
  };
  std::atomic<bool> destroyed{false};
  auto* thread = new TFunctionThread(
      [](TFunctionThread&) {
        // Constructed when the body passes this line and destroyed when the thread itself ends,
        // not when its object is deleted.
        thread_local TSlowCleanUp cleanUp;
        (void)cleanUp;
      },
      &destroyed);
  thread->SetFreeOnTerminate(true);
  thread->Start();
  ASSERT_TRUE(PumpUntil([&] { return destroyed.load(); }));
  // The destroyed flag is raised from within the destructor, when the thread still has work to do;
  // this call covers the rest.
  WaitForFreedThreads();
  EXPECT_TRUE(cleanedUp);
}

// Threads that free themselves as soon as they start: Start must not touch a thread object that its
// body has already deleted, and a destructor calling StopAndWait must see that it runs on the
// thread itself.
struct TFreeingCase {
  const char* Name;
  bool OnTerminate;
  bool StopAndWaitInDestructor;
};
// GoogleTest finds this by argument type and prints a case by its name instead of as raw bytes.
void PrintTo(const TFreeingCase& c, std::ostream* os) {
  *os << c.Name;
}

class FreeOnTerminateAtOnce : public ::testing::TestWithParam<TFreeingCase> {
 protected:
  struct TShared {
    std::atomic<int> Alive{0};
    std::atomic<int> Executed{0};
    // Looked at again after it was found signaled, so it has to stay set; an automatic reset would
    // make the second look time out.
    TEvent AllFreed;
  };

  class TQuickThread : public TThread {
   public:
    TQuickThread(std::shared_ptr<TShared> shared, bool stopAndWait)
        : FShared(std::move(shared)), FStopAndWait(stopAndWait) {}
    ~TQuickThread() override {
      if (FStopAndWait) StopAndWait();
      // The decrement is atomic, so exactly one destructor sees zero, whatever order the threads
      // end in.
      if (--FShared->Alive == 0) {
        FShared->AllFreed.SetEvent();
        NudgeMainThread();  // a main thread running synchronized calls looks at the event again
      }
    }

   protected:
    void Execute() override { ++FShared->Executed; }

   private:
    std::shared_ptr<TShared> FShared;  // the last thread may still be in SetEvent when the test ends
    const bool FStopAndWait;
  };
};

TEST_P(FreeOnTerminateAtOnce, EveryThreadRunsAndFreesItself) {
  constexpr int kThreads = 100;
  const TFreeingCase& c = GetParam();
  auto shared = std::make_shared<TShared>();
  // The full count is set before the first thread starts. Counting up in the loop could reach zero
  // early, when the first thread ends before the second is made.
  shared->Alive = kThreads;
  int terminated = 0;
  for (int i = 0; i < kThreads; ++i) {
    auto* thread = new TQuickThread(shared, c.StopAndWaitInDestructor);
    thread->SetFreeOnTerminate(true);
    // A plain int is enough, since the handlers run one after another on the main thread.
    if (c.OnTerminate) thread->OnTerminate = [&terminated](TObject*) { ++terminated; };
    thread->Start();
  }
  // OnTerminate runs as a synchronized call: run those while waiting for the last thread.
  const auto allFreed = [&] { return shared->AllFreed.WaitFor(0) == wrSignaled; };
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!allFreed() && std::chrono::steady_clock::now() < limit)
    RunMainThreadWork(true, std::chrono::milliseconds(500), allFreed);
  // Shared data is read through the test's own reference, since no thread object may be left to
  // ask.
  ASSERT_TRUE(allFreed()) << shared->Alive << " threads never freed themselves";
  EXPECT_EQ(shared->Executed, kThreads);
  EXPECT_EQ(terminated, c.OnTerminate ? kThreads : 0);
}

// The last argument builds the test names, which may hold letters, digits and underscores; the
// case names keep to that.
INSTANTIATE_TEST_SUITE_P(Thread, FreeOnTerminateAtOnce,
                         ::testing::Values(TFreeingCase{"Plain", false, false},
                                           TFreeingCase{"StopAndWaitInDestructor", false, true},
                                           TFreeingCase{"OnTerminate", true, false},
                                           TFreeingCase{"OnTerminateAndStopAndWaitInDestructor", true, true}),
                         [](const auto& param) { return std::string(param.param.Name); });

TEST(Thread, DeletingARunningThreadTerminatesItAndWaits) {
  std::atomic<bool> running{false};
  std::atomic<bool> sawTerminated{false};
  {
    // The thread lives in an inner block, so its destructor runs while the body is still looping.
    // The flags stand outside and can be read afterwards.
    TFunctionThread thread([&](TFunctionThread& self) {
      running = true;
      while (!self.Terminated()) Sleep(1);
      // Reached once the loop has seen the request to stop, so a true value after the block shows
      // both the request and the wait.
      sawTerminated = true;
    });
    thread.Start();
    while (!running) Sleep(1);
  }
  EXPECT_TRUE(sawTerminated);
}

TEST(Thread, AnExceptionInExecuteIsKeptAsFatalException) {
  // An exception that leaves the function of a std::thread would end the program, so the thread
  // class has to catch it and keep it for whoever asks.
  TFunctionThread thread([](TFunctionThread&) { throw std::runtime_error("worker failed"); });
  thread.Start();
  thread.WaitFor();
  ASSERT_TRUE(thread.FatalException());
  EXPECT_THROW(std::rethrow_exception(thread.FatalException()), std::runtime_error);
}

TEST(Thread, QueuedMethodsRunInOrderAndCanBeRemoved) {
  std::vector<int> order;
  std::atomic<bool> queued{false};
  TFunctionThread thread([&](TFunctionThread& self) {
    // Queue does not wait, so the calls run after the loop has moved on: i is captured by value,
    // or they would read a variable that is gone.
    for (int i = 0; i < 5; ++i) self.Queue([&order, i] { order.push_back(i); });
    queued = true;
  });
  thread.Start();
  while (!queued) Sleep(1);
  // One call runs all five entries, and on this thread, which is why the vector needs no lock.
  CheckSynchronize();
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));

  TFunctionThread dropped([&](TFunctionThread& self) { self.Queue([&order] { order.push_back(99); }); });
  dropped.Start();
  while (!dropped.Finished()) Sleep(1);
  // Taken out after the body has queued its call and before the next pump, so 99 does not reach
  // the vector.
  TThread::RemoveQueuedEvents(&dropped);
  CheckSynchronize();
  EXPECT_EQ(order.size(), 5u);
  thread.WaitFor();
  dropped.WaitFor();
}

TEST(Thread, RemovingQueuedEventsLeavesAWaitingSynchronizeAlone) {
  std::atomic<bool> ran{false};
  TFunctionThread thread([&](TFunctionThread& self) { self.Synchronize([&] { ran = true; }); });
  thread.Start();
  Sleep(20);  // most likely waiting in Synchronize by now
  // Removal concerns queued calls alone. Dropping the entry of a synchronized call would leave the
  // worker waiting for an answer that does not come.
  TThread::RemoveQueuedEvents(&thread);
  thread.WaitFor();
  EXPECT_TRUE(ran);
}

TEST(Thread, CheckSynchronizeRefusesOtherThreads) {
  std::atomic<bool> refused{false};
  TFunctionThread thread([&](TFunctionThread&) {
    try {
      // Called from a worker, it has to raise: running the calls here would put them on the wrong
      // thread.
      CheckSynchronize();
    } catch (const EThread&) {
      refused = true;
    }
  });
  thread.Start();
  thread.WaitFor();
  EXPECT_TRUE(refused);
}

// The kernel's view of one thread.
struct TKernelPriority {
  int Policy;
  int Nice;
};

TKernelPriority KernelPriority(pid_t Id) {
  // A nice value of -1 is valid and also the error result of getpriority, so errno is cleared
  // first and decides.
  errno = 0;
  // Linux keeps the nice value per thread and accepts a thread id here.
  const int nice = getpriority(PRIO_PROCESS, static_cast<id_t>(Id));
  EXPECT_EQ(errno, 0);
  return {sched_getscheduler(Id), nice};
}

// A thread that tells its kernel id and runs until it is terminated.
class TIdleThread : public TFunctionThread {
 public:
  TIdleThread()
      : TFunctionThread([this](TFunctionThread& self) {
          // Published by the thread itself, as gettid tells the id of its caller. Zero means not
          // yet running.
          FId = gettid();
          while (!self.Terminated()) Sleep(1);
        }) {}
  // Needed although the base class waits too: the body writes FId, which is destroyed before the
  // base destructor runs.
  ~TIdleThread() override { StopAndWait(); }
  // Blocks until the body has begun, so it must not be called before Start.
  pid_t Id() {
    while (FId == 0) Sleep(1);
    return FId;
  }

 private:
  std::atomic<pid_t> FId{0};
};

struct TPriorityCase {
  const char* Name;
  TThreadPriority Priority;
  int Policy;
  // Relative to the process's own nice value, because the tests may themselves be run with a
  // raised one.
  int NiceAboveNormal;  // ignored under SCHED_IDLE
};

class ThreadPriority : public ::testing::TestWithParam<TPriorityCase> {
 protected:
  void ExpectApplied(pid_t Id, const TPriorityCase& C) {
    const TKernelPriority k = KernelPriority(Id);
    EXPECT_EQ(k.Policy, C.Policy);
    if (C.Policy != SCHED_IDLE) {
      // Linux ends the nice range at 19: with a normal value of 12, ten more still gives 19.
      EXPECT_EQ(k.Nice, std::min(FNormal.Nice + C.NiceAboveNormal, 19));
    }
  }
  // The process's own scheduling: what a normal thread runs with.
  const TKernelPriority FNormal = KernelPriority(getpid());
};

TEST_P(ThreadPriority, AppliesAtStartAndToARunningThread) {
  const TPriorityCase& c = GetParam();
  // The expected values below assume the ordinary policy; under another one they would mean
  // nothing.
  ASSERT_EQ(FNormal.Policy, SCHED_OTHER);
  TIdleThread before;
  before.SetPriority(c.Priority);
  before.Start();
  // Id returns as soon as the body has begun, so a priority chosen beforehand must be in force
  // before Execute runs.
  ExpectApplied(before.Id(), c);
  EXPECT_EQ(before.Priority(), c.Priority);

  TIdleThread running;
  running.Start();
  // Shows that an untouched thread runs like the process, so the change seen below comes from
  // SetPriority.
  const TKernelPriority start = KernelPriority(running.Id());
  EXPECT_EQ(start.Policy, FNormal.Policy);
  EXPECT_EQ(start.Nice, FNormal.Nice);
  running.SetPriority(c.Priority);
  ExpectApplied(running.Id(), c);
  // Back to normal needs the right to raise a priority, which root has (CI runs as root).
  if (geteuid() == 0) {
    running.SetPriority(tpNormal);
    ExpectApplied(running.Id(), {"", tpNormal, SCHED_OTHER, 0});
  }
}

// Higher and TimeCritical expect the same policy and nice value as Normal: these priorities do not
// raise a thread above the process.
INSTANTIATE_TEST_SUITE_P(Thread, ThreadPriority,
                         ::testing::Values(TPriorityCase{"Idle", tpIdle, SCHED_IDLE, 0},
                                           TPriorityCase{"Lowest", tpLowest, SCHED_OTHER, 10},
                                           TPriorityCase{"Lower", tpLower, SCHED_OTHER, 5},
                                           TPriorityCase{"Normal", tpNormal, SCHED_OTHER, 0},
                                           TPriorityCase{"Higher", tpHigher, SCHED_OTHER, 0},
                                           TPriorityCase{"TimeCritical", tpTimeCritical, SCHED_OTHER, 0}),
                         [](const auto& param) { return std::string(param.param.Name); });

TEST(Event, AutomaticResetReleasesOneWaitAndManualStaysSet) {
  // The first argument chooses manual reset, the second the starting state. A wait of 0 just looks
  // at the event.
  TEvent automatic(false, false);
  EXPECT_EQ(automatic.WaitFor(0), wrTimeout);
  automatic.SetEvent();
  EXPECT_EQ(automatic.WaitFor(0), wrSignaled);
  // The wait before this one used up the signal.
  EXPECT_EQ(automatic.WaitFor(0), wrTimeout);

  TEvent manual(true, true);
  EXPECT_EQ(manual.WaitFor(0), wrSignaled);
  EXPECT_EQ(manual.WaitFor(0), wrSignaled);
  manual.ResetEvent();
  EXPECT_EQ(manual.WaitFor(5), wrTimeout);
}

TEST(Event, WakesAWaitingThread) {
  TEvent event;
  std::atomic<int> result{-1};
  TFunctionThread thread([&](TFunctionThread&) { result = event.WaitFor(INFINITE); });
  thread.Start();
  // Gives the worker time to block first. If it has not, the result is the same, since the event
  // stays set until a wait sees it.
  Sleep(5);
  event.SetEvent();
  thread.WaitFor();
  EXPECT_EQ(result, wrSignaled);
}

TEST(CriticalSection, TheOwnerMayEnterAgainOthersMayNot) {
  TCriticalSection lock;
  lock.Enter();
  // A second entry by the owner succeeds and is counted, so the lock needs two Leave calls at the
  // end.
  EXPECT_TRUE(lock.TryEnter());
  // Starts as true, so a worker that did not run at all fails the check as well.
  std::atomic<bool> otherGot{true};
  TFunctionThread thread([&](TFunctionThread&) {
    otherGot = lock.TryEnter();
    if (otherGot) lock.Leave();
  });
  thread.Start();
  thread.WaitFor();
  EXPECT_FALSE(otherGot);
  lock.Leave();
  lock.Leave();
}

}  // namespace
