#pragma once
// The main thread's work queue: the one place where other threads hand work to the main thread.
// Synchronized calls (threads.h) and posted messages (messages.h) both travel through it, so work
// queued by one thread runs on the main thread in the order it was queued.

#include <chrono>
#include <cstdint>
#include <functional>
#include <thread>

// The thread that counts as the program's main thread: the thread that loaded the runtime, or the
// thread that last called InitMainThread (the program's start-up and each test main call it).
void InitMainThread();
std::thread::id MainThreadID();
bool IsMainThread();

// Called, from whichever thread queued the work, each time work is queued for the main thread. The
// GUI sets it so that its event loop drains the queue (ProcessMessages); a program without an
// event loop drains it itself (CheckSynchronize, ProcessMessages). Setting an empty hook removes it;
// once SetWakeMainThread returns, the previous hook is not running and is not called again. The hook
// must not block (posting an event to the GUI's loop is what it is for) and must not set the hook.
using TWakeMainThreadHook = std::function<void()>;
void SetWakeMainThread(TWakeMainThreadHook hook);

enum class TMainThreadWork : std::uint8_t { Synchronized, Message };

// Queues Work for the main thread; Owner (may be null) lets RemoveMainThreadWork drop it later.
void QueueMainThreadWork(TMainThreadWork kind, const void* owner, std::function<void()> work);
// Drops work of Owner that has not yet run.
void RemoveMainThreadWork(const void* owner);

// Runs, on the main thread, the queued work of the given kind (or of every kind) that was queued
// before the call; waits up to Timeout for the first item when none is queued, or until Done
// returns true. Returns the number of items run. Must be called on the main thread.
int RunMainThreadWork(bool synchronizedOnly, std::chrono::milliseconds timeout,
                      const std::function<bool()>& done = {});

// Wakes a main thread that waits in RunMainThreadWork so that it tests its Done condition again.
void NudgeMainThread();
