#include "search/searchworkers.h"

#include <algorithm>

class TSearchWorker : public TThread {
 public:
  explicit TSearchWorker(TSearchWorkers& Workers) : FWorkers(Workers) {}
  ~TSearchWorker() override { StopAndWait(); }
  TSearchWorker(const TSearchWorker&) = delete;
  TSearchWorker& operator=(const TSearchWorker&) = delete;

 protected:
  void Execute() override { FWorkers.Serve(*this); }

 private:
  TSearchWorkers& FWorkers;
};

TSearchWorkers& TSearchWorkers::Shared() {
  static TSearchWorkers* const workers = new TSearchWorkers;
  return *workers;
}

void TSearchWorkers::Post(const void* Owner, std::function<void(TThread&)> Task) {
  std::lock_guard lock(FLock);
  FTasks.push_back({Owner, std::move(Task)});
  if (FIdle < FTasks.size()) {
    // Counted idle until it takes its first task, as a worker waiting for one is.
    ++FIdle;
    FWorkers.push_back(std::make_unique<TSearchWorker>(*this));
    FWorkers.back()->Start();
  } else {
    FWork.notify_one();
  }
}

size_t TSearchWorkers::Withdraw(const void* Owner) {
  std::lock_guard lock(FLock);
  return std::erase_if(FTasks, [Owner](const TTask& t) { return t.Owner == Owner; });
}

void TSearchWorkers::Serve(TSearchWorker& Worker) {
  std::unique_lock lock(FLock);
  for (;;) {
    FWork.wait(lock, [this] { return !FTasks.empty(); });
    TTask task = std::move(FTasks.front());
    FTasks.pop_front();
    --FIdle;
    lock.unlock();
    // A task that throws ends, never its worker: the worker would be counted idle for good.
    try {
      task.Run(Worker);
    } catch (...) {
    }
    if (Worker.Priority() != tpNormal) Worker.SetPriority(tpNormal);
    task.Run = nullptr;  // what the task holds goes before the worker waits again
    lock.lock();
    ++FIdle;
  }
}
