#pragma once
// An export thread of the benchmarks that tells them when it is freed and what it ended with.

#include <atomic>
#include <cstdint>
#include <utility>

template <class TBase>
class TTimedExport : public TBase {
 public:
  template <class... Args>
  explicit TTimedExport(std::atomic<bool>& Freed, int32_t& Result, Args&&... args)
      : TBase(std::forward<Args>(args)...), FFreed(Freed) {
    this->OnTerminate = [this, &Result](TObject*) { Result = this->ErrCode(); };
  }
  ~TTimedExport() override { FFreed = true; }

 private:
  std::atomic<bool>& FFreed;
};
