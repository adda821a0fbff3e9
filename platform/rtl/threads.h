#pragma once
// Threads and locks: TThread with synchronized calls into the main thread, critical sections,
// events, and the small timing helpers.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

#include "platform/rtl/exception.h"
#include "platform/rtl/mainqueue.h"

constexpr std::uint32_t INFINITE = 0xFFFFFFFF;

enum TThreadPriority { tpIdle, tpLowest, tpLower, tpNormal, tpHigher, tpHighest, tpTimeCritical };

using TNotifyEvent = std::function<void(TObject* sender)>;
using TThreadMethod = std::function<void()>;

// A thread object. Derived classes override Execute. A thread is created suspended and runs from
// Start (a constructor cannot start it: Execute must not run before the derived object exists).
// After Execute, OnTerminate runs on the main thread (a synchronized call); a FreeOnTerminate
// thread then deletes itself. Deleting a running thread terminates it and waits for it; a derived
// class whose Execute uses the derived class's own members calls StopAndWait in its destructor, as
// those members are gone by the time the base destructor runs.
// Waits until every thread that freed itself has ended completely, its thread-local clean-up
// included.
void WaitForFreedThreads();

class TThread : public TObject {
 public:
  TThread() = default;
  TThread(const TThread&) = delete;
  TThread& operator=(const TThread&) = delete;
  ~TThread() override;

  void Start();
  void Resume() { Start(); }
  void Terminate() { FTerminated = true; }
  bool Terminated() const { return FTerminated; }
  // Waits until the thread has ended (OnTerminate included) and gives its ReturnValue. On the main
  // thread, synchronized calls of the thread run while it waits.
  std::int32_t WaitFor();

  bool Suspended() const { return !FStarted; }
  bool Finished() const { return FFinished; }
  bool FreeOnTerminate() const { return FFreeOnTerminate; }
  void SetFreeOnTerminate(bool value) { FFreeOnTerminate = value; }
  // The priority, applied to the running thread at once and to a thread not started yet when it
  // starts: higher (and above) and normal run at the process's nice value, lower and lowest are
  // niced by 5 and 10, idle runs under SCHED_IDLE. A change the system refuses (raising a
  // priority needs a right) leaves the thread running as it was; the value is kept all the same.
  TThreadPriority Priority() const { return FPriority; }
  void SetPriority(TThreadPriority value);
  std::int32_t ReturnValue() const { return FReturnValue; }
  // The exception that ended Execute, if any.
  std::exception_ptr FatalException() const { return FFatalException; }
  std::thread::id ThreadID() const { return FThreadID; }

  TNotifyEvent OnTerminate;

  // Runs Method on the main thread and waits until it has run; an exception it raises is raised
  // again in the caller. On the main thread Method runs at once.
  static void Synchronize(TThread* thread, const TThreadMethod& method);
  // Queues Method for the main thread without waiting (runs at once on the main thread).
  static void Queue(TThread* thread, TThreadMethod method);
  // Drops the methods that Queue queued for Thread and that have not run yet.
  static void RemoveQueuedEvents(TThread* thread);

 protected:
  virtual void Execute() = 0;
  // Calls OnTerminate on the main thread.
  virtual void DoTerminate();
  void Synchronize(const TThreadMethod& method) { Synchronize(this, method); }
  void Queue(TThreadMethod method) { Queue(this, std::move(method)); }
  void SetReturnValue(std::int32_t value) { FReturnValue = value; }
  // Terminates a started thread and waits for its end; nothing when called by the thread itself.
  void StopAndWait();

 private:
  void Run();
  bool IsCallingThread() const { return FThreadID.load() == std::this_thread::get_id(); }
  // The kernel's id of the running body (0 when it is not running), for the priority changes.
  void SetKernelThread(std::int32_t id);

  std::thread FThread;
  // Known before the body runs, so that a thread recognises itself even while it frees itself.
  std::atomic<std::thread::id> FThreadID;
  // Held by Start until the handle and the id are stored: the body waits for it before it touches
  // the object, which a FreeOnTerminate thread may delete at once.
  std::mutex FStartGate;
  std::atomic<bool> FStarted{false};
  std::atomic<bool> FTerminated{false};
  std::atomic<bool> FFinished{false};
  std::atomic<bool> FDone{false};
  std::atomic<bool> FFreeOnTerminate{false};
  std::atomic<TThreadPriority> FPriority{tpNormal};
  // Orders the changes of the priority with the body's start and end.
  std::mutex FPriorityLock;
  std::int32_t FKernelThread = 0;
  std::atomic<std::int32_t> FReturnValue{0};
  std::exception_ptr FFatalException;
  std::mutex FDoneMutex;
  std::condition_variable FDoneSignal;
};

// Runs the synchronized calls queued for the main thread (not the posted messages); waits up to
// TimeoutMs for one when none is queued. True when one or more ran. Call it on the main thread.
bool CheckSynchronize(std::uint32_t timeoutMs = 0);

// A lock that the owning thread may take again (as a Windows critical section).
class TCriticalSection : public TObject {
 public:
  void Enter() { FMutex.lock(); }
  void Leave() { FMutex.unlock(); }
  bool TryEnter() { return FMutex.try_lock(); }
  void Acquire() { Enter(); }
  void Release() { Leave(); }

 private:
  std::recursive_mutex FMutex;
};

enum TWaitResult { wrSignaled, wrTimeout, wrAbandoned, wrError };

// An event that threads wait for; a manual-reset event stays set until ResetEvent, an automatic one
// releases one waiter and resets itself.
class TEvent : public TObject {
 public:
  explicit TEvent(bool manualReset = true, bool initialState = false)
      : FManualReset(manualReset), FSignaled(initialState) {}
  void SetEvent();
  void ResetEvent();
  TWaitResult WaitFor(std::uint32_t timeoutMs = INFINITE);

 private:
  std::mutex FMutex;
  std::condition_variable FSignal;
  const bool FManualReset;
  bool FSignaled;
};

void Sleep(std::uint32_t milliseconds);
// Milliseconds since an arbitrary fixed start, wrapping at 2^32 as the Windows counter does.
std::uint32_t GetTickCount();
