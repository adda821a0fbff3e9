/*
 * Keeps a mutex-guarded table from integer handles to handler functions and turns messages into
 * calls of those handlers. Posting, and sending from another thread, wrap the delivery in a
 * closure for the main thread. The handler is looked up when that closure runs, so a target
 * removed in the meantime gets nothing.
 */
#include "platform/rtl/messages.h"

#include <chrono>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <utility>

#include "platform/rtl/threads.h"

namespace {

struct TTargets {
  std::mutex Mutex;
  std::unordered_map<HWND, std::shared_ptr<const TWndMethod>> Handlers;
  HWND Next = 1;
};

TTargets& Targets() {
  static TTargets* targets = new TTargets;  // lives until exit: other threads may still post
  return *targets;
}

// Returns shared ownership, so the handler runs after the mutex is released: it can post, allocate
// or even deallocate its own handle without deadlock, and the running function stays alive.
std::shared_ptr<const TWndMethod> FindTarget(HWND handle) {
  TTargets& t = Targets();
  std::lock_guard lock(t.Mutex);
  auto it = t.Handlers.find(handle);
  return it == t.Handlers.end() ? nullptr : it->second;
}

LRESULT Deliver(HWND handle, TMessage& message) {
  if (auto handler = FindTarget(handle)) (*handler)(message);
  return message.Result;
}

}  // namespace

HWND AllocateHWnd(TWndMethod method) {
  TTargets& t = Targets();
  std::lock_guard lock(t.Mutex);
  const HWND handle = t.Next++;
  t.Handlers.emplace(handle, std::make_shared<const TWndMethod>(std::move(method)));
  return handle;
}

void DeallocateHWnd(HWND handle) {
  TTargets& t = Targets();
  std::lock_guard lock(t.Mutex);
  t.Handlers.erase(handle);
}

bool IsWindow(HWND handle) {
  return FindTarget(handle) != nullptr;
}

bool PostMessage(HWND handle, std::uint32_t msg, WPARAM wParam, LPARAM lParam, std::any data) {
  if (!IsWindow(handle)) return false;
  auto message = std::make_shared<TMessage>(TMessage{msg, wParam, lParam, std::move(data), 0});
  // The null owner means RemoveMainThreadWork cannot drop this item; a stale handle is filtered
  // out in Deliver instead. The handler's Result is discarded.
  QueueMainThreadWork(TMainThreadWork::Message, nullptr, [handle, message] { Deliver(handle, *message); });
  return true;
}

LRESULT SendMessage(HWND handle, std::uint32_t msg, WPARAM wParam, LPARAM lParam, std::any data) {
  TMessage message{msg, wParam, lParam, std::move(data), 0};
  if (IsMainThread()) return Deliver(handle, message);
  if (!IsWindow(handle)) return 0;
  // The closure refers to this stack frame, which is sound only while Synchronize blocks until it
  // has run.
  TThread::Synchronize(nullptr, [&] { Deliver(handle, message); });
  return message.Result;
}

int ProcessMessages() {
  return RunMainThreadWork(false, std::chrono::milliseconds(0));
}

int WaitAndProcessMessages(std::uint32_t timeoutMs) {
  return RunMainThreadWork(false, std::chrono::milliseconds(timeoutMs));
}
