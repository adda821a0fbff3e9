/*
 * Shares numbered tasks between the calling thread and a pool of helper threads, all under one
 * mutex. Run queues a job that lives on its own stack, hands out indices from Next together with
 * the helpers, and waits until Done equals Count. The lock is released just while a task runs, so
 * the counters, the queue and the helper limit need no atomics.
 */
#include "drawing/layouthelpers.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace {

struct TJob {
  const std::function<void(size_t)>* Task;
  size_t Count;
  size_t Next = 0;  // the next task to hand out
  size_t Done = 0;
  std::exception_ptr Error;
  std::condition_variable Finished;
};

class TPool {
 public:
  ~TPool() {
    {
      std::lock_guard lock(FLock);
      FStopping = true;
    }
    FWork.notify_all();
    for (std::thread& t : FThreads) t.join();
  }

  unsigned Helpers() {
    std::lock_guard lock(FLock);
    return FWanted;
  }

  void SetHelpers(unsigned Count) {
    std::lock_guard lock(FLock);
    FWanted = Count;
  }

  void Run(size_t Count, const std::function<void(size_t)>& Task) {
    TJob job{&Task, Count};
    std::unique_lock lock(FLock);
    const bool shared = FWanted > 0 && Count > 1;
    if (shared) {
      while (FThreads.size() < FWanted) FThreads.emplace_back([this, k = FThreads.size()] { Serve(k); });
      FJobs.push_back(&job);
      FWork.notify_all();
    }
    while (job.Next < Count) RunOne(job, lock);
    if (shared) {
      // All indices are handed out by now. The job leaves the queue before this frame ends,
      // because the queue holds a bare pointer to it.
      std::erase(FJobs, &job);
      job.Finished.wait(lock, [&] { return job.Done == Count; });
    }
    if (job.Error) std::rethrow_exception(job.Error);
  }

 private:
  // Runs the job's next task outside the lock.
  void RunOne(TJob& job, std::unique_lock<std::mutex>& lock) {
    const size_t k = job.Next++;
    lock.unlock();
    std::exception_ptr error;
    try {
      (*job.Task)(k);
    } catch (...) {
      error = std::current_exception();
    }
    lock.lock();
    // Later tasks still run after an error, since Done must reach Count to end the wait.
    if (error && !job.Error) job.Error = error;
    // Notified under the lock: once the waiter sees the full count it may destroy the job.
    if (++job.Done == job.Count) job.Finished.notify_all();
  }

  // Helper Index takes tasks only while more than Index helpers are wanted.
  void Serve(size_t Index) {
    std::unique_lock lock(FLock);
    for (;;) {
      FWork.wait(lock, [this, Index] {
        return FStopping || (Index < FWanted && std::any_of(FJobs.begin(), FJobs.end(),
                                                            [](TJob* j) { return j->Next < j->Count; }));
      });
      if (FStopping) return;
      TJob& job = **std::find_if(FJobs.begin(), FJobs.end(), [](TJob* j) { return j->Next < j->Count; });
      RunOne(job, lock);
    }
  }

  std::mutex FLock;
  std::condition_variable FWork;
  std::deque<TJob*> FJobs;
  std::vector<std::thread> FThreads;
  // Eight hardware threads give 7 helpers; an unknown count, reported as 0, gives none.
  unsigned FWanted = std::max(std::thread::hardware_concurrency(), 1u) - 1;
  bool FStopping = false;
};

TPool& Pool() {
  static TPool pool;
  return pool;
}

}  // namespace

unsigned LayoutHelperCount() {
  return Pool().Helpers();
}

void SetLayoutHelperCount(unsigned Count) {
  Pool().SetHelpers(Count);
}

void RunLayoutTasks(size_t Count, const std::function<void(size_t)>& Task) {
  Pool().Run(Count, Task);
}
