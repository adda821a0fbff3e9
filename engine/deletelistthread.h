#pragma once
// Unloads the data-type plug-in libraries of a closed database once its document window has gone:
// it waits first (two seconds), so that nothing of the window still runs in a library's code. The
// thread frees itself when it ends; nothing waits for it.

#include <functional>
#include <memory>

#include "platform/rtl/classes.h"
#include "platform/rtl/threads.h"

class TDeleteListThread : public TThread {
 public:
  // The wait before the libraries are unloaded; tests give one that returns when they say.
  using TWait = std::function<void()>;
  // Two seconds' sleep.
  static TWait DefaultWait();

  // Created suspended: give the list to FReference, then Start.
  explicit TDeleteListThread(TWait Wait = DefaultWait());
  ~TDeleteListThread() override;

  // The library handles, owned by the thread once started.
  std::unique_ptr<TList> FReference;

 protected:
  void Execute() override;

 private:
  TWait FWait;
};
