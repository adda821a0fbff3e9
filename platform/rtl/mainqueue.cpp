#include "platform/rtl/mainqueue.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <shared_mutex>
#include <utility>

#include "platform/rtl/exception.h"

namespace {

struct TWorkItem {
  TMainThreadWork Kind;
  const void* Owner;
  std::uint64_t Sequence;
  std::function<void()> Work;
};

struct TMainQueue {
  std::mutex Mutex;
  std::condition_variable Ready;
  std::deque<TWorkItem> Items;
  std::uint64_t NextSequence = 1;
  std::shared_mutex WakeMutex;  // held while the hook runs, so that replacing it waits for callers
  TWakeMainThreadHook Wake;
};

TMainQueue& Queue() {
  static TMainQueue* queue = new TMainQueue;  // lives until exit: worker threads may still queue
  return *queue;
}

std::atomic<std::thread::id>& MainThread() {
  static std::atomic<std::thread::id> id{std::this_thread::get_id()};
  return id;
}

// The runtime is loaded by the main thread: taking the identity during static initialisation makes
// it right even for code that never calls InitMainThread.
[[maybe_unused]] const bool kMainThreadTaken = (MainThread().load(), true);

}  // namespace

void InitMainThread() {
  MainThread().store(std::this_thread::get_id());
}

std::thread::id MainThreadID() {
  return MainThread().load();
}

bool IsMainThread() {
  return std::this_thread::get_id() == MainThreadID();
}

void SetWakeMainThread(TWakeMainThreadHook hook) {
  std::unique_lock lock(Queue().WakeMutex);
  Queue().Wake = std::move(hook);
}

void QueueMainThreadWork(TMainThreadWork kind, const void* owner, std::function<void()> work) {
  TMainQueue& q = Queue();
  {
    std::lock_guard lock(q.Mutex);
    q.Items.push_back({kind, owner, q.NextSequence++, std::move(work)});
  }
  q.Ready.notify_all();
  std::shared_lock lock(q.WakeMutex);
  if (q.Wake) q.Wake();
}

void RemoveMainThreadWork(const void* owner) {
  if (!owner) return;
  TMainQueue& q = Queue();
  std::lock_guard lock(q.Mutex);
  std::erase_if(q.Items, [owner](const TWorkItem& item) { return item.Owner == owner; });
}

void NudgeMainThread() {
  TMainQueue& q = Queue();
  { std::lock_guard lock(q.Mutex); }  // orders the caller's state change before the waiter's test
  q.Ready.notify_all();
}

int RunMainThreadWork(bool synchronizedOnly, std::chrono::milliseconds timeout,
                      const std::function<bool()>& done) {
  if (!IsMainThread()) throw EThread("Queued work can only run on the main thread");
  TMainQueue& q = Queue();
  auto matches = [synchronizedOnly](const TWorkItem& item) {
    return !synchronizedOnly || item.Kind == TMainThreadWork::Synchronized;
  };
  std::uint64_t last;
  {
    std::unique_lock lock(q.Mutex);
    auto available = [&] {
      if (done && done()) return true;
      for (const TWorkItem& item : q.Items)
        if (matches(item)) return true;
      return false;
    };
    if (timeout.count() > 0) q.Ready.wait_for(lock, timeout, available);
    last = q.NextSequence - 1;  // work queued while this call runs waits for the next call
  }
  int count = 0;
  for (;;) {
    std::function<void()> work;
    {
      std::lock_guard lock(q.Mutex);
      auto it = q.Items.begin();
      while (it != q.Items.end() && it->Sequence <= last && !matches(*it)) ++it;
      if (it == q.Items.end() || it->Sequence > last) break;
      work = std::move(it->Work);
      q.Items.erase(it);
    }
    work();  // run unlocked: the work may queue more or drain the queue itself
    ++count;
  }
  return count;
}
