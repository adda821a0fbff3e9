#pragma once
// The worker threads of the searches, kept from one search to the next: starting a thread for each
// slice of every search cost more than a search of a rare fragment takes. Tasks run in the order
// they were posted, each on a worker of its own while it runs; a search that finds its work done
// takes back the tasks that no worker has begun.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/rtl/threads.h"

class TSearchWorker;

class TSearchWorkers {
 public:
  // The program's workers: never destroyed, so that no search outlives them at the program's end.
  static TSearchWorkers& Shared();

  // Runs Task on a worker; there are always as many workers as tasks waiting or running, so that
  // every task posted runs beside the others. Task gets the worker running it (for its priority),
  // which runs at normal priority again after the task.
  void Post(const void* Owner, std::function<void(TThread&)> Task);
  // Drops the tasks of Owner that no worker has begun; the number dropped.
  size_t Withdraw(const void* Owner);

 private:
  friend class TSearchWorker;
  TSearchWorkers() = default;
  // A worker's loop: the next task, or a wait for one.
  void Serve(TSearchWorker& Worker);

  struct TTask {
    const void* Owner;
    std::function<void(TThread&)> Run;
  };
  std::mutex FLock;
  std::condition_variable FWork;
  std::deque<TTask> FTasks;
  std::vector<std::unique_ptr<TSearchWorker>> FWorkers;
  size_t FIdle = 0;
};
