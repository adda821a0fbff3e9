#include "platform/rtl/threads.h"

#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

namespace {

// Sets the scheduling of kernel thread Id to Priority; what the system refuses stays as it was.
void ApplyPriority(pid_t Id, TThreadPriority Priority) {
  errno = 0;
  int nice = getpriority(PRIO_PROCESS, getpid());  // the main thread's: the process's nice value
  if (nice == -1 && errno != 0) nice = 0;
  if (Priority == tpLower) nice += 5;
  if (Priority == tpLowest) nice += 10;
  const sched_param param{};
  if (sched_setscheduler(Id, Priority == tpIdle ? SCHED_IDLE : SCHED_OTHER, &param) != 0) return;
  if (Priority != tpIdle) setpriority(PRIO_PROCESS, static_cast<id_t>(Id), std::min(nice, 19));
}

// Set when the program's statics go: a thread that frees itself later detaches as before.
std::atomic<bool> FreedThreadsClosed{false};

// The last thread that freed itself. Its handle is joined when the next one frees itself or at
// the end of the program, so that no thread is still running its exit (the thread-local
// destructors of the libraries it used) while the program tears those libraries down.
struct TFreedThreads {
  std::mutex Lock;
  std::thread Last;
  ~TFreedThreads() {
    FreedThreadsClosed = true;
    WaitForFreedThreads();
  }
};

TFreedThreads& FreedThreads() {
  static TFreedThreads freed;
  return freed;
}

void KeepFreedThread(std::thread Thread) {
  if (FreedThreadsClosed) {
    Thread.detach();
    return;
  }
  std::thread previous;
  {
    std::lock_guard lock(FreedThreads().Lock);
    previous = std::exchange(FreedThreads().Last, std::move(Thread));
  }
  if (previous.joinable()) previous.join();
}

}  // namespace

void WaitForFreedThreads() {
  std::thread last;
  {
    std::lock_guard lock(FreedThreads().Lock);
    last = std::move(FreedThreads().Last);
  }
  if (last.joinable()) last.join();
}

TThread::~TThread() {
  if (IsCallingThread()) {
    if (FThread.joinable()) FThread.detach();  // the thread deleting itself from its own body
  } else if (FThread.joinable()) {
    StopAndWait();
    FThread.join();
  }
  RemoveQueuedEvents(this);
}

void TThread::Start() {
  if (FStarted.exchange(true)) throw EThread("Cannot call Start on a running or suspended thread");
  std::lock_guard gate(FStartGate);
  FThread = std::thread([this] {
    { std::lock_guard wait(FStartGate); }
    Run();
  });
  FThreadID = FThread.get_id();
}

void TThread::StopAndWait() {
  if (!FStarted || IsCallingThread()) return;
  Terminate();
  WaitFor();
}

void TThread::SetPriority(TThreadPriority value) {
  std::lock_guard lock(FPriorityLock);
  FPriority = value;
  if (FKernelThread != 0) ApplyPriority(FKernelThread, value);
}

void TThread::SetKernelThread(std::int32_t id) {
  std::lock_guard lock(FPriorityLock);
  FKernelThread = id;
  // A new thread runs as its creator does; only a lowered priority has to be applied.
  if (id != 0 && FPriority < tpNormal) ApplyPriority(id, FPriority);
}

void TThread::Run() {
  SetKernelThread(gettid());
  try {
    if (!Terminated()) Execute();
  } catch (...) {
    FFatalException = std::current_exception();
  }
  SetKernelThread(0);
  const bool freeThread = FFreeOnTerminate;
  FFinished = true;
  try {
    DoTerminate();
  } catch (...) {
    if (!FFatalException) FFatalException = std::current_exception();
  }
  if (freeThread) {
    KeepFreedThread(std::move(FThread));
    delete this;
    return;
  }
  {
    std::lock_guard lock(FDoneMutex);
    FDone = true;
    FDoneSignal.notify_all();
  }
  NudgeMainThread();  // a main thread waiting in WaitFor tests FDone again
}

void TThread::DoTerminate() {
  if (OnTerminate) Synchronize([this] { OnTerminate(this); });
}

std::int32_t TThread::WaitFor() {
  if (!FStarted) throw EThread("Cannot wait for a thread that was never started");
  if (IsCallingThread()) throw EThread("A thread cannot wait for itself");
  if (IsMainThread()) {
    const auto done = [this] { return FDone.load(); };
    while (!FDone) RunMainThreadWork(true, std::chrono::milliseconds(100), done);
  } else {
    std::unique_lock lock(FDoneMutex);
    FDoneSignal.wait(lock, [this] { return FDone.load(); });
  }
  return FReturnValue;
}

void TThread::Synchronize(TThread* /*thread*/, const TThreadMethod& method) {
  if (IsMainThread()) {
    method();
    return;
  }
  struct TCall {
    std::mutex Mutex;
    std::condition_variable Signal;
    bool Done = false;
    std::exception_ptr Error;
  };
  auto call = std::make_shared<TCall>();
  // Queued without an owner: RemoveQueuedEvents drops queued calls only, never one that a thread waits for.
  QueueMainThreadWork(TMainThreadWork::Synchronized, nullptr, [call, &method] {
    try {
      method();
    } catch (...) {
      call->Error = std::current_exception();
    }
    std::lock_guard lock(call->Mutex);
    call->Done = true;
    call->Signal.notify_all();
  });
  std::exception_ptr error;
  {
    std::unique_lock lock(call->Mutex);
    call->Signal.wait(lock, [&] { return call->Done; });
    error = std::move(call->Error);  // the exception is this thread's alone from here on
  }
  if (error) std::rethrow_exception(error);
}

void TThread::Queue(TThread* thread, TThreadMethod method) {
  if (IsMainThread()) {
    method();
    return;
  }
  QueueMainThreadWork(TMainThreadWork::Synchronized, thread, std::move(method));
}

void TThread::RemoveQueuedEvents(TThread* thread) {
  RemoveMainThreadWork(thread);
}

bool CheckSynchronize(std::uint32_t timeoutMs) {
  return RunMainThreadWork(true, std::chrono::milliseconds(timeoutMs)) > 0;
}

void TEvent::SetEvent() {
  {
    std::lock_guard lock(FMutex);
    FSignaled = true;
  }
  if (FManualReset)
    FSignal.notify_all();
  else
    FSignal.notify_one();
}

void TEvent::ResetEvent() {
  std::lock_guard lock(FMutex);
  FSignaled = false;
}

TWaitResult TEvent::WaitFor(std::uint32_t timeoutMs) {
  std::unique_lock lock(FMutex);
  const auto signaled = [this] { return FSignaled; };
  if (timeoutMs == INFINITE)
    FSignal.wait(lock, signaled);
  else if (!FSignal.wait_for(lock, std::chrono::milliseconds(timeoutMs), signaled))
    return wrTimeout;
  if (!FManualReset) FSignaled = false;
  return wrSignaled;
}

void Sleep(std::uint32_t milliseconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

std::uint32_t GetTickCount() {
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}
